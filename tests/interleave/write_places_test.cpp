// Every place of the product that writes a database, outside platform/, is
// named here: by the rows of the interleaving table that run it against
// another program, or by the reason another program cannot overtake it. A
// place writes when its body (or a constant's text) holds a statement that
// inserts, updates, deletes, makes, drops or alters (in any literal: named
// slots, raw strings, a WITH before the INSERT, headers included), begins a
// transaction, or names one of platform/'s writers (the upgrade, the
// compaction, the identity, the private copies, the print tables). A write
// in neither fails the test, and so does a name here that no longer writes,
// a row that is not in the table, a caller named for a write that does not
// call it, and a writer of platform/ not named as one: the table cannot
// fall behind the code. Beside the scan, a net over what runs: every
// statement that writes, run by any test of the suite, must be a
// statement of a place the scan finds, so that a write in a form the scan
// cannot read (a text built at run time, a file, a macro) is seen when the
// suite runs it.
#include "tests/interleave/operations.h"
#include "tests/interleave/source_scan.h"

#include "platform/db/database.h"
#include "platform/db/statement_trace.h"
#include "testkit/writes_seen.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <set>

using namespace interleave;

namespace {

// Reasons a write is no row of its own.
const char* const kInsideCaller =
    "runs only inside the transactions of the callers named with it, each run by rows of the table and calling it";
const char* const kScratch = "writes only a work table of this program's own (a TEMP copy or a TEMP table)";
const char* const kSetChangeRepair =
    "finishes or undoes what a killed set change left, once nobody holds the folder (the set-change kill tests)";
const char* const kServerJournal = "the POS server's journal bookkeeping, one row per journal, in the writer's transaction";
const char* const kSnapshot = "a Read transaction that writes nothing: what one click shows read from one commit";
const char* const kUncalled =
    "a procedure kept under its name that nothing of the product calls (the booking does it for all lines at once)";
const char* const kDemoFile = "the controls' demo program makes a product file of its own in a scratch folder";
const char* const kCostSnapshot =
    "a Read transaction on the product file that writes nothing: the articles' costs one booking reads, from one commit";
const char* const kUpgrade =
    "brings the file to the program's version: each step with its version bump in one transaction, the version read "
    "again inside it, so a second program opening meanwhile waits or reads the old version (SchemaVersionTest)";
const char* const kUpgradeAndIdentity =
    "brings the product file to the program's version as every opening does, and reads its identity, made in a "
    "transaction of its own where none is stored (two programs making one at once get the first one stored)";
const char* const kEntry =
    "opens a set's file: the upgrade every opening runs (each step with its version bump in one transaction, the "
    "version read again inside it) and this connection's own TEMP copies of the work tables";
const char* const kCompaction =
    "compacts at log-in only a file no other connection holds, under the compaction mark "
    "(Maintenance.SkipsAFileAnotherConnectionHolds)";
const char* const kAlarmHistory =
    "the stock alarm control appends its history row by row; an append reads nothing it could have been overtaken on";

// The callers of the booking's steps: posting and reversal, and every
// operation that holds or releases pending quantities besides.
const QStringList kPostingAndReversal{"documents/document_posting.cpp:DocumentService::postDocument",
                                      "documents/document_posting.cpp:DocumentService::reverseDocument"};
const QStringList kEveryBooking =
    kPostingAndReversal + QStringList{"documents/document_service.cpp:DocumentService::writeLine",
                                      "documents/document_service.cpp:DocumentService::overwriteLine",
                                      "documents/document_service.cpp:DocumentService::setParty",
                                      "documents/import_service.cpp:ImportService::run"};

struct Place {
    const char* place; // file:function
    QStringList rows;  // the table's rows that run it
    const char* reason = nullptr;
    // For kInsideCaller: the places that call it, each run by rows (or
    // inside callers of its own).
    QStringList callers = {};
};

const std::vector<Place>& places()
{
    static const std::vector<Place> all{
        {"accounts/account_sets.cpp:AccountSets::changePassword", {"set-password"}},
        {"accounts/account_sets.cpp:AccountSets::choose", {}, "marks the set chosen: every row of the second program enters the set through it"},
        {"accounts/account_sets.cpp:AccountSets::createHashed", {"set-create"}},
        {"accounts/account_sets.cpp:AccountSets::finishChange", {}, kSetChangeRepair},
        {"accounts/account_sets.cpp:AccountSets::finishCreate", {}, kSetChangeRepair},
        {"accounts/account_sets.cpp:AccountSets::remove", {"set-delete"}},
        {"accounts/account_sets.cpp:AccountSets::rename", {"set-rename"}},
        {"accounts/account_sets.cpp:AccountSets::undoCreate", {}, kSetChangeRepair},
        {"accounts/account_sets.cpp:AccountSets::undoRename", {"set-rename"}},
        {"accounts/clear_data.cpp:clearMain", {"set-clear"}},
        {"accounts/clear_data.cpp:clearProduct", {"set-clear"}},
        {"accounts/clear_data.cpp:emptyTables", {"set-clear"}},
        {"accounts/clear_data.cpp:finishClear", {"set-clear"}},
        {"accounts/clear_data.cpp:removeNote", {"set-clear"}},
        {"accounts/clear_data.cpp:writeNote", {"set-clear"}},
        {"accounts/users.cpp:Users::add", {"user-add"}},
        {"accounts/users.cpp:Users::addAdministrator", {"set-create"}},
        {"accounts/users.cpp:Users::remove", {"user-delete"}},
        {"accounts/users.cpp:Users::update", {"user-change"}},
        {"controls/demo/main.cpp:main", {}, kDemoFile},
        {"controls/stockalarm/history.cpp:CRudivuzudStat::AppendStat", {}, kAlarmHistory},
        {"documents/combined_query.cpp:CombinedQueryService::fillPrintTables", {}, kScratch},
        {"documents/combined_query.cpp:CombinedQueryService::run", {"combined-query"}},
        {"documents/counter_transfer_reference.cpp:ReferenceTable::build", {}, kScratch},
        {"documents/counter_transfer_reference.cpp:ReferenceTable::clear", {}, kScratch},
        {"documents/document_posting.cpp:DocumentService::fillReversalScratch", {}, kInsideCaller,
         {"documents/document_posting.cpp:DocumentService::reverseDocument"}},
        {"documents/document_posting.cpp:DocumentService::negateReversalScratch", {}, kInsideCaller,
         {"documents/document_posting.cpp:DocumentService::reverseDocument"}},
        {"documents/document_posting.cpp:DocumentService::postDocument", {"post", "delivery-post", "transfer-post"}},
        {"documents/document_posting.cpp:DocumentService::reverseDocument", {"reversal", "delivery-reversal", "transfer-reversal"}},
        {"documents/document_service.cpp:DocumentService::deleteDocument", {"document-delete", "delivery-delete", "transfer-delete"}},
        {"documents/document_service.cpp:DocumentService::deleteLine", {"line-delete", "delivery-line-delete", "transfer-line-delete"}},
        {"documents/document_service.cpp:DocumentService::fillPrintTables", {}, kScratch},
        {"documents/document_service.cpp:DocumentService::insertHead", {"document-new"}},
        {"documents/document_service.cpp:DocumentService::overwriteLine", {"correction"}},
        {"documents/document_service.cpp:DocumentService::setDate", {"document-date"}},
        {"documents/document_service.cpp:DocumentService::setMemo", {"remark"}},
        {"documents/document_service.cpp:DocumentService::setParty", {"document-party"}},
        {"documents/document_service.cpp:DocumentService::writeLine", {"line", "merge", "delivery-line", "transfer-line"}},
        {"documents/exchange.cpp:ExchangeService::addReturned", {}, kScratch},
        {"documents/exchange.cpp:ExchangeService::clearAllowance", {}, kScratch},
        {"documents/exchange.cpp:ExchangeService::clearExchangeGoods", {}, kScratch},
        {"documents/exchange.cpp:ExchangeService::runAllowance", {}, kScratch},
        {"documents/import_service.cpp:ImportService::finishCompanyOpening", {"opening-stock-import"}},
        {"documents/import_service.cpp:ImportService::run", {"import", "delivery-import", "transfer-import", "stocktaking"}},
        {"documents/import_service.cpp:ImportService::writeCounts", {"stocktaking"}},
        {"documents/import_service.cpp:ImportService::writePartyOpening", {}, kInsideCaller,
         {"documents/import_service.cpp:ImportService::run"}},
        {"documents/line_runner.cpp:LineRunner::clearWorkTable", {}, kScratch},
        {"documents/line_runner.cpp:LineRunner::run", {"line-query", "ranking"}},
        {"documents/line_runner.cpp:LineRunner::selection", {}, kScratch},
        {"documents/line_runner.cpp:makeHeadStampTable", {}, kScratch},
        {"documents/line_runner.cpp:makePartyStampTable", {}, kScratch},
        {"documents/line_writer.cpp:LineWriter::statement", {}, kInsideCaller,
         {"documents/document_service.cpp:DocumentService::writeLine",
          "documents/import_service.cpp:ImportService::run"}},
        {"documents/stock_book.cpp:StockBook::changeCounters", {}, kInsideCaller,
         {"documents/document_service.cpp:DocumentService::writeLine",
          "documents/document_service.cpp:DocumentService::overwriteLine",
          "documents/document_service.cpp:DocumentService::setParty",
          "documents/document_posting.cpp:DocumentService::reverseDocument",
          "documents/import_service.cpp:ImportService::run"}},
        {"documents/stock_book.cpp:StockBook::recordAverageCost", {}, kUncalled},
        {"documents/stock_counters.cpp:StockBook::bookCounterLeg", {}, kInsideCaller, kEveryBooking},
        {"documents/stock_counters.cpp:StockBook::bookCounters", {}, kInsideCaller, kEveryBooking},
        {"documents/stock_groups.cpp:ArticleCostFunction::of", {}, kCostSnapshot},
        {"documents/stock_groups.cpp:StockBook::bookTurn", {}, kInsideCaller, kPostingAndReversal},
        {"documents/stock_groups.cpp:StockBook::bookTurns", {}, kInsideCaller, kPostingAndReversal},
        {"documents/stock_groups.cpp:StockBook::costMadeRows", {}, kInsideCaller, kPostingAndReversal},
        {"documents/stock_groups.cpp:StockBook::foldRepeatedCosts", {}, kInsideCaller, kEveryBooking},
        {"documents/stock_groups.cpp:StockBook::foldStock", {}, kInsideCaller, kPostingAndReversal},
        {"documents/stock_groups.cpp:StockBook::recordAverageCosts", {}, kInsideCaller, kPostingAndReversal},
        {"documents/stock_lines.cpp:StockBook::loadLines", {}, kInsideCaller, kEveryBooking},
        {"documents/stock_lines.cpp:StockBook::lookUpStockRows", {}, kInsideCaller, kPostingAndReversal},
        {"documents/stock_lines.cpp:StockBook::markRepeatedKeys", {}, kInsideCaller, kEveryBooking},
        {"documents/stock_lines.cpp:StockBook::markTurns", {}, kInsideCaller, kPostingAndReversal},
        {"documents/stock_lines.cpp:StockBook::setTurn", {}, kInsideCaller, kEveryBooking},
        {"documents/stock_rows.cpp:StockBook::insertMadeRows", {}, kInsideCaller, kPostingAndReversal},
        {"documents/stock_rows.cpp:StockBook::updateFoundRows", {}, kInsideCaller, kPostingAndReversal},
        {"documents/stock_rows.cpp:StockBook::moveInStaged", {}, kInsideCaller,
         {"stock/opening_stock_service.cpp:OpeningStock::carry"}},
        {"finance/profit_service.cpp:ProfitService::fillPrint", {}, kScratch},
        {"finance/profit_service.cpp:ProfitService::run", {"profit-run"}},
        {"finance/profit_service.cpp:kInsertRow", {"profit-run"}},
        {"finance/settlement_service.cpp:SettlementService::SettlementService", {}, kInsideCaller,
         {"finance/settlement_service.cpp:SettlementService::settle"}},
        {"finance/settlement_service.cpp:SettlementService::addPayment", {"payment-save"}},
        {"finance/settlement_service.cpp:SettlementService::changePayment", {"payment-change"}},
        {"finance/settlement_service.cpp:SettlementService::choose", {}, kSnapshot},
        {"finance/settlement_service.cpp:SettlementService::deletePayment", {"payment-delete"}},
        {"finance/settlement_service.cpp:SettlementService::settle", {"settle"}},
        {"finance/statement_service.cpp:StatementService::clearResult", {}, kScratch},
        {"finance/statement_service.cpp:StatementService::fill", {}, kScratch},
        {"finance/statement_service.cpp:StatementService::run", {}, kScratch},
        {"masterdata/party_table.cpp:CompanyRecord::save", {"company-record-save"}},
        {"masterdata/party_table.cpp:PartyTable::add", {"supplier-save", "counter-add"}},
        {"masterdata/party_table.cpp:PartyTable::remove", {"supplier-delete", "counter-delete"}},
        {"masterdata/party_table.cpp:PartyTable::update", {"supplier-change", "counter-change"}},
        {"masterdata/price_list.cpp:PriceList::remove", {"price-list-delete"}},
        {"masterdata/price_list.cpp:PriceList::write", {"price-list-save", "price-list-add"}},
        {"pos/price_records.cpp:PriceRecords::approve", {"price-records-send"}},
        {"pos/price_records.cpp:PriceRecords::fill", {"price-records-fill"}},
        {"pos/price_records.cpp:PriceRecords::multiplyDiscounts", {"price-records-discount"}},
        {"pos/price_records.cpp:PriceRecords::open", {"price-records-open"}},
        {"pos/price_records.cpp:PriceRecords::setDiscount", {"price-records-save"}},
        {"pos/price_records.cpp:PriceRecords::writeRow", {"price-records-save"}},
        {"pos/price_records.cpp:empty", {"price-records-open", "price-records-fill"}},
        {"pos/till_sales_import.cpp:TillSalesImport::importCounter", {"till-import"}},
        {"pos/till_sales_import.cpp:TillSalesImport::mendLastBatch", {"till-import"}},
        {"pos/till_sales_import.cpp:TillSalesImport::newBatch", {"till-import"}},
        {"pos/till_sales_import.cpp:TillSalesImport::run", {"till-import"}},
        {"pos/vip_purchases.cpp:VipPurchases::clear", {}, kScratch},
        {"pos/vip_purchases.cpp:VipPurchases::nameShops", {}, kScratch},
        {"pos/vip_purchases.cpp:VipPurchases::run", {}, kScratch},
        {"pos/vip_register.cpp:VipRegister::add", {"vip-add"}},
        {"pos/vip_register.cpp:VipRegister::greetOnSave", {}, kScratch},
        {"pos/vip_register.cpp:VipRegister::remove", {"vip-delete"}},
        {"pos/vip_register.cpp:VipRegister::update", {"vip-change"}},
        {"pos/vip_register.cpp:VipRegister::vGreetBirthdays", {}, kScratch},
        {"pos_transfer/engine.cpp:Engine::start", {}, kUpgrade},
        {"pos_transfer/recordwriter.cpp:RecordWriter::addTransmitRow", {"tillvex-sales"}},
        {"pos_transfer/recordwriter.cpp:RecordWriter::write", {"tillvex-sales"}},
        {"pos_transfer/recordwriter.cpp:RecordWriter::writeNewVipCard", {"tillvex-sales"}},
        {"pos_transfer/recordwriter.cpp:RecordWriter::writeSaleLine", {"tillvex-sales"}},
        {"pos_transfer/recordwriter.cpp:RecordWriter::writeVipSale", {"tillvex-sales"}},
        {"pos_transfer/senddata.cpp:approvePriceRecords", {}, kInsideCaller,
         {"pos/price_records.cpp:PriceRecords::approve"}},
        {"pos_transfer/senddata.cpp:priceRecords", {"price-records-send"}},
        {"pos_transfer/stored_mark.cpp:prepare", {}, kServerJournal},
        {"pos_transfer/stored_mark.cpp:save", {}, kServerJournal},
        {"pos_transfer/workers.cpp:RebroadcastThread::rebroadcastQueuedRecord", {"tillvex-sales"}},
        {"pos_transfer/workers.cpp:WriterThread::replayBacklog", {"tillvex-sales"}},
        {"pos_transfer/workers.cpp:WriterThread::storeOnce", {"tillvex-sales"}},
        {"pos_transfer/workers.cpp:WriterThread::takeJournals", {}, kUpgradeAndIdentity},
        {"queries/line_query.cpp:LineQueryRunner::fillPrintTables", {}, kScratch},
        {"queries/line_query.cpp:LineQueryRunner::run", {"line-query"}},
        {"queries/ranking.cpp:runRanking", {"ranking"}},
        {"queries/trend_run.cpp:TrendRunner::clear", {}, kScratch},
        {"queries/trend_run.cpp:TrendRunner::run", {}, kScratch},
        {"settings/barcode_structure.cpp:saveBarcodeStructure", {"barcode-structure-save"}},
        {"settings/code_table_editor.cpp:CodeTableEditor::saveEditedRow", {"code-table-edit"}},
        {"settings/code_table_editor.cpp:CodeTableEditor::saveNewRow", {"code-table-add"}},
        {"settings/code_table_editor.cpp:CodeTableEditor::vDeleteCodeRow", {"code-table-delete"}},
        {"shell/connections.cpp:ensure", {}, kEntry},
        {"shell/connections.cpp:maintainDatabases", {}, kCompaction},
        {"stock/barcode_history.cpp:clearTraceTables", {}, kScratch},
        {"stock/barcode_history.cpp:emptyTraceTables", {}, kScratch},
        {"stock/barcode_history.cpp:traceBarcodes", {}, kScratch},
        {"stock/barcode_history.cpp:traceSegments", {}, kScratch},
        {"stock/barcode_history.cpp:vFillTraceNames", {}, kScratch},
        {"stock/barcode_history.cpp:writeHistoryRows", {}, kScratch},
        {"stock/barcode_history.cpp:writePartyRows", {}, kScratch},
        {"stock/opening_stock_service.cpp:OpeningStock::archiveCarried", {"opening-stock-carry"}},
        {"stock/opening_stock_service.cpp:OpeningStock::carry", {"opening-stock-carry"}},
        {"stock/opening_stock_service.cpp:OpeningStock::remove", {"opening-stock-delete"}},
        {"stock/opening_stock_service.cpp:OpeningStock::save", {"opening-stock-add", "opening-stock-edit"}},
        {"stock/opening_stock_service.cpp:insertCarried", {"opening-stock-carry"}},
        {"stock/safety_query.cpp:deleteSafetySetting", {"safety-delete"}},
        {"stock/safety_query.cpp:modifySafetySetting", {"safety-modify"}},
        {"stock/safety_query.cpp:querySafetySettings", {}, kScratch},
        {"stock/safety_settings.cpp:AlarmList::AlarmList", {}, kScratch},
        {"stock/safety_settings.cpp:saveSafetySettings", {"safety-save"}},
        {"stock/stock_window_alarm.cpp:AlarmRun::run", {}, kScratch},
        {"stock/stock_window_run.cpp:StockRun::clear", {}, kScratch},
        {"stock/stock_window_run.cpp:StockRun::feedPrint", {}, kScratch},
        {"stock/stock_window_run.cpp:StockRun::run", {"stock-run"}},
        {"stock/stock_window_taking.cpp:Stocktaking::bookSteps", {"stocktaking", "refresh"}},
        {"stock/stock_window_taking.cpp:Stocktaking::refresh", {"stocktaking", "refresh"}},
        {"stock/stock_window_taking.cpp:Stocktaking::start", {"stocktaking"}},
    };
    return all;
}

// The writers platform/ offers the product: a product function that names
// one writes through it. `reason` marks one whose callers write nothing of
// the file by calling it.
struct PlatformWriter {
    const char* name; // qualifier::function, or Class::member for a member
    const char* what;
    const char* reason = nullptr;
};

const std::vector<PlatformWriter>& platformWriters()
{
    static const std::vector<PlatformWriter> all{
        {"db::applySchema", "brings a file to the program's version, a step at a time; a product file gets its identity"},
        {"db::identity", "makes a product file's identity when it has none"},
        {"db::renewIdentity", "gives a product file a new identity"},
        {"db::compactIfWorthwhile", "VACUUM of a file with much free space"},
        {"db::markFilledHere", "records in scratch_fill which program filled a kept work table"},
        {"db::makePrivateCopies", "makes this connection's TEMP copies of work tables"},
        {"Database::keepPrivateCopies", "makes this connection's TEMP copies of work tables"},
        {"db::createAccountSetFilesIn", "makes a set's files from the templates"},
        {"db::createAccountSetFiles", "makes a set's files from the templates"},
        {"report::feedPrint", "empties and fills this program's print tables"},
        {"Database::open", "makes again the TEMP copies of a connection that opens its file anew",
         "the copies are this connection's own, empty until this program fills them"},
    };
    return all;
}

// One definition of the sources, with the file it is in.
struct Found {
    QString file;
    writeplaces::Definition def;
    QString place() const { return file + u':' + def.name; }
};

// The definitions of every .cpp and .h under `root`/`folders` (all of the
// root's folders but those in `outside` when `folders` is empty).
std::vector<Found> definitions(const QString& root, const QStringList& folders = {})
{
    static const QStringList outside{"build", "tests", "bench", "testkit", "platform", "cmake", "data", "scripts", "docs"};
    std::vector<Found> out;
    // Every suffix a C++ source or header of ours may carry, not only the two the product uses today.
    static const QStringList sources{"*.cpp", "*.h", "*.cc", "*.cxx", "*.hpp", "*.hh", "*.hxx", "*.tpp", "*.ipp", "*.inc", "*.inl"};
    QDirIterator it(root, sources, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next().mid(root.size() + 1);
        const QString top = path.section(u'/', 0, 0);
        if (folders.isEmpty() ? outside.contains(top) || top.startsWith(QLatin1String("build")) : !folders.contains(top))
            continue;
        if (path.startsWith(u'.')) continue;
        QFile f(it.filePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (writeplaces::Definition& d : writeplaces::scanSource(QString::fromUtf8(f.readAll())))
            out.push_back({path, std::move(d)});
    }
    return out;
}

const std::vector<Found>& productDefinitions()
{
    static const std::vector<Found> all = definitions(QStringLiteral(TOVALIN_SOURCE_DIR));
    return all;
}
const std::vector<Found>& platformDefinitions()
{
    static const std::vector<Found> all = definitions(QStringLiteral(TOVALIN_SOURCE_DIR), {QStringLiteral("platform")});
    return all;
}

QString lastName(const QString& name) { return name.section(QStringLiteral("::"), -1); }

// Whether the mention names the platform writer `w`: db::applySchema (called
// or handed on), or x.keepPrivateCopies(...) for a member.
bool namesWriter(const writeplaces::Mention& m, const PlatformWriter& w)
{
    const QString name = QString::fromLatin1(w.name);
    if (m.name != lastName(name)) return false;
    const QString qualifier = name.section(QStringLiteral("::"), 0, 0);
    // A member of one of the platform's classes, called, or handed on by its class (std::mem_fn(&db::Database::...)).
    if (qualifier.front().isUpper()) return (m.member && m.called) || (!m.member && m.qualifier == qualifier);
    return m.qualifier == qualifier;
}

// What marks a definition as a write: its statements, its transaction,
// the platform writers it names.
QStringList writeMarks(const writeplaces::Definition& d)
{
    QStringList marks;
    for (const QString& s : d.statements) marks << s.simplified().left(60);
    if (d.transaction) marks << QStringLiteral("db::Transaction");
    // SQLite's incremental blob writes take no statement text at all.
    for (const writeplaces::Mention& m : d.mentions)
        if (m.name == QLatin1String("sqlite3_blob_write")) marks << m.name;
    for (const writeplaces::Mention& m : d.mentions)
        for (const PlatformWriter& w : platformWriters())
            if (!w.reason && namesWriter(m, w)) marks << QString::fromLatin1(w.name);
    marks.removeDuplicates();
    return marks;
}

// Every file:function of `defs` that writes, with its marks.
std::map<QString, QStringList> writingPlaces(const std::vector<Found>& defs)
{
    std::map<QString, QStringList> found;
    for (const Found& f : defs)
        if (const QStringList marks = writeMarks(f.def); !marks.isEmpty()) found[f.place()] += marks;
    return found;
}

// The product's definitions a definition may call, by the names it calls:
// a member's own class first, then the same folder's functions of that name.
// A member call of a name the platform's classes define (run, value, rows)
// is a call into platform/ and reaches nothing here.
std::vector<const Found*> callees(const Found& from)
{
    static const std::map<QString, std::vector<const Found*>> byName = [] {
        std::map<QString, std::vector<const Found*>> m;
        for (const Found& f : productDefinitions()) m[lastName(f.def.name)].push_back(&f);
        return m;
    }();
    static const QSet<QString> platformMembers = [] {
        QSet<QString> names;
        for (const Found& f : platformDefinitions())
            if (f.def.name.contains(QLatin1String("::"))) names << lastName(f.def.name);
        return names;
    }();
    const QString ownClass = from.def.name.contains(QLatin1String("::")) ? from.def.name.section(QStringLiteral("::"), 0, -2) : QString();
    const QString folder = from.file.section(u'/', 0, 0);
    std::vector<const Found*> out;
    for (const writeplaces::Mention& m : from.def.mentions) {
        if (!m.called || (m.member && platformMembers.contains(m.name))) continue;
        const auto named = byName.find(m.name);
        if (named == byName.end()) continue;
        std::vector<const Found*> same, near, far;
        for (const Found* f : named->second) {
            const QString cls = f->def.name.section(QStringLiteral("::"), 0, -2);
            if (!m.qualifier.isEmpty() ? cls == m.qualifier : !ownClass.isEmpty() && cls == ownClass) same.push_back(f);
            else if (f->file.section(u'/', 0, 0) == folder) near.push_back(f);
            else far.push_back(f);
        }
        for (const Found* f : !same.empty() ? same : !near.empty() ? near : far) out.push_back(f);
    }
    return out;
}

const Found* definitionAt(const QString& place)
{
    for (const Found& f : productDefinitions())
        if (f.place() == place) return &f;
    return nullptr;
}

// Whether `caller` (file:function) reaches `callee` through the calls it
// makes; for a constructor, whether the caller is a member of its class
// that uses a data member the constructor sets (a statement it prepared).
bool reaches(const QString& caller, const QString& callee)
{
    const Found* made = definitionAt(callee);
    if (made && made->def.name.count(QLatin1String("::")) == 1 &&
        made->def.name.section(QStringLiteral("::"), 0, 0) == lastName(made->def.name)) {
        const Found* user = definitionAt(caller);
        if (!user || !user->def.name.startsWith(made->def.name.section(QStringLiteral("::"), 0, 0) + QStringLiteral("::")))
            return false;
        QSet<QString> set;
        for (const writeplaces::Mention& m : made->def.mentions)
            if (m.assigned && m.name.endsWith(u'_')) set << m.name;
        for (const writeplaces::Mention& m : user->def.mentions)
            if (set.contains(m.name)) return true;
        return false;
    }
    std::vector<const Found*> todo;
    std::set<const Found*> seen;
    for (const Found& f : productDefinitions())
        if (f.place() == caller) todo.push_back(&f);
    while (!todo.empty()) {
        const Found* f = todo.back();
        todo.pop_back();
        if (!seen.insert(f).second) continue;
        if (f->place() == callee && f->place() != caller) return true;
        for (const Found* c : callees(*f)) todo.push_back(c);
    }
    return false;
}

} // namespace

// The places of `found` that the table names not.
QStringList unnamed(const std::map<QString, QStringList>& found)
{
    std::set<QString> named;
    for (const Place& p : places()) named.insert(QString::fromLatin1(p.place));
    QStringList out;
    for (const auto& [place, marks] : found)
        if (!named.count(place)) out << place;
    return out;
}

TEST(WritePlaces, EveryWriteOfTheProductIsARowOfTheInterleavingTableOrHasAReason)
{
    std::map<QString, const Place*> named;
    for (const Place& p : places()) {
        named[QString::fromLatin1(p.place)] = &p;
        EXPECT_TRUE(p.rows.isEmpty() != (p.reason == nullptr)) << p.place << ": rows or a reason, one of them";
        for (const QString& row : p.rows) EXPECT_TRUE(findOperation(row)) << p.place << ": no row " << row.toStdString();
    }
    const std::map<QString, QStringList> found = writingPlaces(productDefinitions());
    ASSERT_GT(found.size(), 100u) << "the sources were not found under " << TOVALIN_SOURCE_DIR;
    for (const QString& place : unnamed(found))
        ADD_FAILURE() << place.toStdString() << " writes (" << found.at(place).join(QStringLiteral("; ")).toStdString()
                      << "), but no row of the interleaving table runs it and no reason is given here";
    for (const auto& [place, p] : named)
        EXPECT_TRUE(found.count(place)) << place.toStdString() << " is named here but writes no longer";
}

// A place that runs inside its callers' transactions names them; each is
// a place run by rows of the table (or inside callers of its own), and
// reaches it through the calls it makes. A procedure kept uncalled is
// called by nothing.
TEST(WritePlaces, EveryCallerNamedForAWriteRunsRowsAndReallyCallsIt)
{
    std::map<QString, const Place*> named;
    for (const Place& p : places()) named[QString::fromLatin1(p.place)] = &p;
    const std::function<bool(const Place&, int)> runByRows = [&](const Place& p, int depth) {
        if (!p.rows.isEmpty()) return true;
        if (p.reason != kInsideCaller || depth > 5) return false;
        return std::all_of(p.callers.begin(), p.callers.end(), [&](const QString& c) {
            return named.count(c) && runByRows(*named.at(c), depth + 1);
        });
    };
    int inside = 0;
    for (const Place& p : places()) {
        const QString place = QString::fromLatin1(p.place);
        EXPECT_EQ(p.reason == kInsideCaller, !p.callers.isEmpty()) << p.place << ": callers with kInsideCaller, and only then";
        if (p.reason == kUncalled) {
            for (const Found& f : productDefinitions())
                for (const Found* c : callees(f))
                    EXPECT_NE(c->place(), place) << p.place << " is called by " << f.place().toStdString();
        }
        if (p.reason != kInsideCaller) continue;
        ++inside;
        for (const QString& caller : p.callers) {
            EXPECT_TRUE(named.count(caller) && runByRows(*named.at(caller), 0))
                << p.place << ": its caller " << caller.toStdString() << " is run by no row of the table";
            EXPECT_TRUE(reaches(caller, place)) << p.place << ": " << caller.toStdString() << " does not call it";
        }
    }
    EXPECT_GT(inside, 20);
}

// A platform writer of the table writes (itself or through what it runs
// in its file); every function of platform/ that writes is one or is run by
// one; and a function of platform/ that calls one is named one too, so that
// no write passes through platform/ unseen.
TEST(WritePlaces, EveryWriterOfThePlatformIsNamedAsOne)
{
    const std::vector<Found>& defs = platformDefinitions();
    const auto definedAs = [](const Found& f, const PlatformWriter& w) {
        const QString name = QString::fromLatin1(w.name);
        return name.front().isUpper() ? f.def.name == name : f.def.name == lastName(name);
    };
    // A use of w in platform/: a member of its class, or the function itself.
    const auto uses = [](const writeplaces::Mention& m, const PlatformWriter& w) {
        const QString name = QString::fromLatin1(w.name), qualifier = name.section(QStringLiteral("::"), 0, 0);
        if (m.name != lastName(name)) return false;
        return qualifier.front().isUpper() ? m.member && m.called : m.qualifier.isEmpty() || m.qualifier == qualifier;
    };
    // What a definition runs in its own file: the names it calls or hands on.
    const auto runs = [&](const Found* from) {
        std::set<const Found*> seen;
        std::vector<const Found*> todo{from};
        while (!todo.empty()) {
            const Found* f = todo.back();
            todo.pop_back();
            if (!seen.insert(f).second) continue;
            for (const writeplaces::Mention& m : f->def.mentions)
                for (const Found& g : defs)
                    if (g.file == f->file && lastName(g.def.name) == m.name && !m.member) todo.push_back(&g);
        }
        return seen;
    };
    const auto writesItself = [](const Found* f) { return !f->def.statements.isEmpty() || f->def.transaction; };
    const auto named = [&](const Found& f) {
        return std::any_of(platformWriters().begin(), platformWriters().end(),
                           [&](const PlatformWriter& w) { return definedAs(f, w); });
    };
    std::set<const Found*> run;
    for (const PlatformWriter& w : platformWriters()) {
        bool defined = false, writes = false;
        for (const Found& f : defs) {
            if (!definedAs(f, w)) continue;
            defined = true;
            for (const Found* g : runs(&f)) {
                run.insert(g);
                writes = writes || writesItself(g) ||
                         std::any_of(g->def.mentions.begin(), g->def.mentions.end(), [&](const writeplaces::Mention& m) {
                             return std::any_of(platformWriters().begin(), platformWriters().end(),
                                                [&](const PlatformWriter& o) { return &o != &w && uses(m, o); });
                         });
            }
        }
        EXPECT_TRUE(defined) << w.name << " is defined nowhere in platform/";
        EXPECT_TRUE(writes) << w.name << " is named a writer but writes nothing";
    }
    for (const Found& f : defs) {
        // The transaction's own members begin and end what their callers write.
        if (writesItself(&f) && !f.def.name.startsWith(QLatin1String("Transaction::"))) {
            EXPECT_TRUE(run.count(&f)) << f.place().toStdString() << " writes, but no platform writer named here runs it";
        }
        if (named(f)) continue;
        for (const writeplaces::Mention& m : f.def.mentions)
            for (const PlatformWriter& w : platformWriters())
                if (!w.reason && uses(m, w))
                    ADD_FAILURE() << f.place().toStdString() << " runs the writer " << w.name << " but is not named a writer here";
    }
}

// A write planted in each form the product writes in, where no row names
// it, fails the check; a text that only speaks of a write does not.
TEST(WritePlaces, AWriteOfEveryFormThatNoRowNamesIsFound)
{
    const struct {
        const char* form;
        const char* file;
        const char* source;
        const char* place; // "" for none
    } cases[] = {
        {"a plain INSERT", "documents/planted.cpp",
         "void Planted::add(db::Database& d)\n{\n    d.run(QStringLiteral(\"INSERT INTO company_kc_body (barcode) VALUES (?)\"), {b});\n}\n",
         "documents/planted.cpp:Planted::add"},
        {"named slots", "documents/planted.cpp",
         "void Planted::move(db::Database& d, const QString& stock)\n{\n"
         "    d.run(db::filled(\"UPDATE {stock} SET amount1 = {q} WHERE rowid = ?\", {{\"stock\", stock}, {\"q\", q}}), {r});\n}\n",
         "documents/planted.cpp:Planted::move"},
        {"DROP INDEX", "documents/planted.cpp",
         "UpgradeStep Planted::step()\n{\n    return scriptStep(QStringLiteral(\"DROP INDEX IF EXISTS zhuangui_kc_barcode;\"));\n}\n",
         "documents/planted.cpp:Planted::step"},
        {"a raw string", "documents/planted.cpp",
         "void Planted::empty(db::Database& d)\n{\n    d.run(QStringLiteral(R\"(\n        UPDATE company_kc_body\n"
         "        SET amount1 = 0)\"));\n}\n",
         "documents/planted.cpp:Planted::empty"},
        {"WITH ... INSERT", "documents/planted.cpp",
         "void Planted::copy(db::Database& d)\n{\n"
         "    d.run(QStringLiteral(\"WITH gone AS (SELECT rowid FROM cycg_input) INSERT INTO cycg_input_kc SELECT * FROM gone\"));\n}\n",
         "documents/planted.cpp:Planted::copy"},
        {"a header's inline member", "documents/planted.h",
         "class Planted {\npublic:\n    explicit Planted(db::Database& d) : d_(d), rows_{} {}\n"
         "    void clear() { d_.run(QStringLiteral(\"DELETE FROM stock_lines\")); }\n};\n",
         "documents/planted.h:Planted::clear"},
        {"a call of a platform writer", "documents/planted.cpp",
         "void openPlanted(db::Database& d)\n{\n    db::applySchema(d, db::Template::Main);\n}\n",
         "documents/planted.cpp:openPlanted"},
        {"a platform writer handed on", "documents/planted.cpp",
         "FileFailures compactPlanted()\n{\n    return eachFile(files(), db::compactIfWorthwhile);\n}\n",
         "documents/planted.cpp:compactPlanted"},
        {"a platform member writer", "documents/planted.cpp",
         "void Planted::open(db::Database* d)\n{\n    d->keepPrivateCopies(db::mainScratchTables());\n}\n",
         "documents/planted.cpp:Planted::open"},
        {"a transaction begun in place", "documents/planted.cpp",
         "double Planted::costs()\n{\n    reading_.emplace(product_, db::Transaction::Lock::Read);\n    return 0;\n}\n",
         "documents/planted.cpp:Planted::costs"},
        {"a text that speaks of a write", "documents/planted.cpp",
         "void Planted::log()\n{\n    qInfo() << \"Delete Node\" << n << \"update the list\" << sqlNumVal(\"replace(x, 1)\");\n}\n", ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("documents")));
        QFile f(root.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.source);
        f.close();
        const QStringList expected = *c.place ? QStringList{QString::fromLatin1(c.place)} : QStringList{};
        EXPECT_EQ(unnamed(writingPlaces(definitions(root.path(), {QStringLiteral("documents")}))), expected) << c.form;
    }
}

