// The delivery member: entry against company stock with pending
// quantities, posting into the counter's stock, reversal back into the
// company's, and the print's scratch rows.
#include "documents/delivery.h"
#include "documents/document_service.h"
#include "documents/sql_frm.h"
#include "documents/txtform_commands.h"
#include "platform/db/database.h"
#include "shell/module1.h"
#include "testkit/fixture.h"

#include <QFile>
#include <QStringEncoder>
#include <functional>

using namespace documents;

namespace {

const QDate kToday(2026, 5, 20);
const QString kCounter = QStringLiteral("12|一号柜");

class DeliveryTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("D1", "外套", "20.00", "8.00");
        fx.addArticle("D2", "长裤", "0", "5.00");
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (12, '一号柜'), (13, '二号柜')");
        setCompanyStock("D1", 10, 8);
        // The next delivery head is no1 12, "ZGJH00012".
        fx.main().exec("INSERT INTO zhuangui_head (no1) VALUES (11)");
        fx.main().exec("DELETE FROM zhuangui_head");
    }
    void setCompanyStock(const char* barcode, double qty, double price)
    {
        fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', ?, ?, ?, ?)",
                       {barcode, price, qty, price * qty});
        fx.main().exec("INSERT INTO company_amount (barcode, idname, amountkc, amount1) VALUES (?, '', ?, 0)",
                       {barcode, qty});
    }
    qint64 delivery(const QString& counter = kCounter)
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, counter);
        return no1;
    }
    double pending(const char* b = "D1")
    {
        return fx.main().value("SELECT amount1 FROM company_amount WHERE barcode = ?", {b}).toDouble();
    }
    QVariantList row(const QString& sql, const QVariantList& args = {})
    {
        const auto r = fx.main().first(sql, args);
        QVariantList out;
        if (r)
            for (int i = 0; i < r->count(); ++i) out << r->value(i);
        return out;
    }

    DocumentService svc{fx.main(), fx.product(), deliveryKind()};
};

// A counter's unposted quantity of a barcode counts its own lines only.
TEST_F(DeliveryTest, UnpostedQuantityIsTheCountersOwn)
{
    svc.writeLine(delivery(), {kCounter, "D1", "20", "6"});
    EXPECT_DOUBLE_EQ(vGetUnpostedQuantity(fx.main(), "D1", "12"), 6);
    EXPECT_DOUBLE_EQ(vGetUnpostedQuantity(fx.main(), "D1", "13"), 0);
}

TEST_F(DeliveryTest, RepeatedBarcodeMergesAtTheAveragePriceAndItsDiscount)
{
    const qint64 doc = delivery();
    svc.writeLine(doc, {kCounter, "D1", "10.00", "2", "0.50"});
    const qint64 line = svc.writeLine(doc, {kCounter, "D1", "20.00", "3", "1"});
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM zhuangui_body").toInt(), 1);
    EXPECT_EQ(row("SELECT amount1, summoneny, price, discount, idname, m_huohao FROM zhuangui_body WHERE rowid = ?",
                  {line}),
              (QVariantList{5.0, 80.0, 16.0, 0.8, "12", "外套"}));
    EXPECT_DOUBLE_EQ(pending(), 5);

    // An article listed at 0 gets the rate 0, not a division by zero.
    setCompanyStock("D2", 5, 5);
    const qint64 zero = svc.writeLine(doc, {kCounter, "D2", "7", "1"});
    EXPECT_DOUBLE_EQ(fx.main().value("SELECT discount FROM zhuangui_body WHERE rowid = ?", {zero}).toDouble(), 0);
}

TEST_F(DeliveryTest, CorrectionMovesThePendingQuantityByTheDifference)
{
    const qint64 doc = delivery();
    const qint64 line = svc.writeLine(doc, {kCounter, "D1", "20", "5"});
    EXPECT_DOUBLE_EQ(pending(), 5);
    // Stock 10, unposted 5 (this very line): 9 passes, 11 does not.
    EXPECT_TRUE(svc.checkEntry({kCounter, "D1", "20", "9"}, doc, line).pass);
    EXPECT_EQ(svc.checkEntry({kCounter, "D1", "20", "11"}, doc, line).text, "公司库存不足！");
    svc.overwriteLine(line, {kCounter, "D1", "18", "9", "0.90"});
    EXPECT_DOUBLE_EQ(pending(), 9);
    EXPECT_EQ(row("SELECT amount1, price, discount, summoneny FROM zhuangui_body WHERE rowid = ?", {line}),
              (QVariantList{9.0, 18.0, 0.9, 162.0}));

    // The pending question counts the difference as well.
    fx.main().exec("UPDATE company_amount SET amount1 = 9.5 WHERE barcode = 'D1'");
    EXPECT_TRUE(svc.entryQuestion({kCounter, "D1", "20", "9"}, doc, line).isEmpty());
    EXPECT_FALSE(svc.entryQuestion({kCounter, "D1", "20", "10"}, doc, line).isEmpty());
}

