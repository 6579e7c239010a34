// Every place of the product that writes a database (a transaction begun,
// or a statement that inserts, updates, deletes or makes a table), outside
// platform/, is named here: by the rows of the interleaving table that run
// it against another program, or by the reason another program cannot
// overtake it. A write in neither fails the test, and so does a name here
// that no longer writes or a row that is not in the table: the table cannot
// fall behind the code.
#include "tests/interleave/operations.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace interleave;

namespace {

// Reasons a write is no row of its own.
const char* const kInsideCaller = "runs only inside the transaction of the rows that name its caller";
const char* const kScratch = "writes only a work table of this program's own (a TEMP copy or a TEMP table)";
const char* const kSetChangeRepair =
    "finishes or undoes what a killed set change left, once nobody holds the folder (the set-change kill tests)";
const char* const kServerJournal = "the POS server's journal bookkeeping, one row per journal, in the writer's transaction";
const char* const kSnapshot = "a Read transaction that writes nothing: what one click shows read from one commit";
const char* const kAlarmHistory =
    "the stock alarm control appends its history row by row; an append reads nothing it could have been overtaken on";

struct Place {
    const char* place; // file:function
    QStringList rows;  // the table's rows that run it
    const char* reason = nullptr;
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
        {"controls/stockalarm/history.cpp:CRudivuzudStat::AppendStat", {}, kAlarmHistory},
        {"documents/combined_query.cpp:CombinedQueryService::run", {"combined-query"}},
        {"documents/counter_transfer_reference.cpp:ReferenceTable::build", {}, kScratch},
        {"documents/counter_transfer_reference.cpp:ReferenceTable::clear", {}, kScratch},
        {"documents/document_posting.cpp:DocumentService::fillReversalScratch", {}, kInsideCaller},
        {"documents/document_posting.cpp:DocumentService::negateReversalScratch", {}, kInsideCaller},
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
        {"documents/import_service.cpp:ImportService::writePartyOpening", {}, kInsideCaller},
        {"documents/line_runner.cpp:LineRunner::clearWorkTable", {}, kScratch},
        {"documents/line_runner.cpp:LineRunner::run", {"line-query", "ranking"}},
        {"documents/line_runner.cpp:LineRunner::selection", {}, kScratch},
        {"documents/line_runner.cpp:makeHeadStampTable", {}, kScratch},
        {"documents/line_writer.cpp:LineWriter::statement", {}, kInsideCaller},
        {"documents/stock_book.cpp:StockBook::changeCounters", {}, kInsideCaller},
        {"documents/stock_book.cpp:StockBook::recordAverageCost", {}, kInsideCaller},
        {"documents/stock_counters.cpp:StockBook::bookCounterLeg", {}, kInsideCaller},
        {"documents/stock_counters.cpp:StockBook::bookCounters", {}, kInsideCaller},
        {"documents/stock_groups.cpp:StockBook::bookTurn", {}, kInsideCaller},
        {"documents/stock_groups.cpp:StockBook::bookTurns", {}, kInsideCaller},
        {"documents/stock_groups.cpp:StockBook::costMadeRows", {}, kInsideCaller},
        {"documents/stock_groups.cpp:StockBook::foldRepeatedCosts", {}, kInsideCaller},
        {"documents/stock_groups.cpp:StockBook::foldStock", {}, kInsideCaller},
        {"documents/stock_groups.cpp:StockBook::recordAverageCosts", {}, kInsideCaller},
        {"documents/stock_lines.cpp:StockBook::loadLines", {}, kInsideCaller},
        {"documents/stock_lines.cpp:StockBook::lookUpStockRows", {}, kInsideCaller},
        {"documents/stock_lines.cpp:StockBook::markRepeatedKeys", {}, kInsideCaller},
        {"documents/stock_lines.cpp:StockBook::markTurns", {}, kInsideCaller},
        {"documents/stock_lines.cpp:StockBook::setTurn", {}, kInsideCaller},
        {"documents/stock_rows.cpp:StockBook::insertMadeRows", {}, kInsideCaller},
        {"documents/stock_rows.cpp:StockBook::moveInStaged", {}, kInsideCaller},
        {"finance/profit_service.cpp:ProfitService::run", {"profit-run"}},
        {"finance/profit_service.cpp:kInsertRow", {"profit-run"}},
        {"finance/settlement_service.cpp:SettlementService::SettlementService", {}, kInsideCaller},
        {"finance/settlement_service.cpp:SettlementService::addPayment", {"payment-save"}},
        {"finance/settlement_service.cpp:SettlementService::choose", {}, kSnapshot},
        {"finance/settlement_service.cpp:SettlementService::changePayment", {"payment-change"}},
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
        {"pos_transfer/journal.cpp:prepare", {}, kServerJournal},
        {"pos_transfer/senddata.cpp:approvePriceRecords", {}, kInsideCaller},
        {"pos_transfer/senddata.cpp:priceRecords", {"price-records-send"}},
        {"pos_transfer/journal.cpp:save", {}, kServerJournal},
        {"pos_transfer/recordwriter.cpp:RecordWriter::addTransmitRow", {"tillvex-sales"}},
        {"pos_transfer/recordwriter.cpp:RecordWriter::write", {"tillvex-sales"}},
        {"pos_transfer/recordwriter.cpp:RecordWriter::writeNewVipCard", {"tillvex-sales"}},
        {"pos_transfer/recordwriter.cpp:RecordWriter::writeSaleLine", {"tillvex-sales"}},
        {"pos_transfer/recordwriter.cpp:RecordWriter::writeVipSale", {"tillvex-sales"}},
        {"pos_transfer/workers.cpp:RebroadcastThread::rebroadcastQueuedRecord", {"tillvex-sales"}},
        {"pos_transfer/workers.cpp:WriterThread::replayBacklog", {"tillvex-sales"}},
        {"pos_transfer/workers.cpp:WriterThread::storeOnce", {"tillvex-sales"}},
        {"queries/line_query.cpp:LineQueryRunner::run", {"line-query"}},
        {"queries/ranking.cpp:runRanking", {"ranking"}},
        {"queries/trend_run.cpp:TrendRunner::clear", {}, kScratch},
        {"queries/trend_run.cpp:TrendRunner::run", {}, kScratch},
        {"settings/barcode_structure.cpp:saveBarcodeStructure", {"barcode-structure-save"}},
        {"settings/code_table_editor.cpp:CodeTableEditor::saveEditedRow", {"code-table-edit"}},
        {"settings/code_table_editor.cpp:CodeTableEditor::saveNewRow", {"code-table-add"}},
        {"settings/code_table_editor.cpp:CodeTableEditor::vDeleteCodeRow", {"code-table-delete"}},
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
        {"stock/stock_window_run.cpp:StockRun::run", {"stock-run"}},
        {"stock/stock_window_taking.cpp:Stocktaking::bookSteps", {"stocktaking", "refresh"}},
        {"stock/stock_window_taking.cpp:Stocktaking::refresh", {"stocktaking", "refresh"}},
        {"stock/stock_window_taking.cpp:Stocktaking::start", {"stocktaking"}},
    };
    return all;
}