namespace {

// A statement text the scan found, as the pattern of what it runs: its
// slots (%1, {name}, ?, :name) stand for any text, its blanks for any
// blanks, and it may stand anywhere in what runs (a WITH before it, the
// rest of the statement appended to its first words).
struct RunForm {
    QRegularExpression pattern;
    QString needle; // its longest word, looked for first
    QString place;
};

RunForm runForm(const QString& source, const QString& place)
{
    // The scan keeps a literal's escapes as the source spells them.
    QString text = source;
    text.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\\t"), QLatin1String("\t")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
    static const QRegularExpression slot(QStringLiteral(R"(%L?\d+|\{[A-Za-z_]\w*\}|\?\d*|[:@$][A-Za-z_]\w*)"));
    QString pattern, needle;
    qsizetype at = 0;
    const auto literal = [&](const QString& piece) {
        QStringList words;
        for (const QString& w : piece.simplified().split(u' ', Qt::SkipEmptyParts)) {
            words << QRegularExpression::escape(w);
            if (w.size() > needle.size()) needle = w;
        }
        pattern += words.join(QStringLiteral("\\s*"));
    };
    for (auto m = slot.globalMatch(text); m.hasNext();) {
        const auto found = m.next();
        literal(text.mid(at, found.capturedStart() - at));
        pattern += QStringLiteral("\\s*.*?\\s*");
        at = found.capturedEnd();
    }
    literal(text.mid(at));
    return {QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption),
            needle, place};
}