TEST_F(DeliveryTest, RemovingLinesGivesThePendingQuantityBackOnce)
{
    struct Case {
        const char* name;
        std::function<void(DocumentService&, qint64, qint64)> remove;
        double left;
    } cases[] = {
        {"cancel or delete document", [](DocumentService& s, qint64 doc, qint64) { s.deleteDocument(doc); }, 0},
        {"delete line", [](DocumentService& s, qint64, qint64 line) { s.deleteLine(line); }, 2},
    };
    for (const auto& c : cases) {
        fx.main().exec("DELETE FROM zhuangui_body");
        fx.main().exec("UPDATE company_amount SET amount1 = 0");
        const qint64 doc = delivery();
        const qint64 line = svc.writeLine(doc, {kCounter, "D1", "20", "3"});
        setCompanyStock("D2", 5, 5);
        svc.writeLine(doc, {kCounter, "D2", "7", "2"});
        c.remove(svc, doc, line);
        EXPECT_DOUBLE_EQ(pending("D1"), 0) << c.name;
        EXPECT_DOUBLE_EQ(fx.main().value("SELECT SUM(amount1) FROM company_amount WHERE barcode = 'D2'").toDouble(),
                         c.left)
            << c.name;
        fx.main().exec("DELETE FROM company_kc_body WHERE barcode = 'D2'");
        fx.main().exec("DELETE FROM company_amount WHERE barcode = 'D2'");
    }
}

TEST_F(DeliveryTest, PostingMovesStockFromTheCompanyToTheCounter)
{
    const qint64 doc = delivery();
    ASSERT_EQ(svc.head(doc)->table1, "ZGJH00012");
    svc.writeLine(doc, {kCounter, "D1", "10.00", "3"});
    ASSERT_TRUE(svc.guardPostDocument(svc.head(doc), 1).pass);
    svc.vPostDocument(doc, kToday);

    EXPECT_EQ(svc.head(doc)->flag, "是");
    // The counter's new stock row is a copy of the line.
    EXPECT_EQ(row("SELECT no1, idname, price, discount, amount1, summoneny, m_huohao FROM zhuangui_kc_body "
                  "WHERE barcode = 'D1'"),
              (QVariantList{QString::number(doc), "12", 10.0, 0.5, 3.0, 30.0, "外套"}));
    EXPECT_EQ(row("SELECT amount1, summoneny FROM company_kc_body WHERE barcode = 'D1'"), (QVariantList{7.0, 56.0}));
    EXPECT_EQ(row("SELECT idname, amountkc, amount1 FROM zhuangui_amount WHERE barcode = 'D1'"),
              (QVariantList{"12", 3.0, 0.0}));
    EXPECT_EQ(row("SELECT amountkc, amount1 FROM company_amount WHERE barcode = 'D1'"), (QVariantList{7.0, 0.0}));
    EXPECT_EQ(row("SELECT no1, amount1, summoneny FROM zhuangui_body_kc"),
              (QVariantList{QString::number(doc), 3.0, 30.0}));
    EXPECT_DOUBLE_EQ(vGetUnpostedQuantity(fx.main(), "D1", "12"), 0);

    // A second delivery of the barcode adds to the row, valued at its price.
    const qint64 next = delivery();
    svc.writeLine(next, {kCounter, "D1", "12.00", "2"});
    svc.vPostDocument(next, kToday);
    EXPECT_EQ(row("SELECT amount1, summoneny FROM zhuangui_kc_body WHERE barcode = 'D1'"), (QVariantList{5.0, 60.0}));

    const Guard again = svc.guardPostDocument(svc.head(doc), 1);
    EXPECT_EQ(again.text, "此单据号已经记帐过");
    EXPECT_THROW(svc.vPostDocument(doc, kToday), db::DbError);
}

