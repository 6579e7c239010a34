// The company-return member: entry against company stock less every
// supplier's unposted returns, posting out of company stock at the line's
// price, reversal back into it, all through the document service.
#include "documents/company_return.h"
#include "documents/document_service.h"
#include "documents/import_kinds.h"
#include "documents/import_service.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "testkit/fixture.h"

#include <QFile>

using namespace documents;

namespace {

// The tests call the document service directly, without a window, and compare table rows before
// and after each step. Two figures run through them: the stock row (pieces and money) and the
// counter row (pieces and pending returns). Entering a line raises only the pending figure,
// posting lowers stock and clears the pending, and a reversal puts the stock back and leaves a
// fresh unposted copy. Most tests therefore go through back() for a document with a supplier, then
// writeLine, and check with books().
const QDate kToday(2026, 5, 20);
// Parties are passed as "id|name", but only the id is stored: lines and heads are later expected
// to hold "1".
const QString kSupplier = QStringLiteral("1|华衣");
const QString kOther = QStringLiteral("2|北棉");
const QString kNoStock = QStringLiteral("库存没有，不能退货！");
const QString kShort = QStringLiteral("库存不足，请检察要退货的数量！");

class CompanyReturnTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.addArticle("B", "长裤", "80.00", "30.00");
        fx.main().exec("INSERT INTO supplier_base (supplier_id, name) VALUES (1, '华衣'), (2, '北棉')");
        setStock("A", 10, 200);
    }
    // Company stock and counters of a barcode: qty pieces worth money, nothing pending.
    void setStock(const char* barcode, double qty, double money)
    {
        // The old rows go first, so a test can call this again for A, which SetUp has already
        // stocked, without ending up with two rows per barcode.
        fx.main().exec("DELETE FROM company_kc_body WHERE barcode = ?", {barcode});
        fx.main().exec("DELETE FROM company_amount WHERE barcode = ?", {barcode});
        // The price is fixed at 20 whatever the money says. It differs from the line prices used
        // in the tests, which shows whether a figure came from the stock row or from the line.
        fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', ?, 20, ?, ?)",
                       {barcode, qty, money});
        fx.main().exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES (?, ?, 0)", {barcode, qty});
    }
    // Creates an unposted return dated 2026-03-01 with its supplier already set. The date differs
    // from kToday, so a test can tell a date taken from the document from the posting day.
    qint64 back(const QString& supplier = kSupplier)
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, supplier);
        return no1;
    }
    // Gives the first row as a list, or an empty list when nothing matches, so that a missing row
    // shows up as a failed comparison.
    QVariantList row(const QString& sql, const QVariantList& args = {})
    {
        const auto r = fx.main().first(sql, args);
        QVariantList out;
        if (r)
            for (int i = 0; i < r->count(); ++i) out << r->value(i);
        return out;
    }
    // A barcode's stock row and counters: amount1, summoneny, amountkc, pending.
    QVariantList books(const char* barcode)
    {
        // Both tables must have a row for the barcode; if one is missing, the join finds nothing
        // and the list is empty. Index 3, which several tests read alone, is the pending quantity.
        return row("SELECT k.amount1, k.summoneny, a.amountkc, a.amount1 FROM company_kc_body k, company_amount a "
                   "WHERE k.barcode = ? AND a.barcode = k.barcode",
                   {barcode});
    }

    // The service is shared by several kinds of document; the kind passed here is what points it
    // at the company return tables.
    DocumentService svc{fx.main(), fx.product(), companyReturnKind()};
};

TEST_F(CompanyReturnTest, TablesAndNumbers)
{
    // Five digits is a minimum width: 1 is padded to 00001, while 123456 is kept whole.
    EXPECT_EQ(DocumentService::documentNumber("GSTH", 1), "GSTH00001");
    EXPECT_EQ(DocumentService::documentNumber("GSTH", 123456), "GSTH123456");

    // Number 6 is used and deleted again, yet the next document gets 7. Numbers of deleted
    // documents are not handed out a second time.
    fx.main().exec("INSERT INTO company_back_head (no1) VALUES (6)");
    fx.main().exec("DELETE FROM company_back_head");
    const qint64 doc = back();
    EXPECT_EQ(svc.head(doc)->table1, "GSTH00007");
    svc.writeLine(doc, {kSupplier, "A", "10", "1"});
    svc.vPostDocument(doc, kToday);
    // A reversal takes the number of its source plus a counter. The source stays posted and can be
    // reversed again, which gives _1 and then _2.
    EXPECT_EQ(svc.head(svc.vReverseDocument(doc, kToday).reversalNo1)->table1, "GSTH00007_1");
    EXPECT_EQ(svc.head(svc.vReverseDocument(doc, kToday).reversalNo1)->table1, "GSTH00007_2");
}