// The statements of the places found in `defs`, as run forms.
std::vector<RunForm> runForms(const std::vector<Found>& defs)
{
    std::vector<RunForm> out;
    for (const Found& f : defs)
        for (const QString& s : f.def.statements) out.push_back(runForm(s, f.place()));
    return out;
}

// The place whose statement `sql` runs, or "".
QString placeRun(const QString& sql, const std::vector<RunForm>& forms)
{
    for (const RunForm& f : forms)
        if ((f.needle.isEmpty() || sql.contains(f.needle, Qt::CaseInsensitive)) && f.pattern.match(sql).hasMatch())
            return f.place;
    return {};
}

// Writes that run from no statement text of ours, each with where it comes from.
const std::vector<std::pair<const char*, const char*>>& runOnlyForms()
{
    static const std::vector<std::pair<const char*, const char*>> all{
        // The settings every connection makes on opening (a log mode persists in the file).
        {R"(^PRAGMA journal_mode=WAL$)", "platform/db/database.h:kConnectionSettings"},
        // A transaction begun to write takes the write lock (db::Transaction, the compaction's hold, a
        // test's lock on a set): named by the places that begin one.
        {R"(^BEGIN (IMMEDIATE|EXCLUSIVE)( TRANSACTION)?$)", "a transaction begun to write"},
        // The POS server's checkpoint: the log's pages written into the file, no row of any table.
        {R"(^PRAGMA wal_checkpoint\(\w+\)$)", "the POS server's checkpoint of the product file's log"},
    };
    return all;
}