TEST_F(DeliveryTest, MissingCompanyStockRowIsValuedAtTheLatestCost)
{
    struct Case {
        const char* name;
        const char* costHistory; // "" = none
        const char* costprice;
        double price;
    } cases[] = {{"price history", "6.5", "5.00", 6.5},
                 {"article cost", "", "5.00", 5},
                 {"nothing", "", "", 0},
                 // A cost price that is more than digits is read as numVal reads it.
                 {"article cost with blanks", "", " 1 2.5 ", 12.5},
                 {"article cost with a d exponent", "", "5d1", 50},
                 {"article cost followed by text", "", "7.25kg", 7.25},
                 {"article cost with two points", "", "3.5.1", 3.5}};
    for (const auto& c : cases) {
        fx.main().exec("DELETE FROM company_kc_body");
        fx.main().exec("DELETE FROM price_table");
        fx.product().exec("UPDATE bar SET costprice = ? WHERE Barcode = 'D1'",
                          {*c.costprice ? QVariant(c.costprice) : QVariant()});
        if (*c.costHistory)
            fx.main().exec("INSERT INTO price_table (barcode, price, amount1, date) VALUES ('D1', ?, 1, '2026-01-01')",
                           {c.costHistory});
        const qint64 doc = delivery();
        fx.main().exec("INSERT INTO zhuangui_body (no1, barcode, idname, price, amount1, summoneny) "
                       "VALUES (?, 'D1', '12', 10, 2, 20)",
                       {QString::number(doc)});
        // The article's cost is read with the product file's cache kept
        // small; the connection keeps its own cache size after.
        const QVariant cache = fx.product().value("PRAGMA cache_size");
        svc.vPostDocument(doc, kToday);
        EXPECT_EQ(row("SELECT price, amount1, summoneny FROM company_kc_body WHERE barcode = 'D1'"),
                  (QVariantList{c.price, -2.0, -2 * c.price}))
            << c.name;
        EXPECT_EQ(fx.product().value("PRAGMA cache_size"), cache) << c.name;
    }
}

TEST_F(DeliveryTest, PostingRefusesADocumentWithoutACounter)
{
    const qint64 bare = svc.vNewDocument(QDate(2026, 3, 1));
    fx.main().exec("INSERT INTO zhuangui_body (no1, barcode, price, amount1, summoneny) VALUES (?, 'D1', 10, 1, 10)",
                   {QString::number(bare)});
    EXPECT_EQ(svc.guardPostDocument(svc.head(bare), 1).text, "请选择专柜！");
    EXPECT_THROW(svc.vPostDocument(bare, kToday), db::DbError);
    EXPECT_TRUE(svc.head(bare)->flag.isEmpty());
}

TEST_F(DeliveryTest, ReversalBooksTheGoodsBackAndReissuesACopy)
{
    const qint64 doc = delivery();
    svc.writeLine(doc, {kCounter, "D1", "10.00", "3"});
    svc.vPostDocument(doc, kToday);

    const ReversalResult r = svc.vReverseDocument(doc, kToday);
    const Head rev = *svc.head(r.reversalNo1);
    const Head copy = *svc.head(r.copyNo1);
    EXPECT_EQ(rev.table1, "ZGJH00012_1");
    EXPECT_EQ(rev.flag, "冲");
    EXPECT_EQ(rev.party, "12");
    EXPECT_EQ(rev.date, "2026-03-01");
    EXPECT_EQ(copy.table1, QStringLiteral("ZGJH%1").arg(r.copyNo1, 5, 10, QLatin1Char('0')));
    EXPECT_TRUE(copy.flag.isEmpty());
    EXPECT_EQ(svc.head(doc)->flag, "是");

    const auto lineOf = [&](const char* table, qint64 no1) {
        return row(QStringLiteral("SELECT amount1, summoneny, idname FROM %1 WHERE no1 = ?").arg(table),
                   {QString::number(no1)});
    };
    EXPECT_EQ(lineOf("zhuangui_body", r.reversalNo1), (QVariantList{-3.0, -30.0, "12"}));
    EXPECT_EQ(lineOf("zhuangui_body_kc", r.reversalNo1), (QVariantList{-3.0, -30.0, "12"}));
    EXPECT_EQ(lineOf("zhuangui_body", r.copyNo1), (QVariantList{3.0, 30.0, "12"}));
    EXPECT_TRUE(lineOf("zhuangui_body_kc", r.copyNo1).isEmpty());

    EXPECT_EQ(row("SELECT amount1, summoneny FROM zhuangui_kc_body WHERE barcode = 'D1'"), (QVariantList{0.0, 0.0}));
    EXPECT_EQ(row("SELECT amount1, summoneny FROM company_kc_body WHERE barcode = 'D1'"), (QVariantList{10.0, 80.0}));
    EXPECT_EQ(row("SELECT amountkc FROM zhuangui_amount WHERE barcode = 'D1'"), (QVariantList{0.0}));
    // The company's posted counter is back where it was before the posting;
    // the copy holds its three pieces as pending.
    EXPECT_EQ(row("SELECT amountkc, amount1 FROM company_amount WHERE barcode = 'D1'"), (QVariantList{10.0, 3.0}));
    EXPECT_DOUBLE_EQ(vGetUnpostedQuantity(fx.main(), "D1", "12"), 3);

    EXPECT_EQ(svc.head(svc.vReverseDocument(doc, kToday).reversalNo1)->table1, "ZGJH00012_2");
    EXPECT_EQ(DocumentService::guardReverse(rev, 1, true).text, "冲红单不能冲红！");
}