TEST_F(CompanyReturnTest, LineEntryTestsCompanyStockLessEveryUnpostedReturn)
{
    setStock("A", 5, 100);
    // Three pieces on another supplier's unposted return count as pending too.
    svc.writeLine(back(kOther), {kOther, "A", "10", "3"});
    // This document stays empty, since checkEntry only tests and writes nothing. With 5 in stock
    // and 3 pending elsewhere, 2 pieces are free in every case below: 2 pass and 3 are refused.
    const qint64 doc = back();
    // The incomplete entries also fix the order of the checks: B has blank price and quantity but
    // is refused for its stock, so stock is tested first. A quantity of "000" counts as none.
    struct Case {
        QString supplier;
        const char* barcode;
        const char* price;
        const char* qty;
        QString refusal;
        // Cases that name no icon expect none: the missing supplier, the missing price and the
        // shortage are refused without a warning sign.
        msgbox::Icon icon = msgbox::Icon::None;
    } cases[] = {
        {kSupplier, "A", "10", "2", ""},
        {kSupplier, "A", "10", "3", kShort},
        {kSupplier, "B", "", "", kNoStock, msgbox::Icon::Warning}, // no stock, before price and quantity
        {kSupplier, "", "", "", kNoStock, msgbox::Icon::Warning},  // nothing looked up
        {kSupplier, "NOPE", "10", "1", "此条码没有建挡,你需要先输入此条码的相关信息", msgbox::Icon::Warning},
        {"", "A", "10", "1", "请先选择供应商！"},
        {kSupplier, "A", "", "1", "价格不能为空！"},
        {kSupplier, "A", "10", "000", "请输入退货的数量", msgbox::Icon::Warning},
        {kSupplier, "A", "10", "", "请输入退货的数量", msgbox::Icon::Warning},
    };
    for (const auto& c : cases) {
        const Guard g = svc.checkEntry({c.supplier, c.barcode, c.price, c.qty}, doc);
        // An empty refusal text doubles as the expectation that the entry passes.
        EXPECT_EQ(g.pass, c.refusal.isEmpty()) << c.barcode << " " << c.qty;
        EXPECT_EQ(g.text, c.refusal) << c.barcode << " " << c.qty;
        EXPECT_EQ(g.icon, c.icon) << c.barcode << " " << c.qty;
    }
    // The first label shows the full stock of 5, not the 2 still free. The second counts pending
    // pieces of every supplier, so it reads 3 although this document has no lines.
    EXPECT_EQ(svc.stockLabels(doc, "A"), qMakePair(QStringLiteral("最大库存：5"), QStringLiteral("已退货：3")));
    // The counter already holds the other supplier's 3: another 3 would pass the stock.
    EXPECT_TRUE(svc.entryQuestion({kSupplier, "A", "10", "2"}, doc).isEmpty());
    // The question arises when pending plus entry exceeds the stock: 3 + 2 = 5 still fits, 3 + 3 =
    // 6 does not.
    EXPECT_FALSE(svc.entryQuestion({kSupplier, "A", "10", "3"}, doc).isEmpty());
}

TEST_F(CompanyReturnTest, RepeatedBarcodeMergesIntoOneLineAtTheAveragePrice)
{
    const qint64 doc = back();
    svc.writeLine(doc, {kSupplier, "A", "10", "3", {}, {}, "first"});
    // The second entry finds the document's line for A and adds to it, and the returned row id is
    // that of the merged line.
    const qint64 line = svc.writeLine(doc, {kSupplier, "A", "13", "2", {}, {}, " 破损 "});
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM company_back_body").toInt(), 1);
    // Money is summed and the price derived from it: 3 x 10 + 2 x 13 = 56, and 56 / 5 = 11.2. The
    // later remark replaces "first" and loses its outer blanks.
    EXPECT_EQ(row("SELECT amount1, summoneny, price, idname, memo, m_huohao FROM company_back_body WHERE rowid = ?",
                  {line}),
              (QVariantList{5.0, 56.0, 11.2, "1", "破损", "外套"}));
    // Entry leaves stock and money untouched; only the pending figure rises, to 3 + 2 = 5.
    EXPECT_EQ(books("A"), (QVariantList{10.0, 200.0, 10.0, 5.0}));
    // Another supplier's document keeps its own line of the barcode.
    svc.writeLine(back(kOther), {kOther, "A", "10", "1"});
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM company_back_body").toInt(), 2);
}

