// Numbering, write-through line entry, party, guards and the print fill of
// the document logic, on the purchase member.
#include "documents/document_service.h"
#include "documents/purchase.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <functional>

using namespace documents;

namespace {

// Exercises the shared document logic with the purchase kind: a head is created and given its
// supplier, lines are written straight to the table, and totals and print tables are derived from
// them. The fixture's helpers build that starting state and read single columns back. The
// numbering and guard tests use plain TEST, since those functions are static and work on their
// arguments without a database. Checks mix the service's own readers with direct SQL, so stored
// values are tested as well as returned ones.
class DocumentServiceTest : public testkit::TovalinTest {
protected:
    DocumentService svc{fx.main(), fx.product(), purchaseKind()};

    qint64 newDocWithSupplier(const QString& supplierId = QStringLiteral("1"))
    {
        // A fixed date, so that tests can compare it with what is stored and printed.
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, supplierId + QStringLiteral("|甲供应商"));
        return no1;
    }
    LineEntry entry(const QString& barcode, const QString& price, const QString& qty)
    {
        // The remaining LineEntry fields are left at their defaults; only these four matter to a
        // purchase line here.
        return {QStringLiteral("1|甲供应商"), barcode, price, qty};
    }
    QVariant lineValue(qint64 rowid, const QString& column)
    {
        // A column name can't be a bound parameter, so it is put into the SQL text and must be a
        // literal from the test; the rowid is bound.
        return fx.main().value(QStringLiteral("SELECT %1 FROM cycg_input WHERE rowid = ?").arg(column), {rowid});
    }
};

TEST(DocumentNumber, PrefixAndAtLeastFiveDigits)
{
    // 99999 and 100000 sit on either side of the padding width: the sixth digit lengthens the
    // number instead of being cut.
    const struct { qint64 no1; const char* number; } cases[] = {
        {1, "GSJH00001"}, {12, "GSJH00012"}, {99999, "GSJH99999"}, {100000, "GSJH100000"}};
    for (const auto& c : cases) EXPECT_EQ(DocumentService::documentNumber("GSJH", c.no1), QString::fromUtf8(c.number));
}

TEST(DocumentNumber, BaseIsTheNumberUpToItsFirstUnderscore)
{
    EXPECT_EQ(DocumentService::vGetBaseDocumentNumber(" GSJH00012_3 "), "GSJH00012");
    // Cutting at the last underscore would leave GSJH00012_1 here, so this case pins the first
    // one.
    EXPECT_EQ(DocumentService::vGetBaseDocumentNumber("GSJH00012_1_2"), "GSJH00012");
    EXPECT_EQ(DocumentService::vGetBaseDocumentNumber("GSJH00012"), "GSJH00012");
}

TEST_F(DocumentServiceTest, NewHeadIsNumberedFromTheNo1TheDatabaseGives)
{
    // SQLite has no sequence row for a table until its first autoincrement insert, and nothing in
    // sqlite_sequence prevents duplicates, so the row is added only if missing.
    fx.main().exec("INSERT INTO sqlite_sequence (name, seq) SELECT 'cycg_head', 11 "
                   "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'cycg_head')");
    // Covers the other case, where the row already existed with some other value. With 11 as the
    // last number used, the next head must be 12.
    fx.main().exec("UPDATE sqlite_sequence SET seq = 11 WHERE name = 'cycg_head'");
    const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
    EXPECT_EQ(no1, 12);
    const auto h = svc.head(no1);
    // Stops the test here if the head is missing, as h is dereferenced below.
    ASSERT_TRUE(h);
    EXPECT_EQ(h->table1, "GSJH00012");
    EXPECT_EQ(h->date, "2026-03-01");
    // A new head's flag is NULL in the table, not an empty string, so SQL testing flag = '' would
    // not find unposted documents.
    EXPECT_TRUE(fx.main().value("SELECT flag FROM cycg_head WHERE no1 = ?", {no1}).isNull());
}

