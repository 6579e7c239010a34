// The counter-return member's own: its numbers and import kind, its totals,
// and imported lines on the head's counter. What it shares with the
// distributor return, posting and reversal among it, is party_return_test.cpp.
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
    // Counter 1's stock row (amount1, summoneny) and counters (amountkc, pending) of a barcode.
    QVariantList counterBooks(const char* barcode)
    {
        return fx.row("SELECT k.amount1, k.summoneny, a.amountkc, a.amount1 FROM zhuangui_kc_body k, zhuangui_amount a "
                   "WHERE k.barcode = ? AND k.idname = '1' AND a.barcode = k.barcode AND a.idname = '1'",
                   {barcode});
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
    EXPECT_EQ(fx.row("SELECT no1, idname, amount1 FROM zhuangui_back_body"), (QVariantList{"40001", "1", 2.0}));
    EXPECT_EQ(counterBooks("A").value(3), 2.0);
}

} // namespace
