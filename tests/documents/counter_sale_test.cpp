// The counter-sales member's own: its numbers, the import at the list
// price, corrections, the pending quantity, the query frame and the print,
// through the document service on the account set. What it shares with
// the distributor sale, posting and reversal among it, is party_sale_test.cpp.
#include "documents/counter_sale.h"
#include "documents/document_service.h"
#include "documents/import_service.h"
#include "documents/sql_frm.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <QFile>

using namespace documents;

namespace {

const QString kCounter = QStringLiteral("12|一号柜");
const QString kOverStock = QStringLiteral("出货数量大于库存数，不能出货！");

class CounterSaleTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("S1", "外套", "100.00", "40.00");
        fx.addArticle("S2", "长裤", "80.00", "30.00");
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (12, '一号柜'), (13, '二号柜')");
        setCounterStock(10);
        // The next sales head is no1 12, "ZGXS00012".
        fx.main().exec("INSERT INTO zhuangui_head_sale (no1) VALUES (11)");
        fx.main().exec("DELETE FROM zhuangui_head_sale");
    }
    // Counter 12 holds qty of S1, valued at its list price.
    void setCounterStock(double qty)
    {
        fx.main().exec("DELETE FROM zhuangui_kc_body");
        fx.main().exec("DELETE FROM zhuangui_amount");
        fx.main().exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, x_price, discount, amount1, summoneny) "
                       "VALUES ('0', 'S1', '12', 100, 100, 1, ?, ?)",
                       {qty, 100 * qty});
        fx.main().exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES ('S1', '12', ?, 0)",
                       {qty});
    }
    qint64 sale(const QString& counter = kCounter)
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, counter);
        return no1;
    }
    // Counter 12's stock row of S1 and its counters.
    QVariantList books()
    {
        return fx.row("SELECT k.amount1, k.summoneny, a.amountkc, a.amount1 FROM zhuangui_kc_body k, zhuangui_amount a "
                   "WHERE k.barcode = 'S1' AND k.idname = '12' AND a.barcode = 'S1' AND a.idname = '12'");
    }

    DocumentService svc{fx.main(), fx.product(), counterSaleKind()};
};

TEST_F(CounterSaleTest, TablesAndNumbers)
{
    EXPECT_TRUE(fx.main().tableExists("discounttable"));
    EXPECT_EQ(DocumentService::documentNumber("ZGXS", 1), "ZGXS00001");
    EXPECT_EQ(DocumentService::documentNumber("ZGXS", 123456), "ZGXS123456");
    EXPECT_EQ(svc.head(sale())->table1, "ZGXS00012");
}

TEST_F(CounterSaleTest, ImportedPiecesAreSoldAtTheListPriceOnTheHeadsCounter)
{
    const QString path = fx.programFolder() + "/scan.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a,S1\r\n\r\n");
    f.close();
    const ImportKind* kind = findImportKind("zhuanguiout");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->tempTable, "zhuangui_padian");
    EXPECT_EQ(kind->callback, "Command1_Click");
    ImportService import(fx.main(), fx.product());

    // A new line: list price charged, rate 1; pending on the head's counter.
    const qint64 fresh = sale();
    ASSERT_EQ(import.run(*kind, path, fresh).status, ImportResult::Status::Completed);
    EXPECT_EQ(fx.row("SELECT idname, price, x_price, discount, amount1, summoneny FROM zhuangui_body_sale WHERE no1 = ?",
                  {fresh}),
              (QVariantList{"12", 100.0, 100.0, 1.0, 2.0, 200.0}));
    EXPECT_EQ(books(), (QVariantList{10.0, 1000.0, 10.0, 2.0}));

    // Into a line typed at 80: the two pieces add 2 x 100, and the charged
    // price and rate are those of the merged money, as a typed merge gives.
    const qint64 typed = sale();
    svc.writeLine(typed, {kCounter, "S1", "80", "2"});
    ASSERT_EQ(import.run(*kind, path, typed).status, ImportResult::Status::Completed);
    EXPECT_EQ(fx.row("SELECT price, x_price, discount, amount1, summoneny FROM zhuangui_body_sale WHERE no1 = ?", {typed}),
              (QVariantList{100.0, 90.0, 0.9, 4.0, 360.0}));
    EXPECT_EQ(books(), (QVariantList{10.0, 1000.0, 10.0, 6.0}));
}

TEST_F(CounterSaleTest, CorrectionRewritesTheChargedPriceAndMovesPendingByTheDifference)
{
    setCounterStock(6);
    svc.writeLine(sale(), {kCounter, "S1", "100", "2"});
    const qint64 doc = sale();
    const qint64 line = svc.writeLine(doc, {kCounter, "S1", "90", "3"});
    // The loaded line shows its charged price.
    EXPECT_EQ(svc.storedLine(line)->price, "90");
    EXPECT_TRUE(svc.checkEntry({kCounter, "S1", "60", "4"}, doc, line).pass);
    EXPECT_EQ(svc.checkEntry({kCounter, "S1", "60", "5"}, doc, line).text, kOverStock);
    svc.overwriteLine(line, {kCounter, "S1", "60", "4", "0.6"});
    EXPECT_EQ(fx.row("SELECT amount1, x_price, price, discount, summoneny FROM zhuangui_body_sale WHERE rowid = ?",
                  {line}),
              (QVariantList{4.0, 60.0, 100.0, 0.6, 240.0}));
    EXPECT_EQ(books(), (QVariantList{6.0, 600.0, 6.0, 6.0})) << "pending 2 + 3, then +1";
}

