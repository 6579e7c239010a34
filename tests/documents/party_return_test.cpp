// What the counter return and the distributor return share, as one table
// over the two: the stock and pending labels, the entry test against the
// party's stock less its unposted returns, a change of party moving the
// pending quantities, posting into company stock (valued each its own way)
// and reversal back.
#include "documents/counter_return.h"
#include "documents/distributor_return.h"
#include "documents/document_service.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "testkit/fixture.h"

using namespace documents;

namespace {

// One row per kind of return: the member under test, the tables its goods move through and the
// texts and amounts in which the two kinds differ. Each test below runs once for each row.
struct Returning {
    const char* name;
    const DocumentFormMember& (*member)();
    const char *base, *key;    // the parties' master table and its key
    // The party's stock rows, its counters (amountkc, and amount1 for pending), the lines, and the
    // posted copies of lines. A line counts as pending as far as the posted lines don't offset it.
    const char *stock, *counters, *lines, *postedLines;
    QString party, other, otherName; // "id|name" as the party box gives it
    QString noStock, short1;         // the refusals without stock, and of a new line short of it
    // Company row A of 5 worth 400 after 2 returned at 100: re-valued at the
    // line's price (the counter), or its money grown by the line's (the distributor).
    double companyMoneyAfter;
};
// GoogleTest finds this by argument-dependent lookup, so a failure names the kind of return
// instead of dumping the struct's bytes.
void PrintTo(const Returning& r, std::ostream* os) { *os << r.name; }

// The last number of each row comes from 5 pieces worth 400 plus 2 at 100: the counter gives 7 *
// 100 = 700, the distributor 400 + 2 * 100 = 600.
const Returning kReturns[] = {
    {"counter", counterReturnKind, "zhuangui_base", "zhuangui_id", "zhuangui_kc_body", "zhuangui_amount",
     "zhuangui_back_body", "zhuangui_back_body_kc", "1|东门", "2|西门", "西门", "专柜没有库存！不能退货！",
     "专柜库存不足！", 700},
    {"distributor", distributorReturnKind, "saler_base", "saler_id", "saler_kc_body", "saler_amount",
     "saler_back_body", "saler_back_body_kc", "1|华东商贸", "2|南方服饰", "南方服饰", "经销商没有库存！不能退货！",
     "库存不足，请检查输入的退货数量！", 600},
};

// Passed for posting and reversal, and kept different from the date of the documents that back()
// creates.
const QDate kToday(2026, 5, 20);

class PartyReturnTest : public testkit::TovalinTest, public ::testing::WithParamInterface<Returning> {
protected:
    // Must stay declared before svc, whose initializer reads r.member(); members are initialized
    // in order of declaration.
    const Returning& r = GetParam();
    DocumentService svc{fx.main(), fx.product(), r.member()};

    void SetUp() override
    {
        // Both barcodes need an article, or checkEntry would refuse them as unknown before it
        // looks at stock. C is left out here, and the test that needs it adds it.
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.addArticle("B", "长裤", "80.00", "30.00");
        // The names must match the part after the bar in the "id|name" texts: "1|东门" is stored as
        // id 1 with name 东门.
        fx.main().exec(QStringLiteral("INSERT INTO %1 (%2, name) VALUES (1, ?), (2, ?)").arg(r.base, r.key),
                       {r.party.section(u'|', 1), r.otherName});
    }
    // The party's stock row and counters of a barcode: qty pieces worth money, pending as given.
    void partyStock(const char* barcode, double qty, const char* party = "1", double money = 0, double pending = 0)
    {
        // Every call adds a new row to both tables and never updates one, so two calls for a
        // barcode give the party two stock rows. The price is fixed at 50 and is not tied to the
        // money given.
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                      "VALUES ('0', ?, ?, 50, ?, ?)")
                           .arg(r.stock),
                       {barcode, party, qty, money});
        fx.main().exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, ?, ?, ?)").arg(r.counters),
                       {barcode, party, qty, pending});
    }
    // Money is price times quantity, so 80 and 5 give a row worth 400. Only the stock row is made;
    // a test that wants company counters inserts them itself.
    void companyStock(const char* barcode, double price, double qty)
    {
        fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', ?, ?, ?, ?)",
                       {barcode, price, qty, price * qty});
    }
    // Party 1's stock row (amount1, summoneny) and counters (amountkc, pending) of a barcode.
    QVariantList partyBooks(const char* barcode)
    {
        // The join needs a row in both tables, so this reads nothing for a barcode that has a
        // stock row but no counters. Callers index the result: 0 quantity, 1 money, 2 amountkc, 3
        // pending.
        return fx.row(QStringLiteral("SELECT k.amount1, k.summoneny, a.amountkc, a.amount1 FROM %1 k, %2 a WHERE "
                                  "k.barcode = ? AND k.idname = '1' AND a.barcode = k.barcode AND a.idname = '1'")
                       .arg(r.stock, r.counters),
                   {barcode});
    }
    QVariantList companyRow(const char* barcode)
    {
        return fx.row("SELECT amount1, summoneny, price FROM company_kc_body WHERE barcode = ?", {barcode});
    }
    // Writes straight to the table, past the service, so the pending counter does not move and
    // price and money stay unset. The number needs no document head.
    void line(const char* table, const char* no1, const char* barcode, const char* party, double q)
    {
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, amount1) VALUES (?, ?, ?, ?)").arg(table),
                       {no1, barcode, party, q});
    }
    // A new unposted return for party 1, ready for lines. The party is set before any line is
    // written, so no pending quantity has to move.
    qint64 back()
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, r.party);
        return no1;
    }
};