TEST_F(CompanyReturnTest, CorrectedLineMovesPendingByTheDifference)
{
    const qint64 doc = back();
    const qint64 line = svc.writeLine(doc, {kSupplier, "A", "10", "4"});
    EXPECT_TRUE(svc.checkEntry({kSupplier, "A", "10", "6"}, doc, line).pass) << "4 + 6 - 4 = 6 of 10";
    // Passing the line takes its own 4 out of the pending sum, but 4 + 11 - 4 = 11 is still more
    // than the 10 in stock.
    EXPECT_EQ(svc.checkEntry({kSupplier, "A", "10", "11"}, doc, line).text, kShort);
    // Overwriting replaces the quantity, unlike writeLine, which would have added 6 to the 4.
    svc.overwriteLine(line, {kSupplier, "A", "10", "6", {}, {}, "改"});
    EXPECT_EQ(row("SELECT amount1, summoneny, memo, barcode FROM company_back_body WHERE rowid = ?", {line}),
              (QVariantList{6.0, 60.0, "改", "A"}));
    EXPECT_EQ(books("A"), (QVariantList{10.0, 200.0, 10.0, 6.0})) << "pending 4, then +2";
    // Deleting the line, or the document, gives the quantity back.
    svc.deleteLine(line);
    EXPECT_EQ(books("A").value(3), 0.0);
    // A new line is needed here because the first one is gone; it shows that deleting the document
    // also releases the pending quantity of its lines.
    svc.writeLine(doc, {kSupplier, "A", "10", "2"});
    svc.deleteDocument(doc);
    EXPECT_EQ(books("A").value(3), 0.0);
}

TEST_F(CompanyReturnTest, ImportedLinesCarryTheSupplierAndHoldPending)
{
    // A document numbered past what a 16-bit number holds still receives the lines.
    fx.main().exec("INSERT INTO company_back_head (no1) VALUES (40000)");
    const qint64 doc = back();
    ASSERT_EQ(doc, 40001);
    // This line exists before the import so that the scanned pieces of A have something to merge
    // with.
    svc.writeLine(doc, {kSupplier, "A", "10", "1"});
    const QString path = fx.programFolder() + "/scan.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each row is one scanned piece: two of A and one of B.
    f.write("x,A\nx,A\nx,B\n");
    // Closing writes the buffered text to disk; the import opens the file by its path and would
    // otherwise find it incomplete.
    f.close();
    const ImportKind* kind = findImportKind("companyback");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->callback, "Command2_Click");
    EXPECT_EQ(kind->tempTable, "company_padian");
    ASSERT_EQ(ImportService(fx.main(), fx.product()).run(*kind, path, doc).status, ImportResult::Status::Completed);
    // A merges into the entered line and keeps its price: 1 + 2 = 3 pieces at 10, with the
    // discount still unset. B gets a new line at the article price of 80 with discount 1, even
    // though it has no company stock.
    EXPECT_EQ(fx.main().rows("SELECT barcode, idname, price, ifnull(discount, 'none'), amount1, summoneny FROM company_back_body "
                             "WHERE no1 = ? ORDER BY barcode",
                             {QString::number(doc)}),
              (std::vector<QVariantList>{{"A", "1", 10.0, "none", 3.0, 30.0}, {"B", "1", 80.0, 1.0, 1.0, 80.0}}));
    // The import raises pending just as typing does: 1 entered plus 2 scanned.
    EXPECT_EQ(books("A").value(3), 3.0);
}

