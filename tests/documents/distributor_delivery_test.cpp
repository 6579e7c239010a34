// The delivery to a distributor's own: its numbers, the pending quantity
// through correction, merge and cancel, imported and typed lines posting
// once, the search frame's head filter and the print. What it shares with
// the delivery to a counter, posting and reversal among it, is
// party_delivery_test.cpp.
#include "documents/delivery.h"
#include "documents/document_service.h"
#include "documents/sql_frm.h"
#include "documents/txtform_commands.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <QFile>
#include <QStringEncoder>

using namespace documents;

namespace {

const QDate kToday(2026, 5, 20);
const QString kSaler = QStringLiteral("7|甲经销商");

class DistributorDeliveryTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("D1", "外套", "100.00", "55.00");
        fx.addArticle("D2", "长裤", "120.00", "");
        fx.main().exec("INSERT INTO saler_base (saler_id, name) VALUES (7, '甲经销商'), (8, '乙经销商')");
        setCompanyStock("D1", 10, 50);
        // The next head is no1 12, "JXSJH00012".
        fx.main().exec("INSERT INTO saler_head (no1) VALUES (11)");
        fx.main().exec("DELETE FROM saler_head");
    }
    void setCompanyStock(const char* barcode, double qty, double price)
    {
        fx.main().exec("DELETE FROM company_kc_body WHERE barcode = ?", {barcode});
        fx.main().exec("DELETE FROM company_amount WHERE barcode = ?", {barcode});
        fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', ?, ?, ?, ?)",
                       {barcode, price, qty, price * qty});
        fx.main().exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES (?, ?, 0)", {barcode, qty});
    }
    qint64 delivery(const QString& saler = kSaler)
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, saler);
        return no1;
    }
    double pending(const char* b = "D1")
    {
        return fx.main().value("SELECT amount1 FROM company_amount WHERE barcode = ?", {b}).toDouble();
    }

    DocumentService svc{fx.main(), fx.product(), distributorDeliveryKind()};
};

TEST_F(DistributorDeliveryTest, TablesAndNumbers)
{
    for (const char* c : {"flag2", "mark1"}) EXPECT_TRUE(fx.main().columns("saler_head").contains(c)) << c;

    const struct {
        qint64 no1;
        const char* number;
    } numbers[] = {{7, "JXSJH00007"}, {123456, "JXSJH123456"}};
    for (const auto& n : numbers)
        EXPECT_EQ(DocumentService::documentNumber(distributorDeliveryKind().prefix, n.no1), n.number);
    EXPECT_EQ(svc.head(delivery())->table1, "JXSJH00012");
}

TEST_F(DistributorDeliveryTest, CorrectingALoadedLineMovesThePendingQuantityByTheDifference)
{
    // A loaded line of 5 with 8 unposted (that line included), stock 10.
    svc.writeLine(delivery(), {kSaler, "D1", "100", "3"});
    const qint64 line = svc.writeLine(delivery(), {kSaler, "D1", "100", "5"});
    ASSERT_DOUBLE_EQ(pending(), 8);
    const struct {
        const char* qty;
        bool pass;
        double pendingAfter;
    } cases[] = {{"7", true, 10}, {"8", false, 10}, {"3", true, 6}};
    for (const auto& c : cases) {
        const LineEntry e{kSaler, "D1", "100", c.qty};
        EXPECT_EQ(svc.checkEntry(e, 0, line).pass, c.pass) << c.qty;
        if (c.pass) svc.overwriteLine(line, e);
        EXPECT_DOUBLE_EQ(pending(), c.pendingAfter) << c.qty;
    }

    // Pending 8 against the limit 10: 2 is written silently, 3 asks first.
    fx.main().exec("UPDATE company_amount SET amount1 = 8");
    EXPECT_TRUE(svc.entryQuestion({kSaler, "D1", "100", "2"}, 0).isEmpty());
    EXPECT_FALSE(svc.entryQuestion({kSaler, "D1", "100", "3"}, 0).isEmpty());
}