TEST_F(DocumentServiceTest, RepeatedBarcodeMergesAtTheWeightedPrice)
{
    fx.addArticle("A001", "衬衫");
    const qint64 no1 = newDocWithSupplier();
    const qint64 first = svc.writeLine(no1, entry("A001", "10.00", "2"));
    // The spaces around the barcode are trimmed before matching, so this finds the first line and
    // returns its rowid.
    const qint64 second = svc.writeLine(no1, entry(" A001 ", "12.00", "3"));
    EXPECT_EQ(first, second);
    ASSERT_EQ(svc.lines(no1).size(), 1u);
    const Line l = svc.lines(no1).front();
    EXPECT_DOUBLE_EQ(l.amount1, 5);
    // 2 x 10 + 3 x 12 = 56, and 56 / 5 = 11.2. The price follows from money and quantity and is
    // not the last one entered.
    EXPECT_DOUBLE_EQ(l.summoneny, 56);
    EXPECT_DOUBLE_EQ(l.price, 11.2);
    EXPECT_EQ(l.idname, "1");
    EXPECT_EQ(svc.totals(no1).quantityText, "5");
    EXPECT_EQ(svc.totals(no1).moneyText, "￥56.00");

    // A loaded line corrected to 4 at 9.50 holds exactly that.
    svc.overwriteLine(first, entry("A001", "9.50", "4"));
    // Overwriting replaces where writeLine would add: the former 5 pieces and 56 are gone, leaving
    // 4 x 9.5 = 38.
    EXPECT_DOUBLE_EQ(lineValue(first, "amount1").toDouble(), 4);
    EXPECT_DOUBLE_EQ(lineValue(first, "price").toDouble(), 9.5);
    EXPECT_DOUBLE_EQ(lineValue(first, "summoneny").toDouble(), 38);
    // The grid's barcode is the stored line's, whatever the letters' case.
    svc.overwriteLine(first, entry(" a001 ", "9.00", "3"));
    EXPECT_DOUBLE_EQ(lineValue(first, "summoneny").toDouble(), 27);
}