TEST_F(CounterSaleTest, PendingQuantityFollowsTheLinesOnce)
{
    fx.main().exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES ('S1', '13', 0, 0)");
    const auto pending = [this](const char* counter) {
        return fx.main().value("SELECT amount1 FROM zhuangui_amount WHERE barcode = 'S1' AND idname = ?", {counter})
            .toDouble();
    };
    // A new counter takes over the lines and their pending quantities.
    const qint64 doc = sale();
    const qint64 line = svc.writeLine(doc, {kCounter, "S1", "100", "3"});
    ASSERT_TRUE(svc.setParty(doc, "13|二号柜"));
    EXPECT_EQ(pending("12"), 0);
    EXPECT_EQ(pending("13"), 3);
    EXPECT_EQ(fx.main().value("SELECT idname FROM zhuangui_body_sale WHERE rowid = ?", {line}).toString(), "13");
    // A shown name without an id changes nothing.
    EXPECT_FALSE(svc.setParty(doc, "一号柜"));
    EXPECT_EQ(pending("13"), 3);

    // Deleting a line, or the document (delete and cancel alike), gives each quantity back once.
    svc.setParty(doc, kCounter);
    svc.writeLine(doc, {kCounter, "S1", "100", "2"});
    EXPECT_EQ(pending("12"), 5);
    svc.deleteLine(line);
    EXPECT_EQ(pending("12"), 0);
    svc.writeLine(doc, {kCounter, "S1", "100", "4"});
    svc.deleteDocument(doc);
    EXPECT_EQ(pending("12"), 0);
    EXPECT_EQ(pending("13"), 0);
}

// The head list's query frame over the sales: number, counter by part of
// its name, one exact date, and posted (with 冲) or not; no choice gives both.
TEST_F(CounterSaleTest, QueryFrameNarrowsTheSalesHeads)
{
    fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (14, '二号店')");
    const struct {
        const char* number;
        const char* date;
        const char* counter;
        QVariant flag;
    } heads[] = {{"ZGXS00001", "2026-03-01", "12", QVariant()},
                 {"ZGXS00002", "2026-03-05", "13", QStringLiteral("是")},
                 {"ZGXS00002_1", "2026-03-05", "13", QStringLiteral("冲")},
                 {"ZGXS00004", "2026-03-05", "14", QVariant()}};
    for (const auto& h : heads)
        fx.main().run("INSERT INTO zhuangui_head_sale (table1, date, id, flag) VALUES (?, ?, ?, ?)",
                      {h.number, h.date, h.counter, h.flag});
    const struct {
        const char* what;
        HeadCriteria c;
        QStringList numbers;
    } cases[] = {
        {"blank: unposted of every counter", {}, {"ZGXS00001", "ZGXS00004"}},
        {"posted takes 冲 too", {.posted = true}, {"ZGXS00002", "ZGXS00002_1"}},
        {"number", {.number = "ZGXS00004"}, {"ZGXS00004"}},
        {"date is exact", {.date = "2026-03-05"}, {"ZGXS00004"}},
        {"date is text", {.date = "2026-3-5"}, {}},
        {"counter in one name", {.party = "一号", .posted = false}, {"ZGXS00001"}},
        {"counter in two names: dropped", {.party = "二号", .posted = true}, {"ZGXS00002", "ZGXS00002_1"}},
        {"counter in no name", {.party = "三号"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList got;
        for (const Head& h : vFilterHeads(fx.main(), counterSaleKind(), c.c)) got << h.table1;
        EXPECT_EQ(got, c.numbers);
    }
}

// The print: the counter's name, number, date and the shown totals, no
// company header; the lines at their list price with the charged amount.
TEST_F(CounterSaleTest, PrintCarriesTheCounterAndTheListPrices)
{
    const qint64 doc = sale();
    svc.writeLine(doc, {kCounter, "S1", "80", "2"});
    svc.fillPrintTables(doc, svc.totals(doc), {"本公司", "010-1", "010-2", "城南路1号"});
    EXPECT_EQ(fx.main().rows("SELECT table1, Company_in, Fax_in, Num, Moneny, "
                             "Company_out IS NULL AND Tel_in IS NULL AND Address_out IS NULL FROM report_head"),
              (std::vector<QVariantList>{{"ZGXS00012", "一号柜", "2026-03-01", "2", "￥160.00", 1}}));
    EXPECT_EQ(fx.main().rows("SELECT barcode, m_huohao, price, amount1, summoneny FROM report_body"),
              (std::vector<QVariantList>{{"S1", "外套", 100.0, 2.0, 160.0}}));
    // A document without lines prints its header alone.
    const qint64 empty = sale();
    svc.fillPrintTables(empty, svc.totals(empty), {});
    EXPECT_EQ(fx.main().value("SELECT table1 || '/' || Num FROM report_head").toString(), "ZGXS00013/0");
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM report_body").toInt(), 0);
}

} // namespace