TEST_F(DistributorDeliveryTest, LinesMergeAtTheAveragePriceAndCancellingGivesThePendingBack)
{
    const qint64 doc = delivery();
    svc.writeLine(doc, {kSaler, "D1", "100", "2", "1"});
    EXPECT_DOUBLE_EQ(pending(), 2);
    const qint64 line = svc.writeLine(doc, {kSaler, "D1", "90", "3", "0.9"});
    EXPECT_DOUBLE_EQ(pending(), 5);
    EXPECT_EQ(fx.row("SELECT COUNT(*), amount1, summoneny, price, discount, idname FROM saler_body WHERE rowid = ?",
                  {line}),
              (QVariantList{1, 5.0, 470.0, 94.0, 0.94, "7"}));

    // An article listed at 0: its line is written whole at the rate 0.
    fx.addArticle("Z0", "赠品", "0", "");
    setCompanyStock("Z0", 5, 0);
    const qint64 zero = svc.writeLine(doc, {kSaler, "Z0", "7", "1"});
    EXPECT_EQ(fx.row("SELECT discount, amount1, summoneny FROM saler_body WHERE rowid = ?", {zero}),
              (QVariantList{0.0, 1.0, 7.0}));

    // Cancelling a document of A 2 and B 5 gives back 2 and 5.
    setCompanyStock("D2", 10, 60);
    fx.main().exec("UPDATE company_amount SET amount1 = 9");
    const qint64 other = delivery();
    svc.writeLine(other, {kSaler, "D1", "100", "2"});
    svc.writeLine(other, {kSaler, "D2", "120", "5"});
    svc.deleteDocument(other);
    EXPECT_DOUBLE_EQ(pending("D1"), 9);
    EXPECT_DOUBLE_EQ(pending("D2"), 9);
    EXPECT_FALSE(svc.head(other));
}

TEST_F(DistributorDeliveryTest, ImportedAndTypedLinesOfOneBarcodePostOnce)
{
    const qint64 doc = delivery();
    svc.writeLine(doc, {kSaler, "D1", "100.00", "2"});
    const QString path = fx.programFolder() + "/scan.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringEncoder("GB18030").encode(QStringLiteral("甲,D1\r\n\r\n甲,D1\r\n")));
    f.close();
    txtform::setFileChooser([&] { return path; });
    txtform::vImportCollectorData("salerin", doc, nullptr);
    txtform::setFileChooser({});
    EXPECT_EQ(fx.messages().last(), "导入完毕！");
    EXPECT_EQ(fx.row("SELECT COUNT(*), idname, amount1 FROM saler_body WHERE no1 = ?", {QString::number(doc)}),
              (QVariantList{1, "7", 5.0}));
    EXPECT_DOUBLE_EQ(pending(), 5);

    svc.vPostDocument(doc, kToday);
    EXPECT_EQ(fx.row("SELECT COUNT(*), SUM(amount1) FROM saler_kc_body WHERE idname = '7'"), (QVariantList{1, 5.0}));
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM saler_body WHERE ifnull(idname, '') = ''").toInt(), 0);
    EXPECT_EQ(fx.row("SELECT amount1, amountkc FROM company_amount"), (QVariantList{0.0, 5.0}));
}

TEST_F(DistributorDeliveryTest, SearchFrameFindsHeadsByNumberDistributorDateAndState)
{
    fx.main().exec("INSERT INTO saler_base (saler_id, name) VALUES (9, '甲批发')");
    const qint64 first = delivery();                  // distributor 7, unposted
    const qint64 second = delivery("8|乙经销商");      // distributor 8, posted below
    const qint64 third = delivery("8|乙经销商");       // a reversal document
    fx.main().exec("UPDATE saler_head SET flag = '是', buydate = '2026-04-01' WHERE no1 = ?", {second});
    fx.main().exec("UPDATE saler_head SET flag = '冲' WHERE no1 = ?", {third});
    const QString n1 = svc.head(first)->table1, n2 = svc.head(second)->table1, n3 = svc.head(third)->table1;
    const struct {
        const char* what;
        HeadCriteria c;
        QStringList numbers;
    } cases[] = {
        {"blank: unposted", {}, {n1}},
        {"posted takes 冲 too", {.posted = true}, {n2, n3}},
        {"distributor in one name", {.party = "乙", .posted = true}, {n2, n3}},
        {"distributor in two names: dropped", {.party = "甲"}, {n1}},
        {"distributor in no name", {.party = "丙"}, {}},
        {"wildcard is a character", {.party = "%"}, {}},
        {"number", {.number = n1}, {n1}},
        {"one day", {.date = "2026-04-01", .posted = true}, {n2}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const Head& h : vFilterHeads(fx.main(), distributorDeliveryKind(), c.c)) got << h.table1;
        EXPECT_EQ(got, c.numbers) << c.what;
    }
}

TEST_F(DistributorDeliveryTest, PrintNamesTheCompanyAsSenderAndTheDistributorAsReceiver)
{
    const qint64 doc = delivery();
    svc.writeLine(doc, {kSaler, "D1", "20.00", "2"});
    svc.fillPrintTables(doc, svc.totals(doc), {"本公司", "010-1", "010-2", "城南路1号"});
    EXPECT_EQ(fx.main().rows("SELECT table1, Company_out, Tel_out, Fax_out, Address_out, Company_in, Num, Moneny "
                             "FROM report_head"),
              (std::vector<QVariantList>{{"JXSJH00012", "本公司", "010-1", "2026-03-01", "城南路1号", "甲经销商", "2",
                                          "￥40.00"}}));
    EXPECT_EQ(distributorDeliveryKind().reportTemplate, "insaler.rpt");
}

} // namespace