// A transaction begun, or a statement that writes (in a string literal).
const QRegularExpression& writeMark()
{
    static const QRegularExpression re(
        QStringLiteral(R"(db::Transaction\s+\w+\s*[({]|"\s*(INSERT\s+(OR\s+\w+\s+)?INTO|UPDATE\s+[%\w"]|DELETE\s+FROM|)"
                       R"(REPLACE\s+INTO|CREATE\s+(TEMP\s+)?(TABLE|INDEX)|DROP\s+TABLE|ALTER\s+TABLE))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The function a line at the left margin begins (the project's style puts
// each definition there): its qualified name; or the name of a constant
// defined there (a statement's text kept for the functions below it).
QString definedFunction(const QString& line)
{
    static const QRegularExpression constant(QStringLiteral(R"(^(?:static\s+|inline\s+)*const\s[\w:*\s]*?\b(k\w+)\s*=)"));
    if (const auto m = constant.match(line); m.hasMatch()) return m.captured(1);
    static const QRegularExpression def(QStringLiteral(R"(^(?:[\w:<>,*&]+\s+)*[*&]?((?:\w+::)*~?\w+)\()"));
    static const QRegularExpression notDefinition(
        QStringLiteral(R"(^(namespace|using|struct|class|enum|template|return|static_assert|if|for|while|switch)\b)"));
    if (line.isEmpty() || !line.at(0).isLetter() || notDefinition.match(line).hasMatch()) return {};
    const auto m = def.match(line);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Every file:function of the product that writes.
std::set<QString> writingPlaces()
{
    static const QStringList outside{"build", "tests", "bench", "testkit", "platform", "cmake", "data", "scripts", "docs"};
    const QString root = QStringLiteral(TOVALIN_SOURCE_DIR);
    std::set<QString> found;
    QDirIterator it(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next().mid(root.size() + 1);
        if (outside.contains(path.section(u'/', 0, 0)) || path.startsWith(u'.')) continue;
        QFile f(it.filePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        QTextStream in(&f);
        QString function;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (const QString d = definedFunction(line); !d.isEmpty()) function = d;
            if (writeMark().match(line).hasMatch()) found.insert(path + u':' + function);
        }
    }
    return found;
}

} // namespace

TEST(WritePlaces, EveryWriteOfTheProductIsARowOfTheInterleavingTableOrHasAReason)
{
    std::map<QString, const Place*> named;
    for (const Place& p : places()) {
        named[QString::fromLatin1(p.place)] = &p;
        EXPECT_TRUE(p.rows.isEmpty() != (p.reason == nullptr)) << p.place << ": rows or a reason, one of them";
        for (const QString& row : p.rows) EXPECT_TRUE(findOperation(row)) << p.place << ": no row " << row.toStdString();
    }
    const std::set<QString> found = writingPlaces();
    ASSERT_GT(found.size(), 100u) << "the sources were not found under " << TOVALIN_SOURCE_DIR;
    for (const QString& place : found)
        EXPECT_TRUE(named.count(place)) << place.toStdString()
                                        << " writes, but no row of the interleaving table runs it and no reason is given here";
    for (const auto& [place, p] : named)
        EXPECT_TRUE(found.count(place)) << place.toStdString() << " is named here but writes no longer";
}
