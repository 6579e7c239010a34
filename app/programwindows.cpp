#include "app/programwindows.h"
#include "platform/msgbox/dialogs.h"

#include "accounts/account_windows.h"
#include "documents/documentwindows.h"
#include "masterdata/windows.h"
#include "pos/poswindows.h"
#include "settings/settingswindows.h"
#include "shell/connections.h"
#include "shell/shellwindows.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCommandLineParser>

namespace app {

void registerProgramWindows()
{
    shell::registerShellWindows();
    accounts::registerAccountWindows();
    masterdata::registerMasterDataWindows();
    settings::registerSettingsWindows();
    documents::registerDocumentWindows();
    pos::registerPosWindows();
}

int runProgram(QApplication& application)
{
    msgbox::useDialogs();
    QApplication::setApplicationName(QStringLiteral("Tovalin"));
    QApplication::setOrganizationName(QStringLiteral("Olvaro"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("program folder (data, report)"));
    parser.process(application);
    if (!parser.positionalArguments().isEmpty()) shell::setProgramFolder(parser.positionalArguments().first());

    registerProgramWindows();
    // The splash hands over to the start-up step when its timer runs out.
    if (!shell::openWindow(QStringLiteral("frmsplash"))) return 1;
    return application.exec();
}

} // namespace app
