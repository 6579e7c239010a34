// The counter-return member: entry against the counter's stock less its
// unposted returns, posting out of the counter's stock into company stock
// (both rows valued at the line's price, company counters untouched), and
// reversal back, all through the document service.
#include "documents/counter_return.h"
#include "documents/document_service.h"
#include "documents/import_kinds.h"
#include "documents/import_service.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <QFile>

using namespace documents;

namespace {

const QDate kToday(2026, 5, 20);
const QString kCounter = QStringLiteral("1|东门");
const QString kOther = QStringLiteral("2|西门");

class CounterReturnTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.addArticle("B", "长裤", "80.00", "30.00");
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (1, '东门'), (2, '西门')");
    }
    // A counter's stock row and counters of a barcode: qty pieces worth money, nothing pending.
    void counterStock(const char* barcode, double qty, double money, const char* counter = "1")
    {
        fx.main().exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                       "VALUES ('0', ?, ?, 50, ?, ?)",
                       {barcode, counter, qty, money});
        fx.main().exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES (?, ?, ?, 0)",
                       {barcode, counter, qty});
    }
    qint64 back(const QString& counter = kCounter)
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, counter);
        return no1;
    }
    QVariantList row(const QString& sql, const QVariantList& args = {})
    {
        const auto r = fx.main().first(sql, args);
        QVariantList out;
        if (r)
            for (int i = 0; i < r->count(); ++i) out << r->value(i);
        return out;
    }
    // Counter 1's stock row (amount1, summoneny) and counters (amountkc, pending) of a barcode.
    QVariantList counterBooks(const char* barcode)
    {
        return row("SELECT k.amount1, k.summoneny, a.amountkc, a.amount1 FROM zhuangui_kc_body k, zhuangui_amount a "
                   "WHERE k.barcode = ? AND k.idname = '1' AND a.barcode = k.barcode AND a.idname = '1'",
                   {barcode});
    }
    QVariantList companyRow(const char* barcode)
    {
        return row("SELECT amount1, summoneny, price FROM company_kc_body WHERE barcode = ?", {barcode});
    }

    DocumentService svc{fx.main(), fx.product(), counterReturnKind()};
};

TEST_F(CounterReturnTest, TablesNumbersAndImportKind)
{
    EXPECT_EQ(DocumentService::documentNumber("ZGTH", 123456), "ZGTH123456");

    fx.main().exec("INSERT INTO zhuangui_back_head (no1) VALUES (6)");
    fx.main().exec("DELETE FROM zhuangui_back_head");
    EXPECT_EQ(svc.head(back())->table1, "ZGTH00007");
    fx.main().exec("INSERT INTO zhuangui_back_head (no1) VALUES (11)");
    fx.main().exec("DELETE FROM zhuangui_back_head WHERE no1 = 11");
    counterStock("A", 5, 250);
    const qint64 doc = back();
    ASSERT_EQ(svc.head(doc)->table1, "ZGTH00012");
    svc.writeLine(doc, {kCounter, "A", "10", "1"});
    svc.vPostDocument(doc, kToday);
    EXPECT_EQ(svc.head(svc.vReverseDocument(doc, kToday).reversalNo1)->table1, "ZGTH00012_1");
    EXPECT_EQ(svc.head(svc.vReverseDocument(doc, kToday).reversalNo1)->table1, "ZGTH00012_2");

    const ImportKind* kind = findImportKind("zhuanguiback");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->tempTable, "zhuangui_padian");
    EXPECT_EQ(kind->callback, "Command2_Click");
    EXPECT_EQ(kind->noParty, "专柜未选！");
}

// Totals, and the pending quantities given back by cancelling the document.
TEST_F(CounterReturnTest, TotalsAndCancellingGiveThePendingBack)
{
    counterStock("A", 10, 500);
    counterStock("B", 10, 500);
    const qint64 two = back();
    svc.writeLine(two, {kCounter, "A", "100", "2"});
    svc.writeLine(two, {kCounter, "B", "50", "3"});
    const Totals t = svc.totals(two);
    EXPECT_EQ(t.quantity, 5);
    EXPECT_EQ(t.money, 350);
    EXPECT_EQ(counterBooks("A").value(3), 2.0);
    EXPECT_EQ(counterBooks("B").value(3), 3.0);
    svc.deleteDocument(two);
    EXPECT_EQ(counterBooks("A").value(3), 0.0);
    EXPECT_EQ(counterBooks("B").value(3), 0.0);
}

TEST_F(CounterReturnTest, ImportedLinesCarryTheHeadsCounterAndHoldPending)
{
    counterStock("A", 10, 500);
    // A document numbered past what a 16-bit number holds still receives the lines.
    fx.main().exec("INSERT INTO zhuangui_back_head (no1) VALUES (40000)");
    const qint64 doc = back();
    ASSERT_EQ(doc, 40001);
    const QString path = fx.programFolder() + "/scan.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x,A\nx,A\n");
    f.close();
    ASSERT_EQ(ImportService(fx.main(), fx.product()).run(*findImportKind("zhuanguiback"), path, doc).status,
              ImportResult::Status::Completed);
    EXPECT_EQ(row("SELECT no1, idname, amount1 FROM zhuangui_back_body"), (QVariantList{"40001", "1", 2.0}));
    EXPECT_EQ(counterBooks("A").value(3), 2.0);
}

