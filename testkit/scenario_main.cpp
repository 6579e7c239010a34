// tovalin-scenario FILE...: runs scenario files (see SCENARIOS.md).
#include "shell/programwindows.h"
#include "testkit/reports.h"
#include "testkit/scenario.h"

#include "testkit/offscreen.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    testkit::OffscreenEnvironment environment;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    shell::registerProgramWindows();
    // Libraries that add verbs register them here.
    testkit::registerReportVerbs();

    QStringList files = QApplication::arguments().mid(1);
    QTextStream out(stdout);
    if (files.isEmpty()) {
        out << "usage: tovalin-scenario FILE...\n";
        return 2;
    }
    return testkit::runScenarioFiles(files, out);
}
