// tovalin-scenario FILE...: runs scenario files (see SCENARIOS.md).
#include "shell/programwindows.h"
#include "testkit/scenario.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings (the main window's position) go to a folder of this run only.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    shell::registerProgramWindows();
    // Libraries that add verbs register them here, e.g. report::registerScenarioVerbs().

    QStringList files = QApplication::arguments().mid(1);
    QTextStream out(stdout);
    if (files.isEmpty()) {
        out << "usage: tovalin-scenario FILE...\n";
        return 2;
    }
    return testkit::runScenarioFiles(files, out);
}