// The statements a run of `work` writes on the connections it opens, as the suite's net sees them.
QStringList writesRun(const std::function<void()>& work)
{
    testkit::WritesNotRecorded notTheSuites;
    QStringList seen;
    std::mutex m;
    {
        db::WritesTrace trace([&](const QString& sql) {
            std::lock_guard<std::mutex> lock(m);
            seen << sql.simplified();
        });
        work();
    }
    seen.removeDuplicates();
    return seen;
}

} // namespace

// The net beside the scan: every statement that writes, run by any test
// of the suite (testkit/writes_seen.h gathers them, a file each), is a
// statement of a place the scan finds, in the product, platform/ or the
// tests' own fixtures, or a form of runOnlyForms(): so a write in a form
// the scan cannot read is seen the first time the suite runs it. Run by
// ctest after every other case (FIXTURES_CLEANUP), skipped alone.
TEST(WritePlaces, EveryWriteTheSuiteRanIsAStatementOfAPlaceFound)
{
    const QString folder = qEnvironmentVariable("TOVALIN_WRITES_SEEN_CHECK");
    if (folder.isEmpty()) GTEST_SKIP() << "the suite's writes are gathered by ctest (TOVALIN_WRITES_SEEN_CHECK)";
    const QString root = QStringLiteral(TOVALIN_SOURCE_DIR);
    std::vector<RunForm> forms = runForms(productDefinitions());
    for (const auto* defs : {&platformDefinitions()}) {
        const std::vector<RunForm> more = runForms(*defs);
        forms.insert(forms.end(), more.begin(), more.end());
    }
    const std::vector<RunForm> fixtures = runForms(definitions(root, {"tests", "testkit", "bench"}));
    forms.insert(forms.end(), fixtures.begin(), fixtures.end());
    // The set templates, run whole when a set is made.
    QDirIterator templates(root + QStringLiteral("/data"), {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (templates.hasNext()) {
        QFile f(templates.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QString& s : QString::fromUtf8(f.readAll()).split(u';'))
            if (writeplaces::writesSql(s)) forms.push_back(runForm(s, f.fileName().mid(root.size() + 1)));
    }
    for (const auto& [pattern, place] : runOnlyForms())
        forms.push_back({QRegularExpression(QString::fromLatin1(pattern)), {}, QString::fromLatin1(place)});

    int statements = 0;
    QStringList unplaced;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QStringList line = QString::fromUtf8(f.readAll()).trimmed().split(u'\t');
        if (line.size() < 3) continue;
        ++statements;
        const QString sql = line.mid(2).join(u'\t');
        if (placeRun(sql, forms).isEmpty())
            unplaced << QStringLiteral("  %1 (%2%3)").arg(sql.left(300), line[0], line[1].isEmpty() ? QString() : QStringLiteral(", ") + line[1]);
    }
    // A run of tests that write nothing (ctest -R of a few) leaves nothing
    // to match; the table below shows that the net gathers what runs.
    if (statements == 0) GTEST_SKIP() << "no writes were gathered in " << folder.toStdString();
    unplaced.sort();
    EXPECT_TRUE(unplaced.isEmpty()) << unplaced.size() << " of the " << statements
                                    << " writes the suite ran are statements of no place the scan finds (what ran, by which "
                                       "program and test): name the place that runs each, and its row, in "
                                       "write_places_test.cpp, or its form in runOnlyForms():\n"
                                    << unplaced.join(u'\n').toStdString();
}

// A write planted in each form the scan cannot read alone, once each: the
// scan names its place, or the net sees its statement run (matching no
// statement of a place the scan finds in the planted tree). The run side
// is the planted code's work done here, on a file of its own, as the
// product would run it. A plain INSERT is the control: its place found and
// its run matched to it. The blob write and the two transaction forms run
// no statement of their own: they are the scan's.
TEST(WritePlaces, AWriteOfAFormTheScanCannotReadIsSeenWhenItRuns)
{
    enum class By { Scan, Net, Neither };
    using Run = std::function<void(db::Database&)>;
    const auto running = [](const char* sql) { return Run([sql](db::Database& d) { d.run(QString::fromUtf8(sql)); }); };
    QTemporaryDir files;
    const QString sqlFile = files.filePath(QStringLiteral("clear.sql"));
    {
        QFile f(sqlFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("DELETE FROM planted WHERE a = 1;\n");
    }
    const struct {
        const char* form;
        const char* file;
        const char* source;
        By by;
        const char* place; // By::Scan: the place it finds ("" for none)
        Run run;
    } cases[] = {
        {"a plain INSERT (the control)", "documents/planted.cpp",
         "void Planted::add(db::Database& d)\n{\n    d.run(QStringLiteral(\"INSERT INTO planted (a) VALUES (?)\"), {b});\n}\n",
         By::Scan, "documents/planted.cpp:Planted::add", [](db::Database& d) { d.run(QStringLiteral("INSERT INTO planted (a) VALUES (?)"), {4}); }},
        {"INSERT %1 INTO, built at run time", "documents/planted.cpp",
         "void Planted::add(db::Database& d)\n{\n    d.run(QStringLiteral(\"INSERT %1 INTO planted (a) VALUES (?)\").arg(how), {b});\n}\n",
         By::Net, "", [](db::Database& d) { d.run(QStringLiteral("INSERT %1 INTO planted (a) VALUES (?)").arg("OR REPLACE"), {1}); }},
        {"UPDATE %1 %2, built at run time", "documents/planted.cpp",
         "void Planted::set(db::Database& d)\n{\n    d.run(QStringLiteral(\"UPDATE %1 %2\").arg(table, change));\n}\n",
         By::Net, "", [](db::Database& d) { d.run(QStringLiteral("UPDATE %1 %2").arg("planted", "SET b = 2")); }},
        {"a .sql file read and run", "documents/planted.cpp",
         "void Planted::clear(db::Database& d, QFile& f)\n{\n    d.execScript(QString::fromUtf8(f.readAll()));\n}\n",
         By::Net, "", [&](db::Database& d) {
             QFile f(sqlFile);
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             d.execScript(QString::fromUtf8(f.readAll()));
         }},
        {"an X-macro table", "documents/planted.cpp",
         "#define PLANTED_WRITES(X) \\\n    X(clear, \"DELETE FROM planted WHERE a = 2\")\n"
         "#define PLANTED_RUN(name, sql) void name(db::Database& d) { d.run(QStringLiteral(sql)); }\n"
         "PLANTED_WRITES(PLANTED_RUN)\n",
         By::Net, "", running("DELETE FROM planted WHERE a = 2")},
        {"a Q_GLOBAL_STATIC text", "documents/planted.cpp",
         "Q_GLOBAL_STATIC_WITH_ARGS(QString, kClear, (\"UPDATE planted SET b = 3\"))\n"
         "void Planted::clear(db::Database& d)\n{\n    d.run(*kClear);\n}\n",
         By::Net, "", running("UPDATE planted SET b = 3")},
        {"sqlite3_blob_write", "documents/planted.cpp",
         "void Planted::put(sqlite3_blob* b, const QByteArray& v)\n{\n    sqlite3_blob_write(b, v.data(), int(v.size()), 0);\n}\n",
         By::Scan, "documents/planted.cpp:Planted::put", {}},
        {"a QSqlTableModel grid on a stored table", "documents/planted.cpp",
         "void Planted::edit(QSqlDatabase db)\n{\n    QSqlTableModel m(nullptr, db);\n    m.setTable(\"planted\");\n"
         "    m.select();\n    m.setData(m.index(0, 1), 9);\n    m.submitAll();\n}\n",
         By::Net, "", [](db::Database& d) {
             QSqlTableModel m(nullptr, d.handle());
             m.setTable(QStringLiteral("planted"));
             m.setEditStrategy(QSqlTableModel::OnManualSubmit);
             ASSERT_TRUE(m.select());
             m.setData(m.index(0, 1), 9);
             EXPECT_TRUE(m.submitAll()) << m.lastError().text().toStdString();
         }},
        {"a using declaration of a platform writer", "documents/planted.cpp",
         "using db::applySchema;\nvoid openPlanted(db::Database& d)\n{\n    applySchema(d, db::Template::Main);\n}\n",
         By::Scan, "documents/planted.cpp:openPlanted", {}},
        {"std::mem_fn of a platform writer", "documents/planted.cpp",
         "void Planted::open(db::Database& d)\n{\n    const auto keep = std::mem_fn(&db::Database::keepPrivateCopies);\n"
         "    keep(d, tables);\n}\n",
         By::Scan, "documents/planted.cpp:Planted::open", {}},
        {"a macro that builds the text", "documents/planted.cpp",
         "#define PLANTED_UPSERT(table) \"INSERT OR REPLACE INTO \" #table \" (a) VALUES (?)\"\n"
         "void Planted::put(db::Database& d)\n{\n    d.run(QStringLiteral(PLANTED_UPSERT(planted)), {3});\n}\n",
         By::Net, "", [](db::Database& d) { d.run(QStringLiteral("INSERT OR REPLACE INTO " "planted" " (b) VALUES (?)"), {3}); }},
        {"a .tpp source", "documents/planted.tpp",
         "template <class T> void addPlanted(db::Database& d, const T& a)\n{\n"
         "    d.run(QStringLiteral(\"INSERT INTO planted (a) VALUES (?)\"), {a});\n}\n",
         By::Scan, "documents/planted.tpp:addPlanted", {}},
        {"a .cc source", "documents/planted.cc",
         "void Planted::add(db::Database& d)\n{\n    d.run(QStringLiteral(\"INSERT INTO planted (a) VALUES (1)\"));\n}\n",
         By::Scan, "documents/planted.cc:Planted::add", {}},
        {"an alias of db::Transaction", "documents/planted.cpp",
         "using Tx = db::Transaction;\nvoid Planted::save(db::Database& d)\n{\n    Tx t(d);\n    t.commit();\n}\n",
         By::Scan, "documents/planted.cpp:Planted::save", {}},
        {"a Qt connection's transaction()", "documents/planted.cpp",
         "void Planted::begin()\n{\n    QSqlDatabase::database().transaction();\n}\n",
         By::Scan, "documents/planted.cpp:Planted::begin", {}},
        {"PRAGMA user_version", "documents/planted.cpp",
         "void Planted::mark(db::Database& d)\n{\n    d.run(QStringLiteral(\"PRAGMA user_version = 7\"));\n}\n",
         By::Scan, "documents/planted.cpp:Planted::mark", running("PRAGMA user_version = 7")},
        {"REPLACE INTO", "documents/planted.cpp",
         "void Planted::put(db::Database& d)\n{\n    d.run(QStringLiteral(\"REPLACE INTO planted (a) VALUES (?)\"), {5});\n}\n",
         By::Scan, "documents/planted.cpp:Planted::put", [](db::Database& d) { d.run(QStringLiteral("REPLACE INTO planted (a) VALUES (?)"), {5}); }},
        {"a statement split over two adjacent literals in the middle of a call", "documents/planted.cpp",
         "void Planted::set(db::Database& d)\n{\n    d.run(QStringLiteral(\"UPD\" \"ATE planted SET b = ? WHERE a = ?\"), {b, a});\n}\n",
         By::Scan, "documents/planted.cpp:Planted::set", running("UPDATE planted SET b = 1 WHERE a = 5")},
        {"a lambda handed a Transaction& (none begun)", "documents/planted.cpp",
         "void Planted::within(const std::function<void(db::Transaction&)>& f)\n{\n"
         "    const auto done = [](db::Transaction& t) { t.commit(); };\n    f = done;\n}\n",
         By::Neither, "", {}},
        {"two writers returning std::function", "documents/planted.cpp",
         "std::function<void()> Planted::clearer(db::Database& d)\n{\n"
         "    return [&d] { d.run(QStringLiteral(\"DELETE FROM planted\")); };\n}\n"
         "std::function<void()> Planted::filler(db::Database& d)\n{\n"
         "    return [&d] { d.run(QStringLiteral(\"INSERT INTO planted (a) VALUES (1)\")); };\n}\n",
         By::Scan, "documents/planted.cpp:Planted::clearer documents/planted.cpp:Planted::filler", {}},
    };
    int byNet = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        QTemporaryDir root;
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("documents")));
        QFile f(root.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.source);
        f.close();
        const std::vector<Found> defs = definitions(root.path(), {QStringLiteral("documents")});
        const QStringList scanned = unnamed(writingPlaces(defs));
        const QStringList expected =
            c.by == By::Scan ? QString::fromLatin1(c.place).split(u' ', Qt::SkipEmptyParts) : QStringList{};
        EXPECT_EQ(scanned, expected) << "what the scan finds";
        if (!c.run) continue;
        QStringList unplaced;
        {
            db::Database d(root.filePath(QStringLiteral("planted.db")));
            d.run(QStringLiteral("CREATE TABLE planted (a INTEGER PRIMARY KEY, b)"));
            d.run(QStringLiteral("INSERT INTO planted (a, b) VALUES (1, 0), (2, 0)"));
            const std::vector<RunForm> forms = runForms(defs);
            for (const QString& sql : writesRun([&] { c.run(d); }))
                if (placeRun(sql, forms).isEmpty()) unplaced << sql;
        }
        if (c.by == By::Net) {
            EXPECT_FALSE(unplaced.isEmpty()) << "the net saw nothing of it";
            ++byNet;
        } else {
            EXPECT_EQ(unplaced, QStringList{}) << "what it ran is its place's statement";
        }
    }
    EXPECT_EQ(byNet, 7);
}