TEST_F(CounterReturnTest, PostingMovesGoodsFromTheCounterIntoCompanyStock)
{
    counterStock("A", 3, 150);
    fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'A', 80, 5, 400)");
    fx.main().exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES ('A', 5, 0)");
    const qint64 doc = back();
    svc.writeLine(doc, {kCounter, "A", "100", "2"});
    // B: no stock rows anywhere, as an imported line would leave it.
    fx.main().exec("INSERT INTO zhuangui_back_body (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao) "
                   "VALUES (?, 'B', '1', 30, 0.5, 2, 60, '长裤'), (?, 'C', '1', 10, 1, 1, 10, '帽')",
                   {QString::number(doc), QString::number(doc)});
    svc.vPostDocument(doc, kToday);

    EXPECT_EQ(svc.head(doc)->flag, "是");
    EXPECT_EQ(companyRow("A"), (QVariantList{7.0, 700.0, 80.0}));
    EXPECT_EQ(counterBooks("A"), (QVariantList{1.0, 100.0, 1.0, 0.0})) << "counters -2 / -2";
    EXPECT_EQ(row("SELECT amountkc, amount1 FROM company_amount WHERE barcode = 'A'"), (QVariantList{5.0, 0.0}));
    EXPECT_EQ(row("SELECT no1, idname, price, amount1, summoneny, m_huohao FROM company_kc_body WHERE barcode = 'B'"),
              (QVariantList{QString::number(doc), "1", 30.0, 2.0, 60.0, "长裤"}));
    EXPECT_EQ(row("SELECT idname, price, discount, amount1, summoneny, m_huohao FROM zhuangui_kc_body "
                  "WHERE barcode = 'B'"),
              (QVariantList{"1", 30.0, 0.5, -2.0, -60.0, "长裤"}));
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM company_amount").toInt(), 1);
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM zhuangui_back_body_kc").toInt(), 3);
    EXPECT_EQ(fx.main().rows("SELECT * FROM zhuangui_back_body_kc ORDER BY barcode"),
              fx.main().rows("SELECT * FROM zhuangui_back_body ORDER BY barcode"));
}

TEST_F(CounterReturnTest, ReversalBooksTheGoodsBackToTheCounter)
{
    counterStock("A", 5, 250);
    fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'A', 40, 1, 40)");
    const qint64 doc = back();
    svc.writeLine(doc, {kCounter, "A", "40.1666666667", "3"});
    fx.main().exec("UPDATE zhuangui_back_body SET summoneny = 120.5");
    svc.vPostDocument(doc, kToday);
    const QVariantList counterPosted = counterBooks("A"), companyPosted = companyRow("A");
    ASSERT_EQ(counterPosted.value(2), 2.0);

    const ReversalResult r = svc.vReverseDocument(doc, kToday);
    const auto lines = [this](const char* table, qint64 no1) {
        return fx.main().rows(QStringLiteral("SELECT amount1, summoneny FROM %1 WHERE no1 = ?").arg(table),
                              {QString::number(no1)});
    };
    EXPECT_EQ(lines("zhuangui_back_body", r.reversalNo1), (std::vector<QVariantList>{{-3.0, -120.5}}));
    EXPECT_EQ(lines("zhuangui_back_body_kc", r.reversalNo1), (std::vector<QVariantList>{{-3.0, -120.5}}));
    EXPECT_EQ(lines("zhuangui_back_body", r.copyNo1), (std::vector<QVariantList>{{3.0, 120.5}}));
    EXPECT_EQ(svc.head(r.reversalNo1)->flag, "冲");
    const QVariantList counter = counterBooks("A"), company = companyRow("A");
    EXPECT_DOUBLE_EQ(counter.value(0).toDouble(), counterPosted.value(0).toDouble() + 3);
    EXPECT_DOUBLE_EQ(counter.value(1).toDouble(), counterPosted.value(1).toDouble() + 120.5);
    EXPECT_EQ(counter.value(2), 5.0) << "amountkc back to its value before posting";
    EXPECT_EQ(counter.value(3), 3.0) << "the copy holds its quantity as pending";
    EXPECT_DOUBLE_EQ(company.value(0).toDouble(), companyPosted.value(0).toDouble() - 3);
    EXPECT_DOUBLE_EQ(company.value(1).toDouble(), companyPosted.value(1).toDouble() - 120.5);

    // Stock rows lost since are made again from the line.
    fx.main().exec("DELETE FROM zhuangui_kc_body");
    fx.main().exec("DELETE FROM company_kc_body");
    svc.vReverseDocument(doc, kToday);
    EXPECT_EQ(row("SELECT amount1, summoneny, idname FROM zhuangui_kc_body"), (QVariantList{3.0, 120.5, "1"}));
    EXPECT_EQ(row("SELECT amount1, summoneny FROM company_kc_body"), (QVariantList{-3.0, -120.5}));
}

} // namespace