TEST_F(CompanyReturnTest, HeadOperationGuards)
{
    // Builds a head that differs only in its flag: blank for an entered document, 是 for a posted
    // one and 冲 for a reversal.
    const auto head = [](const char* flag) {
        Head h;
        h.no1 = 1;
        h.flag = QString::fromUtf8(flag);
        return std::optional<Head>(h);
    };
    // An empty text means the guard has nothing to say. Without a head only editing is refused
    // with a text; the table checks the texts, not whether the guard passes.
    struct Case {
        const char* name;
        std::optional<Head> head;
        QString edit, del, delLine, post, reverse;
    } cases[] = {
        {"no head", std::nullopt, "没有数据，不能修改！", "", "", "", ""},
        {"entered", head(""), "", "", "", "", "未记帐不能冲红！"},
        {"posted", head("是"), "已经记帐，不能修改！", "你不能删除已经记帐的单据号", "你不能删除已经记帐的数据！",
         "此单据号已经记帐过", ""},
        {"reversal", head("冲"), "冲红不能修改！", "冲红不能删除！", "", "此单据号已经记帐过", "冲红单不能冲红！"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentService::guardEdit(c.head).text, c.edit) << c.name;
        EXPECT_EQ(DocumentService::guardDelete(c.head).text, c.del) << c.name;
        EXPECT_EQ(DocumentService::guardDeleteLine(c.head, 1).text, c.delLine) << c.name;
        EXPECT_EQ(svc.guardPostDocument(c.head, 1).text, c.post) << c.name;
        EXPECT_EQ(DocumentService::guardReverse(c.head, 1, true).text, c.reverse) << c.name;
    }
    // The second argument is the number of lines: an entered document with 0 lines cannot be
    // posted, and with 0 lines there is no row to delete.
    EXPECT_EQ(svc.guardPostDocument(head(""), 0).text, "空单不能记帐！");
    EXPECT_TRUE(svc.guardPostDocument(head(""), 1).pass) << "a return without a supplier still posts";
    EXPECT_EQ(DocumentService::guardDeleteLine(head(""), 0).text, "没有可以删除的数据行");
}

TEST_F(CompanyReturnTest, PostingTakesQuantityTimesTheLinePriceOutOfCompanyStock)
{
    const qint64 doc = back();
    // The price of 12.5 differs from the stock price of 20, so the money left after posting shows
    // which one was used.
    svc.writeLine(doc, {kSupplier, "A", "12.5", "3", {}, {}, "r"});
    // Lines of barcodes without a stock row, as the import would leave them.
    for (const char* b : {"B", "C"})
        fx.main().exec("INSERT INTO company_back_body (no1, barcode, idname, price, amount1, summoneny, m_huohao) "
                       "VALUES (?, ?, '1', ?, 2, 60, '长裤')",
                       {QString::number(doc), b, QString(b) == "B" ? QVariant(30) : QVariant()});
    svc.vPostDocument(doc, kToday);

    EXPECT_EQ(svc.head(doc)->flag, "是");
    // Ten less 3 leaves 7 pieces, and the money falls by 3 x 12.5 = 37.5, from 200 to 162.5.
    // Pending returns to 0 because the pieces have now really left.
    EXPECT_EQ(books("A"), (QVariantList{7.0, 162.5, 7.0, 0.0})) << "counters -3 / -3";
    // The stock price is not recalculated from the remaining money, which would give about 23.21.
    EXPECT_EQ(row("SELECT price FROM company_kc_body WHERE barcode = 'A'"), QVariantList{20.0});
    // A barcode without a stock row gets one with negative figures, -2 pieces and -60, under this
    // document's number and without the supplier.
    EXPECT_EQ(row("SELECT no1, COALESCE(idname, ''), price, amount1, summoneny, m_huohao FROM company_kc_body "
                  "WHERE barcode = 'B'"),
              (QVariantList{QString::number(doc), "", 30.0, -2.0, -60.0, "长裤"}));
    // C has no price on its line. The money is worked out as price times quantity, so it is 0 and
    // not the 60 written on the line.
    EXPECT_EQ(row("SELECT price, amount1, summoneny FROM company_kc_body WHERE barcode = 'C'"),
              (QVariantList{0.0, -2.0, 0.0}));
    // Posting copies the document's lines unchanged into the second table, which other tests use
    // to tell posted lines from unposted ones.
    EXPECT_EQ(fx.main().rows("SELECT * FROM company_back_body_kc ORDER BY barcode"),
              fx.main().rows("SELECT * FROM company_back_body ORDER BY barcode"));
    EXPECT_EQ(svc.stockLabels(back(), "A").second, "已退货：0");
}

