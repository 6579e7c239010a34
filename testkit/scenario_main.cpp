// tovalin-scenario FILE...: runs scenario files (see SCENARIOS.md).
#include "documents/txtform_commands.h"
#include "app/programwindows.h"
#include "platform/activex/registry.h"
#include "platform/msgbox/dialogs.h"
#include "testkit/reports.h"
#include "testkit/scenario.h"
#include "testkit/windows.h"
#include "testkit/writes_seen.h"

#include "testkit/offscreen.h"

#include <QApplication>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    testkit::OffscreenEnvironment environment;
    QApplication application(argc, argv);
    testkit::recordWritesSeen(QString::fromLocal8Bit(argv[0]));
    msgbox::useDialogs();
    QApplication::setQuitOnLastWindowClosed(false);

    app::registerProgramWindows();
    // The shipped controls, registered as the program registers them, in a
    // registry of this run's own.
    QTemporaryDir controls;
    activex::setRegistryPath(controls.filePath(QStringLiteral("controls.ini")));
    app::registerShippedControls(QStringLiteral(TOVALIN_CONTROLS_DIR));
    // Libraries that add verbs register them here.
    testkit::registerReportVerbs();
    // `scanner file "LINE" ...`: the next import's file dialog chooses a
    // collector file of these lines (GBK, CR LF), written into the program
    // folder; with no lines the dialog is cancelled.
    testkit::registerScenarioVerb("scanner file", [](testkit::ScenarioContext& c, const QString& argument) {
        const QStringList lines = testkit::splitArguments(argument);
        QString path;
        if (!lines.isEmpty()) {
            path = c.fixture().programFolder() + QStringLiteral("/scanner.txt");
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly)) throw testkit::StepError("cannot write " + path);
            QStringEncoder gbk("GB18030");
            f.write(gbk.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        }
        documents::txtform::setFileChooser([path] { return path; });
    });

    QStringList files = QApplication::arguments().mid(1);
    QTextStream out(stdout);
    if (files.isEmpty()) {
        out << "usage: tovalin-scenario FILE...\n";
        return 2;
    }
    return testkit::runScenarioFiles(files, out);
}
