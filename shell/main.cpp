// Tovalin: the desktop program.
#include "shell/connections.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>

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

    QMainWindow frmMain;
    frmMain.setObjectName(QStringLiteral("frmMain"));
    frmMain.setWindowTitle(QStringLiteral("Qirvan"));
    frmMain.resize(1024, 720);
    frmMain.show();
    return app.exec();
}