TEST_P(PartyReturnTest, StockAndPendingLabelsCountThePartysRowsAndUnpostedLines)
{
    // The document itself has no lines; it only tells stockLabels which party to count for.
    const qint64 doc = back();
    // A: two stock rows 3 + 4; lines 5 + 4 and a posted 6.
    partyStock("A", 3);
    partyStock("A", 4);
    line(r.lines, "90", "A", "1", 5);
    line(r.lines, "91", "A", "1", 4);
    // The posted 6 stands in both tables and cancels out: 5 + 4 + 6 - 6 leaves 9 pending. The
    // counters were seeded with 0 pending, so the label has to come from the lines.
    line(r.lines, "92", "A", "1", 6);
    line(r.postedLines, "92", "A", "1", 6);
    // B: posted 6, its reversal -6 and the re-issued copy 6.
    partyStock("B", 8);
    // Lines sum to 6 and posted lines to 0, so the unposted copy alone remains as 6 pending.
    for (double q : {6.0, -6.0, 6.0}) line(r.lines, "93", "B", "1", q);
    for (double q : {6.0, -6.0}) line(r.postedLines, "93", "B", "1", q);
    // Another party's stock and lines count for nothing here.
    partyStock("A", 50, "2");
    line(r.lines, "94", "A", "2", 20);
    const struct {
        const char* barcode;
        QString stock, pending;
    } cases[] = {{"A", "最大库存：7", "已退货：9"}, {"B", "最大库存：8", "已退货：6"}, {"C", "最大库存：0", "已退货：0"}};
    for (const auto& c : cases) EXPECT_EQ(svc.stockLabels(doc, c.barcode), qMakePair(c.stock, c.pending)) << c.barcode;
    // 6 pending plus 1 stays within the 8 in stock, so the entry passes with an empty text.
    EXPECT_EQ(svc.checkEntry({r.party, "B", "10", "1"}, doc).text, "");
    // C gets its article only now: without one the refusal would be the unknown-barcode text, not
    // the one for missing stock.
    fx.addArticle("C", "帽子", "20.00", "5.00");
    EXPECT_EQ(svc.checkEntry({r.party, "C", "10", "1"}, doc).text, r.noStock);
}

