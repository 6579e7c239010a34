#include "shell/programwindows.h"

#include "accounts/account_windows.h"
#include "documents/documentwindows.h"
#include "masterdata/windows.h"
#include "settings/settingswindows.h"
#include "shell/connections.h"
#include "shell/shellwindows.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCommandLineParser>

namespace shell {

void registerProgramWindows()
{
    registerShellWindows();
    accounts::registerAccountWindows();
    masterdata::registerMasterDataWindows();
    settings::registerSettingsWindows();
    documents::registerDocumentWindows();
}

int runProgram(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Tovalin"));
    QApplication::setOrganizationName(QStringLiteral("Olvaro"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("program folder (data, report)"));
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) setProgramFolder(parser.positionalArguments().first());

    registerProgramWindows();
    // The splash hands over to the start-up step when its timer runs out.
    if (!openWindow(QStringLiteral("frmsplash"))) return 1;
    return app.exec();
}

} // namespace shell
