// The employee-purchase member, the first without a party: entry against
// company stock less the unposted employee purchases, the list price beside
// the charged one, posting out of company stock at its unit cost, reversal
// back into it, and the scanned-file import; all through the document
// service on the account set.
#include "documents/document_service.h"
#include "documents/employee_purchase.h"
#include "documents/import_kinds.h"
#include "documents/import_service.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <QFile>

using namespace documents;

namespace {

const QDate kToday(2026, 5, 20);

// A row as "a|b|NULL" (a Null column of any type reads NULL).
std::string dump(const QVariantList& l)
{
    QStringList out;
    for (const auto& v : l) out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return out.join(u'|').toStdString();
}

class EmployeePurchaseTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("P1", "外套", "100.00", "40.00");
        fx.addArticle("P2", "长裤", "120.00", "30.00");
        fx.addArticle("P3", "围巾", "0", "10.00");
        setStock("P1", 10, 5);
    }
    // Company stock of a barcode at a unit cost, with its counter row.
    void setStock(const char* barcode, double qty, double price)
    {
        fx.main().exec("DELETE FROM company_kc_body WHERE barcode = ?", {barcode});
        fx.main().exec("DELETE FROM company_amount WHERE barcode = ?", {barcode});
        fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', ?, ?, ?, ?)",
                       {barcode, price, qty, price * qty});
        fx.main().exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES (?, ?, 0)", {barcode, qty});
    }
    QVariantList row(const QString& sql, const QVariantList& args = {})
    {
        const auto r = fx.main().first(sql, args);
        QVariantList out;
        if (r)
            for (int i = 0; i < r->count(); ++i) out << r->value(i);
        return out;
    }
    // A barcode's company stock row and its counters.
    QVariantList books(const char* barcode)
    {
        return row("SELECT k.amount1, k.price, k.summoneny, a.amountkc, a.amount1 FROM company_kc_body k, "
                   "company_amount a WHERE k.barcode = ? AND a.barcode = k.barcode",
                   {barcode});
    }
    qint64 purchase() { return svc.vNewDocument(QDate(2026, 3, 1)); }

    DocumentService svc{fx.main(), fx.product(), employeePurchaseKind()};
};

TEST_F(EmployeePurchaseTest, TablesNumbersAndNoParty)
{
    EXPECT_FALSE(fx.main().columns("work_head").contains("id"));
    const qint64 first = purchase();
    EXPECT_EQ(svc.head(first)->table1, "GSXS00001");
    EXPECT_EQ(svc.head(first)->date, "2026-03-01");
    EXPECT_TRUE(svc.partyItems().isEmpty());
    EXPECT_TRUE(svc.guardPostDocument(svc.head(first), 1).pass) << "posting asks for no party";
    // The line carries no party; the counters are the barcode's alone.
    svc.writeLine(first, {"", "P1", "100", "2"});
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM work_body WHERE ifnull(idname, '') = ''").toInt(), 1);
    EXPECT_EQ(books("P1"), (QVariantList{10.0, 5.0, 50.0, 10.0, 2.0}));
}

TEST_F(EmployeePurchaseTest, LineEntryRefusesInOrder)
{
    // Four pieces already on another unposted purchase.
    svc.writeLine(purchase(), {"", "P1", "100", "4"});
    const qint64 doc = purchase();
    const QString noStock = QStringLiteral("没有库存！不能出货！");
    struct Case {
        const char* barcode;
        const char* price;
        const char* qty;
        QString refusal;
    } cases[] = {
        {"P1", "100", "6", ""},
        {"P1", "100", "7", "库存不足！"},
        {"P2", "120", "1", noStock}, // no stock row
        // Price and quantity come before the stock test.
        {"P2", "", "1", "价格不能为空！"},
        {"P2", "120", "0", "请输入出货的数量"},
        {"P1", "100", "", "请输入出货的数量"},
        // Confirming looks the barcode up again.
        {"", "100", "1", noStock},
        {"NOPE", "100", "1", "此条码没有建挡,你需要先输入此条码的相关信息"},
    };
    for (const auto& c : cases) {
        const Guard g = svc.checkEntry({"", c.barcode, c.price, c.qty}, doc);
        EXPECT_EQ(g.text, c.refusal) << c.barcode << " " << c.price << " " << c.qty;
        EXPECT_EQ(g.pass, c.refusal.isEmpty()) << c.barcode << " " << c.qty;
    }
    EXPECT_EQ(svc.stockLabels(doc, "P1"), qMakePair(QStringLiteral("最大库存：10"), QStringLiteral("已销售：4")));
    EXPECT_EQ(svc.proposedPrice("P1"), "100.00");
    EXPECT_TRUE(svc.entryQuestion({"", "P1", "100", "6"}, doc).isEmpty());
    EXPECT_EQ(svc.entryQuestion({"", "P1", "100", "7"}, doc),
              "如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");
}