TEST_F(DocumentServiceTest, ConfirmationChecksInOrder)
{
    // Each entry breaks one rule only, so its message shows which check stopped it. A blank price
    // and a malformed one give different texts, and "00" is refused like "0" because the quantity
    // is judged by its value.
    const struct { LineEntry e; const char* message; } cases[] = {
        {{"", "A001", "1.00", "1"}, "请选择供应商！"},
        {{"1|甲", "  ", "1.00", "1"}, "未选条码"},
        {{"1|甲", "A001", " ", "1"}, "价格不能为空！"},
        {{"1|甲", "A001", "12.5.3", "1"}, "价格输入有误！"},
        {{"1|甲", "A001", "1.00", ""}, "数量未输！"},
        {{"1|甲", "A001", "1.00", "0"}, "数量未输！"},
        {{"1|甲", "A001", "1.00", "00"}, "数量未输！"},
    };
    for (const auto& c : cases) {
        const Guard g = svc.checkEntry(c.e);
        EXPECT_FALSE(g.pass) << c.message;
        EXPECT_EQ(g.text, QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(svc.checkEntry({"1|甲", "A001", "12", "3"}).pass);
    // A trailing decimal point still counts as a number, unlike the second point in 12.5.3.
    EXPECT_TRUE(svc.checkEntry({"1|甲", "A001", "12.", "3"}).pass);
}

TEST_F(DocumentServiceTest, AttributesComeFromTheSegmentsInUse)
{
    // Colour at 5-6 and size at 7-8; style, custom and the rest unused.
    fx.setBarcodeStructure({{"barcodelen", 8}, {"sehao", 5}, {"sehaolen", 2}, {"chima", 7}, {"chimalen", 2}});
    // Only colour 01 is given a name. Positions count from 1, so AAAA0138 splits into colour "01"
    // at 5-6 and size "38" at 7-8.
    fx.addCode("m_sehao", "01", "红");
    fx.addArticle("AAAA0138", "外套");
    const qint64 no1 = newDocWithSupplier();
    const qint64 known = svc.writeLine(no1, entry("AAAA0138", "1.00", "1"));
    // A barcode without an article is still written as a line; it gets placeholder texts instead
    // of being refused.
    const qint64 unknown = svc.writeLine(no1, entry("ZZZZ99", "1.00", "1"));

    EXPECT_EQ(lineValue(known, "m_huohao").toString(), "外套");
    EXPECT_EQ(lineValue(known, "m_sehao").toString(), "红");
    EXPECT_EQ(lineValue(known, "m_chima").toString(), "unknown"); // code "38" has no row
    // NULL marks a segment the barcode structure doesn't use, which differs from a used segment
    // whose code has no name.
    EXPECT_TRUE(lineValue(known, "m_type").isNull());              // segment not used
    // The placeholder for a missing article is spelt differently from the one for missing codes,
    // so each has to be matched exactly.
    EXPECT_EQ(lineValue(unknown, "m_huohao").toString(), "unkown");
    EXPECT_EQ(lineValue(unknown, "m_chima").toString(), "unknown"); // cut short: empty code
}

TEST_F(DocumentServiceTest, PartyComboWritesOnlyAnId)
{
    const qint64 no1 = newDocWithSupplier("7");
    // Written before the supplier changes, so the test can see that existing lines follow the
    // head.
    svc.writeLine(no1, entry("A001", "1.00", "1"));
    // The padding is trimmed and only the 12 before the bar is stored, on the head and on its
    // lines.
    EXPECT_TRUE(svc.setParty(no1, " 12|乙供应商 "));
    EXPECT_EQ(svc.head(no1)->party, "12");
    EXPECT_EQ(svc.lines(no1).front().idname, "12");
    // The combo showing a name holds no id: nothing changes.
    EXPECT_FALSE(svc.setParty(no1, "乙供应商"));
    EXPECT_EQ(svc.head(no1)->party, "12");
    EXPECT_EQ(svc.lines(no1).front().idname, "12");
}

TEST_F(DocumentServiceTest, DeleteDocumentTakesOnlyItsOwnLines)
{
    const qint64 a = newDocWithSupplier();
    const qint64 b = newDocWithSupplier();
    svc.writeLine(a, entry("A001", "1.00", "1"));
    svc.writeLine(a, entry("A002", "1.00", "1"));
    // A001 is on both documents, so a delete that matched by barcode instead of document would
    // show up here.
    svc.writeLine(b, entry("A001", "1.00", "1"));
    svc.deleteDocument(a);
    EXPECT_FALSE(svc.head(a));
    EXPECT_TRUE(svc.lines(a).empty());
    EXPECT_EQ(svc.lines(b).size(), 1u);
}

TEST(DocumentGuards, EveryHeadOperationOverTheFourStates)
{
    // The flag alone sets the state: empty is unposted, 是 posted, 冲 a reversal. An empty optional
    // stands for a list without a current document.
    auto headWith = [](const char* flag) {
        Head h;
        h.no1 = 1;
        h.flag = QString::fromUtf8(flag);
        return std::optional<Head>(h);
    };
    const std::optional<Head> none;
    const auto unposted = headWith("");
    const auto posted = headWith("是");
    const auto reversal = headWith("冲");
    const auto I = msgbox::Icon::Information;
    const auto N = msgbox::Icon::None;
    // One row for each operation, with the text expected in each state. Reversing is the one
    // operation that needs a posted document, and deleting a line is the only one that passes on a
    // reversal.
    struct Case {
        const char* op;
        std::function<Guard(const std::optional<Head>&)> guard;
        const char* msgNone; const char* msgUnposted; const char* msgPosted; const char* msgReversal;
        msgbox::Icon iconPosted;
    };
    // "" = passes; "-" = stops without a message.
    const Case cases[] = {
        {"edit", [](auto& h) { return DocumentService::guardEdit(h); },
         "没有数据，不能修改！", "", "已经记帐，不能修改！", "冲红不能修改！", N},
        {"delete", [](auto& h) { return DocumentService::guardDelete(h); },
         "-", "", "你不能删除已经记帐的单据号", "冲红不能删除！", I},
        {"delete line", [](auto& h) { return DocumentService::guardDeleteLine(h, 1); },
         "-", "", "你不能删除已经记帐的数据！", "", I},
        {"post", [](auto& h) { return DocumentService::guardPost(h, 1); },
         "-", "", "此单据号已经记帐过", "此单据号已经记帐过", I},
        {"reverse", [](auto& h) { return DocumentService::guardReverse(h, 1, true); },
         "-", "未记帐不能冲红！", "", "冲红单不能冲红！", N},
    };
    // A silent stop and a pass may both carry no text, so callers must go by pass and not by an
    // empty message; "-" keeps the two apart in the table.
    auto expect = [](const Case& c, const Guard& g, const char* want, const char* state) {
        const QString w = QString::fromUtf8(want);
        SCOPED_TRACE(std::string(c.op) + " / " + state);
        if (w.isEmpty()) {
            EXPECT_TRUE(g.pass);
        } else if (w == "-") {
            EXPECT_FALSE(g.pass);
            EXPECT_TRUE(g.text.isEmpty());
        } else {
            EXPECT_FALSE(g.pass);
            EXPECT_EQ(g.text, w);
        }
    };
    for (const auto& c : cases) {
        expect(c, c.guard(none), c.msgNone, "empty list");
        expect(c, c.guard(unposted), c.msgUnposted, "unposted");
        expect(c, c.guard(posted), c.msgPosted, "posted");
        expect(c, c.guard(reversal), c.msgReversal, "reversal");
        // A guard that passes has no box, so there is no icon to compare; this skips reversing,
        // which passes on a posted head.
        if (!c.guard(posted).pass) {
            EXPECT_EQ(c.guard(posted).icon, c.iconPosted) << c.op;
        }
    }
    // Documents without lines.
    EXPECT_EQ(DocumentService::guardDeleteLine(unposted, 0).text, "没有可以删除的数据行");
    // The second argument is the number of lines. Zero gives a message when posting or deleting a
    // line, but stops a reversal silently.
    EXPECT_EQ(DocumentService::guardPost(unposted, 0).text, "空单不能记帐！");
    EXPECT_TRUE(DocumentService::guardReverse(posted, 0, true).text.isEmpty());
    EXPECT_FALSE(DocumentService::guardReverse(posted, 0, true).pass);
    // Without the reversal right nothing is said.
    EXPECT_FALSE(DocumentService::guardReverse(posted, 1, false).pass);
    EXPECT_TRUE(DocumentService::guardReverse(posted, 1, false).text.isEmpty());
}

TEST_F(DocumentServiceTest, PrintFillsTheScratchTablesInBarcodeOrder)
{
    fx.addArticle("C3", "丙");
    fx.addArticle("A1", "甲");
    fx.addArticle("B2", "乙");
    const qint64 no1 = newDocWithSupplier();
    // Lines are entered out of barcode order on purpose, and the thousand pieces bring the
    // grouping comma into both totals: 1000 + 1 + 2 = 1,003 and 3000 + 1 + 5 = 3,006.
    svc.writeLine(no1, entry("C3", "3.00", "1000"));
    svc.writeLine(no1, entry("A1", "1.00", "1"));
    svc.writeLine(no1, entry("B2", "2.50", "2"));
    const Totals t = svc.totals(no1);
    EXPECT_EQ(t.quantityText, "1,003");
    EXPECT_EQ(t.moneyText, "￥3,006.00");
    // A leftover row from an earlier print; the fill has to clear it, or the count below would be
    // 4.
    fx.main().exec("INSERT INTO report_body (barcode) VALUES ('old print')");

    svc.fillPrintTables(no1, t, {"本公司", "010-1", "010-2", ""});
    // There is no ORDER BY here, so the order seen is the one in which the fill wrote the rows.
    const auto body = fx.main().rows("SELECT barcode, m_huohao, price, amount1, summoneny FROM report_body");
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(body[0][0].toString(), "A1");
    EXPECT_EQ(body[1][0].toString(), "B2");
    EXPECT_EQ(body[2][0].toString(), "C3");
    EXPECT_EQ(body[1][1].toString(), "乙");
    EXPECT_DOUBLE_EQ(body[1][4].toDouble(), 5.0);
    const auto head = fx.main().first("SELECT table1, Company_in, Tel_in, Fax_in, fax_out, Num, Moneny, Company_out, "
                                      "(SELECT COUNT(*) FROM report_head) FROM report_head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value(0).toString(), svc.head(no1)->table1);
    EXPECT_EQ(head->value(1).toString(), "本公司");
    EXPECT_EQ(head->value(2).toString(), "010-1");
    EXPECT_EQ(head->value(3).toString(), "010-2");
    // fax_out holds the document's date, not a fax number.
    EXPECT_EQ(head->value(4).toString(), "2026-03-01");
    EXPECT_EQ(head->value(5).toString(), "1,003");
    EXPECT_EQ(head->value(6).toString(), "￥3,006.00");
    // Left NULL rather than empty, which matters to any SQL that joins it with ||.
    EXPECT_TRUE(head->value(7).isNull());
    // The head table must hold exactly one row after a fill, as the report describes one document.
    EXPECT_EQ(head->value(8).toInt(), 1);
}

} // namespace
