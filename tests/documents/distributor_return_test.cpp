// The distributor-return member's own: its numbers and import kind, the
// pending quantity through entry, correction, delete and cancel, and the
// import. What it shares with the counter return, posting and reversal
// among it, is party_return_test.cpp.
#include "documents/distributor_return.h"
#include "documents/document_service.h"
#include "documents/import_kinds.h"
#include "documents/import_service.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <QFile>

using namespace documents;

namespace {

// Drives DocumentService and ImportService with the distributor-return kind and reads the outcome
// back, largely by SQL. SetUp adds only articles and distributors, so each test first gives the
// distributor stock and a counter row, then opens a document with its distributor set, then writes
// lines. Entry, correction, deletion and import all move the same pending counter, which the tests
// compare with the line quantities after each step.
const QDate kToday(2026, 5, 20);
// A party is passed as "id|name"; the tables store only the part before the bar, so SQL here looks
// for "1".
const QString kDistributor = QStringLiteral("1|华东商贸");
const QString kOther = QStringLiteral("2|南方服饰");

class DistributorReturnTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.addArticle("B", "长裤", "80.00", "30.00");
        fx.main().exec("INSERT INTO saler_base (saler_id, name) VALUES (1, '华东商贸'), (2, '南方服饰')");
    }
    // A distributor's stock row of a barcode (qty pieces worth money at the
    // given price) and its counters (qty in stock, pending as given).
    void distributorStock(const char* barcode, double qty, double money, const char* distributor = "1",
                          double pending = 0)
    {
        // The price is fixed at 20, so callers pass money as 20 times qty (10 pieces with 200) to
        // keep the row consistent.
        fx.main().exec("INSERT INTO saler_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                       "VALUES ('0', ?, ?, 20, ?, ?)",
                       {barcode, distributor, qty, money});
        fx.main().exec("INSERT INTO saler_amount (barcode, idname, amountkc, amount1) VALUES (?, ?, ?, ?)",
                       {barcode, distributor, qty, pending});
    }
    // The distributor is set while the document has no lines yet, so no pending quantity has to
    // move with it.
    qint64 back(const QString& distributor = kDistributor)
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, distributor);
        return no1;
    }
    // Distributor 1's counters (amountkc, pending amount1) of a barcode.
    QVariantList counters(const char* barcode, const char* distributor = "1")
    {
        // The column order matters: callers read value(1) as the pending quantity.
        return fx.row("SELECT amountkc, amount1 FROM saler_amount WHERE barcode = ? AND idname = ?", {barcode, distributor});
    }

    DocumentService svc{fx.main(), fx.product(), distributorReturnKind()};
};

TEST_F(DistributorReturnTest, TablesNumbersAndImportKind)
{
    // Five digits is a minimum width, not a limit: 42 is padded to 00042, 123456 is kept whole.
    EXPECT_EQ(DocumentService::documentNumber("JXSTH", 42), "JXSTH00042");
    EXPECT_EQ(DocumentService::documentNumber("JXSTH", 123456), "JXSTH123456");
    const struct {
        const char* number;
        const char* base;
    } bases[] = {{" JXSTH00012 ", "JXSTH00012"}, {"JXSTH00012_1", "JXSTH00012"}, {"_5", ""}, {"ABC", "ABC"}};
    // The base is the trimmed text before the first underscore: a leading underscore leaves
    // nothing, and text without one comes back unchanged.
    for (const auto& b : bases) EXPECT_EQ(DocumentService::vGetBaseDocumentNumber(b.number), b.base) << b.number;

    // Inserting no1 11 and deleting it leaves the table empty but its autoincrement counter at 11,
    // so the next head gets 12.
    fx.main().exec("INSERT INTO saler_back_head (no1) VALUES (11)");
    fx.main().exec("DELETE FROM saler_back_head");
    distributorStock("A", 5, 100);
    const qint64 doc = back();
    ASSERT_EQ(svc.head(doc)->table1, "JXSTH00012");
    svc.writeLine(doc, {kDistributor, "A", "20", "1"});
    svc.vPostDocument(doc, kToday);
    const ReversalResult first = svc.vReverseDocument(doc, kToday);
    EXPECT_EQ(svc.head(first.reversalNo1)->table1, "JXSTH00012_1");
    // Reversing the same document again counts the suffix up, so both reversals keep the base
    // JXSTH00012 and still differ.
    EXPECT_EQ(svc.head(svc.vReverseDocument(doc, kToday).reversalNo1)->table1, "JXSTH00012_2");
    EXPECT_EQ(DocumentService::guardReverse(svc.head(first.reversalNo1), 1, true).text, "冲红单不能冲红！");
    // The copy made along with the reversal is an unposted document, so it is refused for a
    // different reason than the reversal itself.
    EXPECT_EQ(DocumentService::guardReverse(svc.head(first.copyNo1), 1, true).text, "未记帐不能冲红！");

    const ImportKind* kind = findImportKind("salerback");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->tempTable, "saler_padian");
    EXPECT_EQ(kind->lineTable, "saler_back_body");
    EXPECT_EQ(kind->callback, "Command2_Click");
    EXPECT_EQ(kind->noParty, "经销商未选！");
}