TEST_F(EmployeePurchaseTest, CorrectionTestsTheDifferenceAndKeepsTheListPrice)
{
    setStock("P1", 5, 5);
    const qint64 doc = purchase();
    const qint64 line = svc.writeLine(doc, {"", "P1", "80", "5"});
    EXPECT_TRUE(svc.checkEntry({"", "P1", "80", "3"}, doc, line).pass);
    EXPECT_EQ(svc.checkEntry({"", "P1", "80", "6"}, doc, line).text, "公司库存不足！");
    svc.overwriteLine(line, {"", "P1", "80", "3", "0.8"});
    EXPECT_EQ(books("P1").last(), 3.0) << "pending moves by new - old";

    // A loaded line shows its charged price; confirmed unchanged it stays as it was.
    const qint64 other = svc.writeLine(purchase(), {"", "P2", "80", "4"});
    const auto loaded = svc.storedLine(other);
    EXPECT_EQ(loaded->price, "80");
    svc.overwriteLine(other, *loaded);
    EXPECT_EQ(row("SELECT amount1, price, x_price, discount, summoneny FROM work_body WHERE rowid = ?", {other}),
              (QVariantList{4.0, 120.0, 80.0, 0.67, 320.0}));
}

TEST_F(EmployeePurchaseTest, RepeatedBarcodeAveragesTheChargedPriceWithTheRateToCents)
{
    struct Case {
        const char* barcode;
        QList<QPair<const char*, const char*>> entries; // price, quantity
        QVariantList line; // amount1, summoneny, x_price, discount, price
    } cases[] = {
        {"P1", {{"80", "4"}, {"100", "1"}}, {5.0, 420.0, 84.0, 0.84, 100.0}},
        {"P2", {{"100", "1"}, {"70", "2"}}, {3.0, 240.0, 80.0, 0.67, 120.0}},
        {"P3", {{"5", "1"}}, {1.0, 5.0, 5.0, 0.0, 0.0}}, // listed at 0: rate 0
    };
    for (const auto& c : cases) {
        const qint64 doc = purchase();
        qint64 line = 0;
        for (const auto& [price, qty] : c.entries) line = svc.writeLine(doc, {"", c.barcode, price, qty});
        EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM work_body WHERE no1 = ?", {QString::number(doc)}).toInt(), 1);
        EXPECT_EQ(row("SELECT amount1, summoneny, x_price, discount, price FROM work_body WHERE rowid = ?", {line}),
                  c.line)
            << c.barcode;
    }
}

TEST_F(EmployeePurchaseTest, PostingTakesEachLineOutOfCompanyStockAtItsCost)
{
    // P2 has no stock row but a cost history; P3 only its costprice; X none.
    fx.main().exec("INSERT INTO price_table (barcode, price, amount1) VALUES ('P2', 40, 1), ('P2', 42.5, 3)");
    const qint64 doc = purchase();
    svc.writeLine(doc, {"", "P1", "100", "3"});
    svc.writeLine(doc, {"", "P2", "100", "2"});
    svc.writeLine(doc, {"", "P3", "5", "1"});
    fx.main().exec("INSERT INTO work_body (no1, barcode, price, x_price, discount, amount1, summoneny, m_huohao) "
                   "VALUES (?, 'X', 0, 0, 0, 1, 0, 'unkown')",
                   {QString::number(doc)});
    svc.vPostDocument(doc, kToday);

    EXPECT_EQ(svc.head(doc)->flag, "是");
    const struct {
        const char* barcode;
        const char* stock; // no1|amount1|price|summoneny|m_huohao
    } cases[] = {
        {"P1", "0|7|5|35|NULL"},
        {"P2", "1|-2|42.5|-85|长裤"},
        {"P3", "1|-1|10|-10|围巾"},
        {"X", "1|-1|0|0|unkown"},
    };
    ASSERT_EQ(doc, 1);
    for (const auto& c : cases)
        EXPECT_EQ(dump(row("SELECT no1, amount1, price, summoneny, m_huohao FROM company_kc_body WHERE barcode = ?",
                           {c.barcode})),
                  c.stock)
            << c.barcode;
    // Counters fall where there is a row; none is created.
    EXPECT_EQ(books("P1"), (QVariantList{7.0, 5.0, 35.0, 7.0, 0.0}));
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM company_amount").toInt(), 1);
    EXPECT_EQ(fx.main().rows("SELECT barcode, amount1 FROM work_body_kc ORDER BY barcode"),
              (std::vector<QVariantList>{{"P1", 3.0}, {"P2", 2.0}, {"P3", 1.0}, {"X", 1.0}}));
    EXPECT_EQ(svc.guardPostDocument(svc.head(doc), 4).text, "此单据号已经记帐过");
    EXPECT_EQ(svc.stockLabels(purchase(), "P1").second, "已销售：0");
}