TEST_F(DeliveryTest, ReversalRecreatesAMissingCounterStockRowFromTheLine)
{
    const qint64 doc = delivery();
    svc.writeLine(doc, {kCounter, "D1", "10.00", "3"});
    svc.vPostDocument(doc, kToday);
    fx.main().exec("DELETE FROM zhuangui_kc_body");
    svc.vReverseDocument(doc, kToday);
    EXPECT_EQ(row("SELECT idname, price, discount, amount1, summoneny FROM zhuangui_kc_body"),
              (QVariantList{"12", 10.0, 0.5, -3.0, -30.0}));
}

TEST_F(DeliveryTest, PrintFillsTheScratchTablesWithTheCounterAsReceiver)
{
    const qint64 doc = delivery();
    setCompanyStock("A0", 5, 1);
    fx.addArticle("A0", "帽子", "5.00");
    svc.writeLine(doc, {kCounter, "D1", "20.00", "2"});
    svc.writeLine(doc, {kCounter, "A0", "5.00", "1"});
    const Totals t = svc.totals(doc);
    svc.fillPrintTables(doc, t, {"本公司", "010-1", "010-2", "城南路1号"});
    EXPECT_EQ(fx.main().rows("SELECT table1, Company_out, Tel_out, Fax_out, Address_out, Company_in, Num, Moneny "
                             "FROM report_head"),
              (std::vector<QVariantList>{{"ZGJH00012", "本公司", "010-1", "2026-03-01", "城南路1号", "一号柜", "3",
                                          "￥45.00"}}));
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM report_head WHERE Fax_in IS NULL AND Tel_in IS NULL").toInt(), 1);
    EXPECT_EQ(fx.main().rows("SELECT barcode, amount1 FROM report_body"),
              (std::vector<QVariantList>{{"A0", 1.0}, {"D1", 2.0}}));
}

TEST_F(DeliveryTest, ImportedLinesCarryTheCounterAndHoldCompanyStock)
{
    const qint64 doc = delivery();
    const QString path = fx.programFolder() + "/scan.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringEncoder("GB18030").encode(QStringLiteral("柜,D1\r\n\r\n柜,D1\r\n")));
    f.close();
    txtform::setFileChooser([&] { return path; });
    txtform::vImportCollectorData("zhuanguiin", doc, nullptr);
    txtform::setFileChooser({});
    EXPECT_EQ(fx.messages().last(), "导入完毕！");
    EXPECT_EQ(row("SELECT idname, amount1, price, discount, summoneny FROM zhuangui_body WHERE no1 = ?",
                  {QString::number(doc)}),
              (QVariantList{"12", 3.0, 20.0, 1.0, 60.0}));
    EXPECT_DOUBLE_EQ(pending(), 3);
    // Posted, the imported line lands in the counter's own stock row.
    svc.vPostDocument(doc, kToday);
    EXPECT_EQ(row("SELECT idname, amount1 FROM zhuangui_kc_body"), (QVariantList{"12", 3.0}));
    EXPECT_DOUBLE_EQ(pending(), 0);
}

TEST_F(DeliveryTest, QueryFrameFindsHeadsByNumberCounterDateAndState)
{
    fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (14, '一号店')");
    const qint64 first = delivery();                 // counter 12, unposted
    const qint64 second = delivery("13|二号柜");      // counter 13, posted below
    fx.main().exec("UPDATE zhuangui_head SET flag = '是', buydate = '2026-04-01' WHERE no1 = ?", {second});
    const QString n1 = svc.head(first)->table1, n2 = svc.head(second)->table1;
    const struct {
        const char* what;
        HeadCriteria c;
        QStringList numbers;
    } cases[] = {
        {"blank: unposted", {}, {n1}},
        {"posted", {.posted = true}, {n2}},
        {"counter in one name", {.party = "二号柜", .posted = true}, {n2}},
        {"counter in two names: dropped", {.party = "一号"}, {n1}},
        {"counter in no name", {.party = "三号"}, {}},
        {"number", {.number = n1}, {n1}},
        {"date", {.date = "2026-04-01", .posted = true}, {n2}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const Head& h : vFilterHeads(fx.main(), deliveryKind(), c.c)) got << h.table1;
        EXPECT_EQ(got, c.numbers) << c.what;
    }
}

} // namespace
