// What every test, scenario and screenshot program sets before its
// QApplication: the offscreen platform unless a display is asked for, and a
// settings folder of this run only (the main window keeps its position in
// the user's settings). Windows closing never quits the run.
#pragma once

#include <QTemporaryDir>

namespace testkit {

class OffscreenEnvironment {
public:
    OffscreenEnvironment()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

private:
    QTemporaryDir config_;
};

} // namespace testkit
