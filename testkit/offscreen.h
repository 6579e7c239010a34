// What every test, scenario and screenshot program sets before its
// QApplication: the offscreen platform unless a display is asked for, a
// settings folder and a runtime folder of this run only (the main window
// keeps its position in the user's settings; Qt warns once per run when no
// runtime folder is set), and no line per step of the offscreen platform's
// "This plugin does not support raise()". Windows closing never quits the run.
// Offscreen, the screen is the users' smallest, 1,024 x 768.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace testkit {

class OffscreenEnvironment {
public:
    OffscreenEnvironment()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // The screen the users have at the least: 1,024 x 768.
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
            QFile screen(config_.filePath(QStringLiteral("screen.json")));
            if (screen.open(QIODevice::WriteOnly))
                screen.write(R"({"screens": [{"name": "users", "x": 0, "y": 0, "width": 1024, "height": 768,)"
                             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            screen.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toUtf8());
        }
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        previous_ = qInstallMessageHandler(&OffscreenEnvironment::filter);
    }
    ~OffscreenEnvironment() { qInstallMessageHandler(previous_); }

private:
    static void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // What a platform without a window manager cannot do is no fault of the program.
        if (message.startsWith(QLatin1String("This plugin does not support"))) return;
        if (previous_) previous_(type, context, message);
    }

    QTemporaryDir config_;
    QTemporaryDir runtime_; // created 0700, as Qt wants a runtime folder
    static inline QtMessageHandler previous_ = nullptr;
};

} // namespace testkit