TEST_P(PartyReturnTest, EntryIsTestedAgainstThePartysStockLessItsUnpostedReturns)
{
    partyStock("A", 10);
    line(r.lines, "90", "A", "1", 3);
    const qint64 doc = back();
    // Kept as the id of a loaded line. checkEntry takes this line's old 5 out of the pending 8
    // before it adds the new quantity.
    const qint64 loaded = svc.writeLine(doc, {r.party, "A", "10", "5"}); // 8 pending with the other 3
    // The limit is inclusive: a new 2 makes 8 + 2 = 10 and passes, a new 3 makes 11. For the
    // loaded line, 3 + 7 = 10 passes and 3 + 8 = 11 does not. The rows with an empty price show
    // that missing stock is reported before a missing price. A loaded id of 0 means a new line.
    const struct {
        const char* name;
        QString party;
        const char* barcode;
        const char* price;
        const char* qty;
        qint64 loaded;
        QString refusal;
    } cases[] = {
        {"new 2 of 10 with 8 pending", r.party, "A", "10", "2", 0, ""},
        {"new 3", r.party, "A", "10", "3", 0, r.short1},
        {"loaded 5 to 7", r.party, "A", "10", "7", loaded, ""},
        {"loaded 5 to 8", r.party, "A", "10", "8", loaded, "库存不足，请检查输入的退货数量！"},
        {"no stock", r.party, "B", "", "", 0, r.noStock},
        {"nothing looked up", r.party, "", "", "", 0, r.noStock},
        {"unknown", r.party, "NOPE", "10", "1", 0, "此条码没有建挡,你需要先输入此条码的相关信息"},
        {"no party", "", "A", "10", "1", 0, r.noStock},
        {"no price", r.party, "A", "", "1", 0, "价格不能为空！"},
        {"no quantity", r.party, "A", "10", "0", 0, "数量未输入！"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(svc.checkEntry({c.party, c.barcode, c.price, c.qty}, doc, c.loaded).text, c.refusal) << c.name;
}

// Pending quantities are kept per party, so a change of party has to take them from the old
// party's counters, add them to the new one's and rewrite the lines' idname. Otherwise the old
// party would keep 4 pieces pending for a return that is no longer its own.
TEST_P(PartyReturnTest, ChoosingAnotherPartyMovesThePendingQuantities)
{
    partyStock("A", 10);
    partyStock("A", 10, "2");
    const qint64 doc = back();
    svc.writeLine(doc, {r.party, "A", "10", "4"});
    EXPECT_FALSE(svc.setParty(doc, r.otherName)) << "a name without an id leaves the party";
    EXPECT_EQ(svc.head(doc)->party, "1");
    ASSERT_TRUE(svc.setParty(doc, r.other));
    EXPECT_EQ(fx.main().rows(QStringLiteral("SELECT idname, amount1 FROM %1 ORDER BY idname").arg(r.counters)),
              (std::vector<QVariantList>{{"1", 0.0}, {"2", 4.0}}));
    EXPECT_EQ(fx.main().rows(QStringLiteral("SELECT idname FROM %1").arg(r.lines)), (std::vector<QVariantList>{{"2"}}));
}

TEST_P(PartyReturnTest, PostingMovesGoodsFromThePartyIntoCompanyStock)
{
    // A: party row 3 / 150 and company row 5 / 400, 2 returned @ 100.
    // B: party row 10 / 200 with 3 pending, 3 returned @ 20. C: no row
    // anywhere, as an imported line would leave it, 2 returned @ 30.
    partyStock("A", 3, "1", 150);
    // The 3 pending are seeded by hand because B's line is inserted by SQL below, past writeLine.
    // Posting takes 3 off the counter, which must end at 0.
    partyStock("B", 10, "1", 200, 3);
    companyStock("A", 80, 5);
    fx.main().exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES ('A', 5, 0)");
    const qint64 doc = back();
    svc.writeLine(doc, {r.party, "A", "100", "2"});
    const QString no1 = QString::number(doc);
    fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao, "
                                  "m_year, m_month, m_type, m_ling, m_sehao, m_chima) VALUES "
                                  "(?, 'B', '1', 20, NULL, 3, 60, '长裤', '', '', '', '', '', ''), "
                                  "(?, 'C', '1', 30, 0.5, 2, 60, '帽子', '26', '春', 'T', 'L', '红', 'XL')")
                       .arg(r.lines),
                   {no1, no1});
    svc.vPostDocument(doc, kToday);

    EXPECT_EQ(svc.head(doc)->flag, "是");
    // Party row A keeps 3 - 2 = 1 piece, valued at the line's 100 and not at its former 50 each; B
    // keeps 7 at 20 = 140. C has no row to reduce, so one is made holding -2 and -60. Posting
    // changes no company counters and creates none.
    const struct {
        const char* what;
        QVariantList got, want;
    } cases[] = {
        {"company row 5 / 400 + 2 @ 100, its price kept", companyRow("A"), {7.0, r.companyMoneyAfter, 80.0}},
        {"company counters stay", fx.row("SELECT amountkc, amount1 FROM company_amount WHERE barcode = 'A'"), {5.0, 0.0}},
        {"party row re-valued at the line's price, counters -2 / -2", partyBooks("A"), {1.0, 100.0, 1.0, 0.0}},
        {"party row 10 - 3 @ 20, counters 10 / 3", partyBooks("B"), {7.0, 140.0, 7.0, 0.0}},
        {"party row made from the line",
         fx.row(QStringLiteral("SELECT idname, price, discount, amount1, summoneny, m_huohao FROM %1 WHERE barcode = 'C'")
                 .arg(r.stock)),
         {"1", 30.0, 0.5, -2.0, -60.0, "帽子"}},
        {"company row made from the posted line",
         fx.row("SELECT no1, idname, price, amount1, summoneny, m_huohao, m_year, m_month, m_type, m_ling, m_sehao, "
             "m_chima FROM company_kc_body WHERE barcode = 'C'"),
         {no1, "1", 30.0, 2.0, 60.0, "帽子", "26", "春", "T", "L", "红", "XL"}},
        {"no company counters made", fx.row("SELECT COUNT(*) FROM company_amount"), {1}},
        {"every line posted", fx.row(QStringLiteral("SELECT COUNT(*) FROM %1").arg(r.postedLines)), {3}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // Compares whole rows, so a column lost or changed while a line is copied to the posted table
    // fails here. Each barcode has one line, which makes the order definite.
    EXPECT_EQ(fx.main().rows(QStringLiteral("SELECT * FROM %1 ORDER BY barcode").arg(r.postedLines)),
              fx.main().rows(QStringLiteral("SELECT * FROM %1 ORDER BY barcode").arg(r.lines)));
}

TEST_P(PartyReturnTest, ReversalBooksTheGoodsBackToTheParty)
{
    partyStock("A", 5, "1", 250);
    companyStock("A", 40, 1);
    const qint64 doc = back();
    svc.writeLine(doc, {r.party, "A", "40.1666666667", "3"});
    // Sets the money to exactly 120.5, which price times quantity only approximates. The reversal
    // must carry the stored money over rather than multiply again.
    fx.main().exec(QStringLiteral("UPDATE %1 SET summoneny = 120.5").arg(r.lines));
    fx.main().exec(QStringLiteral("UPDATE %1 SET w_moneny = 100, f_moneny = 7").arg(r.member().headTable));
    // Taken after writeLine, so the pending 3 is already in it, but before posting moves any
    // stock.
    const QVariantList before = partyBooks("A");
    svc.vPostDocument(doc, kToday);
    const QVariantList posted = partyBooks("A"), companyPosted = companyRow("A");
    ASSERT_EQ(posted.value(2), 2.0);

    const ReversalResult rev = svc.vReverseDocument(doc, kToday);
    const auto lines = [this](const char* table, qint64 no1) {
        return fx.main().rows(QStringLiteral("SELECT amount1, summoneny FROM %1 WHERE no1 = ?").arg(table),
                              {QString::number(no1)});
    };
    // The reversal's line is negated and posted at once; the copy's line keeps its sign and stays
    // unposted.
    EXPECT_EQ(lines(r.lines, rev.reversalNo1), (std::vector<QVariantList>{{-3.0, -120.5}}));
    EXPECT_EQ(lines(r.postedLines, rev.reversalNo1), (std::vector<QVariantList>{{-3.0, -120.5}}));
    EXPECT_EQ(lines(r.lines, rev.copyNo1), (std::vector<QVariantList>{{3.0, 120.5}}));
    EXPECT_EQ(svc.head(rev.reversalNo1)->flag, "冲");
    const Head copy = *svc.head(rev.copyNo1);
    EXPECT_EQ(copy.table1, QStringLiteral("%1%2").arg(r.member().prefix).arg(rev.copyNo1, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(numVal(copy.w_moneny), 100) << "the copy keeps the source's money";
    EXPECT_EQ(numVal(copy.f_moneny), 7);
    // Both stock rows move back by the line's quantity and money.
    const QVariantList party = partyBooks("A"), company = companyRow("A");
    // Quantity returns to 5, but money is compared with the state after posting: posting re-valued
    // the 2 remaining pieces at the line's price, so adding 120.5 does not restore the original
    // 250.
    EXPECT_DOUBLE_EQ(party.value(0).toDouble(), posted.value(0).toDouble() + 3);
    EXPECT_DOUBLE_EQ(party.value(0).toDouble(), before.value(0).toDouble());
    EXPECT_DOUBLE_EQ(party.value(1).toDouble(), posted.value(1).toDouble() + 120.5);
    EXPECT_EQ(party.value(2), before.value(2)) << "amountkc back to its value before posting";
    EXPECT_EQ(party.value(2), 5.0);
    EXPECT_EQ(party.value(3), 3.0) << "the copy holds its quantity as pending";
    EXPECT_DOUBLE_EQ(company.value(0).toDouble(), companyPosted.value(0).toDouble() - 3);
    EXPECT_DOUBLE_EQ(company.value(1).toDouble(), companyPosted.value(1).toDouble() - 120.5);

    // Stock rows lost since are made again from the line.
    fx.main().exec(QStringLiteral("DELETE FROM %1").arg(r.stock));
    fx.main().exec("DELETE FROM company_kc_body");
    // The same posted document can be reversed again. With both stock tables empty, each row
    // starts from the line alone: +3 and 120.5 for the party, -3 and -120.5 for the company.
    svc.vReverseDocument(doc, kToday);
    EXPECT_EQ(fx.row(QStringLiteral("SELECT amount1, summoneny, idname FROM %1").arg(r.stock)), (QVariantList{3.0, 120.5, "1"}));
    EXPECT_EQ(fx.row("SELECT amount1, summoneny FROM company_kc_body"), (QVariantList{-3.0, -120.5}));
}

// The name becomes the suffix of each test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Returns, PartyReturnTest, ::testing::ValuesIn(kReturns),
                         [](const ::testing::TestParamInfo<Returning>& info) { return std::string(info.param.name); });

} // namespace
