// Tovalin: the desktop program.
#include "shell/connections.h"
#include "shell/programwindows.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovalin"));
    QApplication::setOrganizationName(QStringLiteral("Olvaro"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("program folder (data, report)"));
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) shell::setProgramFolder(parser.positionalArguments().first());

    shell::registerProgramWindows();
    // The splash hands over to the start-up step when its timer runs out.
    if (!shell::openWindow(QStringLiteral("frmsplash"))) return 1;
    return app.exec();
}