TEST_F(EmployeePurchaseTest, ReversalBooksTheGoodsBackAndReissuesTheDocument)
{
    // The next head is no1 12, "GSXS00012".
    fx.main().exec("INSERT INTO work_head (no1) VALUES (11)");
    fx.main().exec("DELETE FROM work_head");
    fx.main().exec("INSERT INTO price_table (barcode, price, amount1) VALUES ('P2', 42.5, 3)");
    const qint64 doc = purchase();
    svc.writeLine(doc, {"", "P1", "80", "3"});
    svc.writeLine(doc, {"", "P2", "100", "2"});
    svc.vPostDocument(doc, kToday);
    // P2's row went missing: the reversal makes it again at the barcode's cost.
    fx.main().exec("DELETE FROM company_kc_body WHERE barcode = 'P2'");

    const ReversalResult r = svc.vReverseDocument(doc, kToday);
    EXPECT_EQ(svc.head(r.reversalNo1)->table1, "GSXS00012_1");
    EXPECT_EQ(svc.head(r.reversalNo1)->flag, "冲");
    EXPECT_EQ(svc.head(r.copyNo1)->table1, "GSXS00014");
    // Stock and amountkc back; the copy holds its 3 as pending.
    EXPECT_EQ(books("P1"), (QVariantList{10.0, 5.0, 50.0, 10.0, 3.0}));
    EXPECT_EQ(row("SELECT amount1, price, summoneny FROM company_kc_body WHERE barcode = 'P2'"),
              (QVariantList{2.0, 42.5, 85.0}));
    EXPECT_EQ(row("SELECT SUM(amount1), SUM(summoneny) FROM work_body_kc WHERE barcode = 'P1'"),
              (QVariantList{0.0, 0.0}));
    EXPECT_EQ(row("SELECT price, x_price, amount1, summoneny FROM work_body WHERE no1 = ? AND barcode = 'P1'",
                  {QString::number(r.copyNo1)}),
              (QVariantList{100.0, 80.0, 3.0, 240.0}));
    EXPECT_TRUE(DocumentService::guardEdit(svc.head(r.copyNo1)).pass);
    EXPECT_EQ(DocumentService::guardReverse(svc.head(r.reversalNo1), 2, true).text, "冲红单不能冲红！");
    EXPECT_EQ(svc.head(svc.vReverseDocument(doc, kToday).reversalNo1)->table1, "GSXS00012_2");
}

TEST_F(EmployeePurchaseTest, ImportAddsLinesAtTheListPriceAndHoldsThemAsPending)
{
    const ImportKind* kind = findImportKind("workout");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->tempTable, "company_padian");
    EXPECT_EQ(kind->lineTable, "work_body");
    EXPECT_EQ(kind->window, "worker_form");
    EXPECT_EQ(kind->callback, "Command2_Click");
    EXPECT_TRUE(kind->noParty.isEmpty());

    const qint64 doc = purchase();
    svc.writeLine(doc, {"", "P1", "80", "1"});
    const QString file = fx.main().path() + QStringLiteral(".txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a,P1\na,P1\na,P2\n");
    f.close();
    ImportService imp(fx.main(), fx.product());
    const ImportResult done = imp.run(*kind, file, doc);
    ASSERT_EQ(done.status, ImportResult::Status::Completed) << done.error.toStdString();
    // Counted pieces are sold at list price: merged into a typed line they move
    // its charged price and rate towards the list; a new line is at list price, rate 1.
    EXPECT_EQ(fx.main().rows("SELECT barcode, price, x_price, discount, amount1, summoneny FROM work_body "
                             "ORDER BY barcode"),
              (std::vector<QVariantList>{{"P1", 100.0, 280.0 / 3, 0.93, 3.0, 280.0}, {"P2", 120.0, 120.0, 1.0, 1.0, 120.0}}));
    EXPECT_EQ(books("P1").last(), 3.0) << "imported pieces are pending like typed ones";
    // No file chosen: nothing imported.
    EXPECT_EQ(imp.run(*kind, QString(), doc).status, ImportResult::Status::NotStarted);
    EXPECT_EQ(fx.main().value("SELECT SUM(amount1) FROM work_body").toDouble(), 4.0);
}

} // namespace