TEST_F(CompanyReturnTest, ReversalBooksTheLinesBackAndReissuesTheDocument)
{
    setStock("B", 4, 60);
    const qint64 doc = back();
    // These head fields are set straight in the table so that the checks below can see which of
    // them the two new documents take over and which change sign.
    fx.main().exec("UPDATE company_back_head SET w_moneny = 100, f_moneny = 7, memo = 'm' WHERE no1 = ?", {doc});
    svc.writeLine(doc, {kSupplier, "A", "10", "3"});
    svc.writeLine(doc, {kSupplier, "B", "15", "1"});
    svc.vPostDocument(doc, kToday);
    ASSERT_EQ(books("A"), (QVariantList{7.0, 170.0, 7.0, 0.0}));

    // One call creates two documents: the reversal, which cancels the source, and an unposted copy
    // for entering the return anew.
    const ReversalResult r = svc.vReverseDocument(doc, kToday);
    const auto lines = [this](const char* table, qint64 no1) {
        return fx.main().rows(QStringLiteral("SELECT barcode, amount1, summoneny FROM %1 WHERE no1 = ? ORDER BY barcode")
                                  .arg(table),
                              {QString::number(no1)});
    };
    const std::vector<QVariantList> negated{{"A", -3.0, -30.0}, {"B", -1.0, -15.0}};
    EXPECT_EQ(lines("company_back_body", r.reversalNo1), negated);
    // The reversal's lines are in the posted table at once, so it needs no posting of its own. The
    // copy's lines are only in the entry table.
    EXPECT_EQ(lines("company_back_body_kc", r.reversalNo1), negated);
    EXPECT_EQ(lines("company_back_body", r.copyNo1), (std::vector<QVariantList>{{"A", 3.0, 30.0}, {"B", 1.0, 15.0}}));
    EXPECT_TRUE(lines("company_back_body_kc", r.copyNo1).empty());
    // Stock and amountkc as before posting; the copy holds its quantities as pending.
    EXPECT_EQ(books("A"), (QVariantList{10.0, 200.0, 10.0, 3.0}));
    EXPECT_EQ(books("B"), (QVariantList{4.0, 60.0, 4.0, 1.0}));

    const Head reversal = *svc.head(r.reversalNo1), copy = *svc.head(r.copyNo1);
    EXPECT_EQ(reversal.flag, "冲");
    EXPECT_EQ(copy.flag, "");
    // The copy is numbered like any new document, from its own no1 padded to five digits, without
    // the suffix a reversal gets.
    EXPECT_EQ(copy.table1, QStringLiteral("GSTH%1").arg(r.copyNo1, 5, 10, QLatin1Char('0')));
    for (const Head& h : {reversal, copy}) {
        // Both keep the date of the source, not the day on which the reversal was made.
        EXPECT_EQ(h.date, "2026-03-01");
        EXPECT_EQ(h.party, "1");
        EXPECT_EQ(h.memo, "m");
    }
    EXPECT_EQ(numVal(reversal.w_moneny), -100);
    EXPECT_EQ(numVal(copy.w_moneny), 100) << "the copy keeps the source's money";
    EXPECT_EQ(numVal(copy.f_moneny), 7);
    // The quantities recorded here are positive, unlike those on the reversal's own lines.
    EXPECT_EQ(fx.main().rows("SELECT barcode, amount1 FROM chonghong_back_zgorsaler ORDER BY barcode"),
              (std::vector<QVariantList>{{"A", 3.0}, {"B", 1.0}}));

    // A barcode that lost its stock row gets it back from the line at quantity and money.
    fx.main().exec("DELETE FROM company_kc_body WHERE barcode = 'A'");
    svc.vReverseDocument(doc, kToday);
    // The rebuilt row holds only what this reversal brings back, 3 pieces worth 30, and takes the
    // line's price of 10 instead of the former 20.
    EXPECT_EQ(row("SELECT amount1, summoneny, price, COALESCE(idname, '') FROM company_kc_body WHERE barcode = 'A'"),
              (QVariantList{3.0, 30.0, 10.0, ""}));
}

} // namespace