TEST_F(DistributorReturnTest, PendingQuantityFollowsEntryCorrectionDeleteAndCancel)
{
    distributorStock("A", 10, 200);
    distributorStock("B", 10, 200);
    const qint64 doc = back();
    svc.writeLine(doc, {kDistributor, "A", "100", "2"});
    // Same barcode, so this merges into the line above: 2 x 100 + 3 x 50 = 350 over 5 pieces gives
    // the price 70.
    const qint64 a = svc.writeLine(doc, {kDistributor, "A", "50", "3"});
    const qint64 b = svc.writeLine(doc, {kDistributor, "B", "10", "4"});
    EXPECT_EQ(fx.row("SELECT amount1, summoneny, price FROM saler_back_body WHERE rowid = ?", {a}),
              (QVariantList{5.0, 350.0, 70.0}));
    EXPECT_EQ(counters("A").value(1), 5.0);
    svc.overwriteLine(a, {kDistributor, "A", "70", "7"});
    EXPECT_EQ(counters("A").value(1), 7.0) << "a correction moves the pending quantity by new - old";
    svc.deleteLine(b);
    // Deleting the line releases its 4 pieces, and the totals below count A alone: 7 x 70 = 490.
    EXPECT_EQ(counters("B").value(1), 0.0);
    const Totals t = svc.totals(doc);
    EXPECT_EQ(t.quantity, 7);
    EXPECT_EQ(t.money, 490);
    svc.deleteDocument(doc); // cancel and delete alike
    // The 7 pieces still pending are released with the document; otherwise they would stay held
    // for a return that no longer exists.
    EXPECT_EQ(counters("A").value(1), 0.0);
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM saler_back_body").toInt(), 0);
    EXPECT_FALSE(svc.head(doc));
}

TEST_F(DistributorReturnTest, ImportMergesIntoTheLineAndHoldsPendingForTheHeadsDistributor)
{
    distributorStock("A", 10, 200);
    const qint64 doc = back();
    svc.writeLine(doc, {kDistributor, "A", "20", "3"});
    const QString path = fx.programFolder() + "/scan.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x,A\nx,A\n");
    // Closing flushes the buffered text to disk, which has to happen before the import opens the
    // path.
    f.close();
    ASSERT_EQ(ImportService(fx.main(), fx.product()).run(*findImportKind("salerback"), path, doc).status,
              ImportResult::Status::Completed);
    // The 3 pieces already entered plus one for each of the two scanned rows make 5, in a single
    // line carrying the head's distributor.
    EXPECT_EQ(fx.main().rows("SELECT no1, idname, amount1 FROM saler_back_body"),
              (std::vector<QVariantList>{{QString::number(doc), "1", 5.0}}));
    EXPECT_EQ(counters("A").value(1), 5.0);
}

} // namespace
