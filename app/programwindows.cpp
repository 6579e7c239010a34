/*
 * Starts the program: sets up the application, reads the command line, registers windows and
 * controls, then opens the splash and runs the event loop. Windows are opened by name, so
 * registration has to come before the first openWindow().
 */
#include "app/programwindows.h"
#include "platform/msgbox/toolkit_translations.h"
#include "platform/msgbox/dialogs.h"

#include "accounts/account_windows.h"
#include "documents/documentwindows.h"
#include "finance/financewindows.h"
#include "masterdata/windows.h"
#include "navigation/daohang.h"
#include "pos/poswindows.h"
#include "queries/line_query_form.h"
#include "queries/ranking_form.h"
#include "queries/multi_barcode_query_form.h"
#include "queries/trend_chart_form.h"
#include "settings/settingswindows.h"
#include "platform/report/control.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/shellwindows.h"
#include "shell/windowregistry.h"
#include "stock/stockwindows.h"
#include "stock/opening_stock_form.h"
#include "stock/stock_window.h"
#include "controls/guids.h"
#include "platform/activex/host.h"

#include <QApplication>
#include <QCommandLineParser>

namespace app {

// A window whose library is not called here cannot be found under its name later.
void registerProgramWindows()
{
    shell::registerShellWindows();
    accounts::registerAccountWindows();
    masterdata::registerMasterDataWindows();
    settings::registerSettingsWindows();
    documents::registerDocumentWindows();
    pos::registerPosWindows();
    finance::registerFinanceWindows();
    queries::registerLineQueryWindows();
    queries::registerRankingWindows();
    queries::registerMultiBarcodeWindows();
    stock::registerStockWindows();
    queries::registerTrendChartWindows();
    // The stock windows, the opening stock and its query.
    stock::registerStockFormWindows();
    stock::registerOpeningStockWindows();
    navigation::registerNavigationWindows();
}

void registerShippedControls(const QString& folder)
{
    // Each pair names a control's library and its class; `folder` is where the libraries are
    // looked for.
    activex::registerShipped(folder,
                             {{QString::fromLatin1(controls::kRudivuzudLibrary), QString::fromLatin1(controls::kRudivuzudClass)},
                              {QString::fromLatin1(controls::kPellkeyLibrary), QString::fromLatin1(controls::kPellkeyClass)}});
}

void prepareApplication(QApplication& application)
{
    msgbox::useDialogs();
    msgbox::loadToolkitTranslations(application);
    // A default-constructed QSettings finds its store by these two names, so they must be set
    // before one is made.
    QApplication::setApplicationName(QStringLiteral("Tovalin"));
    QApplication::setOrganizationName(QStringLiteral("Olvaro"));
}

int runProgram(QApplication& application)
{
    prepareApplication(application);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("program folder (data, report)"));
    // process() ends the program itself after --help or an unknown option, so nothing below runs
    // then.
    parser.process(application);
    // The first argument counts and further ones are ignored; without one, the program folder is
    // left as it was. Set before any window exists that could read from it.
    if (!parser.positionalArguments().isEmpty()) shell::setProgramFolder(parser.positionalArguments().first());

    registerProgramWindows();
    // The controls lie beside the executable, not in the program folder given above.
    // applicationDirPath() needs the application object, which the caller has already made.
    registerShippedControls(QCoreApplication::applicationDirPath());
    // Hands over the function itself, not a date fixed at start-up.
    report::setPrintDate(shell::today);
    // The splash hands over to the start-up step when its timer runs out.
    if (!shell::openWindow(QStringLiteral("frmsplash"))) return 1;
    return application.exec();
}

} // namespace app
