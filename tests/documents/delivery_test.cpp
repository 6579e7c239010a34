// The delivery member's own: the counter's pending quantities through
// entry, merge, correction and removal, the refusal to post without a
// counter, the print's scratch rows, the import and the query frame. What it
// shares with the delivery to a distributor, posting and reversal among it,
// is party_delivery_test.cpp.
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
    EXPECT_EQ(fx.row("SELECT amount1, summoneny, price, discount, idname, m_huohao FROM zhuangui_body WHERE rowid = ?",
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
    EXPECT_EQ(fx.row("SELECT amount1, price, discount, summoneny FROM zhuangui_body WHERE rowid = ?", {line}),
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

TEST_F(DeliveryTest, PostingRefusesADocumentWithoutACounter)
{
    const qint64 bare = svc.vNewDocument(QDate(2026, 3, 1));
    fx.main().exec("INSERT INTO zhuangui_body (no1, barcode, price, amount1, summoneny) VALUES (?, 'D1', 10, 1, 10)",
                   {QString::number(bare)});
    EXPECT_EQ(svc.guardPostDocument(svc.head(bare), 1).text, "请选择专柜！");
    EXPECT_THROW(svc.vPostDocument(bare, kToday), db::DbError);
    EXPECT_TRUE(svc.head(bare)->flag.isEmpty());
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
    EXPECT_EQ(fx.row("SELECT idname, amount1, price, discount, summoneny FROM zhuangui_body WHERE no1 = ?",
                  {QString::number(doc)}),
              (QVariantList{"12", 3.0, 20.0, 1.0, 60.0}));
    EXPECT_DOUBLE_EQ(pending(), 3);
    // Posted, the imported line lands in the counter's own stock row.
    svc.vPostDocument(doc, kToday);
    EXPECT_EQ(fx.row("SELECT idname, amount1 FROM zhuangui_kc_body"), (QVariantList{"12", 3.0}));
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
