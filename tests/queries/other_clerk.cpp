// A second program on the same account set, as another clerk's Tovalin:
// enters the set and runs one operation that empties and refills a scratch
// table, then exits 0 (64: bad arguments, 1: the operation failed).
//
//   other_clerk FOLDER SET linequery PREFIX   purchase line query by barcode prefix, and its print
//   other_clerk FOLDER SET stockrun WINDOW    the stock window's statistics run, no criteria
//   other_clerk FOLDER SET pandian WINDOW     the stock window's stocktaking start
//   other_clerk FOLDER SET import KIND NO1 FILE   a scanned-file import of that kind
#include "documents/import_kinds.h"
#include "documents/import_service.h"
#include "platform/db/database.h"
#include "documents/kind_source.h"
#include "queries/line_query.h"
#include "shell/connections.h"
#include "shell/procedures.h"
#include "stock/stock_window_member.h"
#include "stock/stock_window_run.h"
#include "stock/stock_window_taking.h"

#include <QCoreApplication>
#include <iostream>

namespace {

const stock::StockFormMember* stockMember(const QString& window)
{
    for (stock::StockFormMemberOf m : stock::stockFormMembers())
        if (m().window == window) return &m();
    return nullptr;
}

int lineQuery(db::Database& main, const QString& prefix)
{
    queries::LineQueryRunner runner(main, queries::companyPurchaseSource());
    runner.run({queries::Criterion::BarcodePrefix, {prefix}});
    const queries::View view;
    runner.fillPrintTables(view, queries::Criterion::BarcodePrefix, {prefix}, QStringLiteral("全部"),
                           queries::sortItems().first().caption, runner.totals(view));
    return 0;
}

int stockWindow(db::Database& main, const QString& what, const QString& window)
{
    const stock::StockFormMember* m = stockMember(window);
    if (!m) return 64;
    if (what == QLatin1String("stockrun"))
        return stock::StockRun(main, *m).run({}).status == stock::RunOutcome::Status::Done ? 0 : 1;
    stock::Stocktaking(main, *m).start();
    return 0;
}

int import(db::Database& main, db::Database& product, const QStringList& args)
{
    const documents::ImportKind* kind = documents::findImportKind(args.value(0));
    if (!kind || args.size() != 3) return 64;
    vLoadBarcodeStructure(main);
    const documents::ImportResult r =
        documents::ImportService(main, product).run(*kind, args[2], args[1].toLongLong());
    return r.status == documents::ImportResult::Status::Completed ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4) return 64;
    try {
        shell::setProgramFolder(args[0]);
        shell::enterAccountSet(args[1]);
        db::Database& main = shell::mainDb();
        const QString& what = args[2];
        if (what == QLatin1String("linequery")) return lineQuery(main, args[3]);
        if (what == QLatin1String("stockrun") || what == QLatin1String("pandian")) return stockWindow(main, what, args[3]);
        if (what == QLatin1String("import")) return import(main, shell::productDb(), args.mid(3));
    } catch (const db::DbError& e) {
        std::cerr << e.message().toStdString() << '\n';
        return 1;
    }
    return 64;
}
