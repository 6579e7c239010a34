// The line queries of sales, returns and transfers on a small fixture: what
// each of these kinds adds to the design (a stamp in a line column's place,
// the date sort on its own stamp, the transfer pair, the party texts kept as
// typed, the sign after the currency, the pair's print slots).
#include "platform/db/database.h"
#include "queries/line_query.h"
#include "queries/party_panel.h"
#include "testkit/fixture.h"

using namespace queries;

namespace {

// Each test inserts heads and lines of one kind, lets a LineQueryRunner fill that kind's work
// table, and reads the rows back through the runner's own view select. The panel and print test
// goes on from the same work rows. Parties, heads and lines are tied together by literal numbers,
// so the order of the inserts is part of the test data.
class LineQueryKindsTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        // The insert order gives the keys that the tests write as texts: 东柜 is 1, 王'记 is 2, 西柜 is
        // 3. transfers() relies on this in idname and idname1. The quote in 王'记 shows whether a
        // party name survives its way into the SQL.
        for (const char* name : {"东柜", "王'记", "西柜"})
            db.run("INSERT INTO zhuangui_base (name, tele, address) VALUES (?, 't', 'a')", {QString::fromUtf8(name)});
        // O'Neil gets key 1 and 甲商 key 2, the ids that the distributor sale heads carry.
        for (const char* name : {"O'Neil", "甲商"})
            db.run("INSERT INTO saler_base (name) VALUES (?)", {QString::fromUtf8(name)});
        db.run("INSERT INTO supplier_base (name) VALUES ('甲服饰'), ('乙服饰')");
    }

    // Writes one placeholder per value, so columns must name as many columns as there are values.
    // Table and column names go into the SQL as they stand; only the values are bound.
    void head(const QString& table, const QString& columns, const QVariantList& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i) marks << "?";
        fx.main().run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(',')), values);
    }
    // The six values come in the order number of the head, barcode, idname, price, quantity,
    // money. A kind whose lines need no idname still has to pass an empty text there.
    void line(const QString& table, const QVariantList& values)
    {
        fx.main().run(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                     "VALUES (?, ?, ?, ?, ?, ?)")
                          .arg(table),
                      values);
    }
    // The shown rows' values of one work column, in view order.
    QStringList shown(const KindSource& s, const QString& column, const View& view = {})
    {
        // Only builds a select over the work table, so a run must have filled that table first.
        const Condition v = LineQueryRunner(fx.main(), s).viewSelect(view);
        // The select has one field ahead of the work columns, hence the + 1. The column must be
        // one of workColumns(): an unknown name gives -1 + 1 = 0 and reads that leading field
        // instead.
        const int at = int(s.workColumns().indexOf(column)) + 1;
        QStringList out;
        for (const auto& r : fx.main().rows(v.sql, v.values)) out << r.at(at).toString();
        return out;
    }
    // Two counter transfers from 东柜: to 王'记 and to 西柜.
    void transfers(const QString& heads, const QString& lines)
    {
        // Transfer heads hold both parties by name, while the lines below hold each party's key
        // and name. The lines point to heads '1' and '2', so the head table must be empty before
        // this call.
        head(heads, "table1, date, id, id1", {"DH1", "2026-06-03", "东柜", "王'记"});
        head(heads, "table1, date, id, id1", {"DH2", "2026-06-04", "东柜", "西柜"});
        fx.main().run(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, idtxt, idname1, idtxt1, price, amount1, "
                                     "summoneny) VALUES ('1', 'T1', '1', '东柜', '2', '王''记', 10, 2, 20), "
                                     "('2', 'T2', '1', '东柜', '3', '西柜', 5, 1, 5)")
                          .arg(lines));
    }
};

TEST_F(LineQueryKindsTest, ReturnsSortByTheirReturnDateWithTopN)
{
    head("zhuangui_back_head", "table1, date, id", {"ZGTH1", "2026-06-01", "1"});
    head("zhuangui_back_head", "table1, date, id", {"ZGTH2", "2026-06-09", "1"});
    line("zhuangui_back_body", {"1", "R1", "1", 10, 1, 10});
    line("zhuangui_back_body", {"2", "R2", "1", 10, 1, 10});
    const KindSource& s = counterReturnSource();
    // The result counts the heads found, and an empty list of criterion texts filters nothing, so
    // both returns match.
    ASSERT_EQ(LineQueryRunner(fx.main(), s).run({Criterion::BarcodePrefix, {}}), 2);
    EXPECT_EQ(shown(s, "rkdate"), (QStringList{"1", "1"})); // the head's counter
    // The second figure of a View is the top N, where 0 keeps all rows. Both lines cost 10, so a
    // top 1 still ranked by price would keep both as a tie; the single row shows that the rank
    // follows backdate.
    const View newestFirst{sortItemIndex("日期降序↓"), 1};
    EXPECT_EQ(shown(s, "backdate", newestFirst), QStringList{"2026-06-09"});
    EXPECT_EQ(shown(s, "backdate", {sortItemIndex("日期升序↑"), 0}), (QStringList{"2026-06-01", "2026-06-09"}));
}

TEST_F(LineQueryKindsTest, CompanyReturnsCarryTheSupplierNameInIdnameAndTotalWithTheSignAfterTheCurrency)
{
    head("company_back_head", "table1, date, saler_id", {"GSTH1", "2026-06-02", "1"});
    head("company_back_head", "table1, date, saler_id", {"GSTH2", "2026-06-05", "2"});
    line("company_back_body", {"1", "C1", "1", 5, -3, -15});
    line("company_back_body", {"2", "C2", "2", 5, 1, 5});
    const KindSource& s = companyReturnSource();
    LineQueryRunner runner(fx.main(), s);
    ASSERT_EQ(runner.run({Criterion::Party, {"甲服饰"}}), 1);
    // The line was stored with idname '1', so the name seen here was written over the line's own
    // value.
    EXPECT_EQ(shown(s, "idname"), QStringList{"甲服饰"});
    EXPECT_EQ(shown(s, "backdate"), QStringList{"2026-06-02"});
    // The stamp takes the place of the line column and is not added as a second column of the same
    // name.
    EXPECT_EQ(s.workColumns().count("idname"), 1);
    // Only the first head belongs to 甲服饰, so the total is its line of -15; the other supplier's 5
    // would make it -10.
    EXPECT_EQ(runner.totals({}).moneyText, "￥-15.00");
}

TEST_F(LineQueryKindsTest, DistributorSalesMatchThePartyTextLiterally)
{
    head("saler_head_sale", "table1, buydate, id", {"XS1", "2026-06-01", "1"});
    head("saler_head_sale", "table1, buydate, id", {"XS2", "2026-06-02", "2"});
    line("saler_body_sale", {"1", "S1", "", 10, 1, 10});
    line("saler_body_sale", {"2", "S2", "", 10, 1, 10});
    const struct {
        const char* text;
        int heads;
        QStringList barcodes;
    } cases[] = {{"O'", 1, {"S1"}}, {"%", 0, {}}, {"_", 0, {}}, {"甲", 1, {"S2"}}};
    const KindSource& s = distributorSaleSource();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // As wildcards, % and _ would match both distributors. They follow a run that found S1, so
        // their empty lists also show that a run without heads clears the rows of the run before.
        EXPECT_EQ(LineQueryRunner(fx.main(), s).run({Criterion::Party, {QString::fromUtf8(c.text)}}), c.heads);
        EXPECT_EQ(shown(s, "barcode"), c.barcodes);
    }
}

TEST_F(LineQueryKindsTest, TransferPairFiltersByNameAndBlanksOnlyCountForDistributors)
{
    // Both kinds get the same rows, so a different count for the same texts comes from the
    // source's own rule.
    transfers("zhuangui_diaohuo_head", "zhuangui_diaohuo_body");
    transfers("saler_diaohuo_head", "saler_diaohuo_body");
    const struct {
        const KindSource* source;
        QStringList texts;
        int heads;
    } cases[] = {
        {&counterTransferSource(), {"", "王'记"}, 1},
        {&counterTransferSource(), {"东柜", ""}, 2},
        {&counterTransferSource(), {"东柜", "西柜"}, 1},
        {&counterTransferSource(), {"  ", ""}, 2},   // blanks are no criterion
        {&distributorTransferSource(), {"  ", ""}, 0}, // compared as typed
        {&distributorTransferSource(), {"", "王'记"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.join('|').toStdString());
        EXPECT_EQ(LineQueryRunner(fx.main(), *c.source).run({Criterion::TransferParties, c.texts}), c.heads);
    }
}

TEST_F(LineQueryKindsTest, TransferPanelAndPrintOfThePair)
{
    transfers("zhuangui_diaohuo_head", "zhuangui_diaohuo_body");
    const KindSource& s = counterTransferSource();
    LineQueryRunner runner(fx.main(), s);
    ASSERT_EQ(runner.run({Criterion::TransferParties, {"", "王'记"}}), 1);
    EXPECT_EQ(shown(s, "dhdate"), QStringList{"2026-06-03"});
    // Takes the sender's key and the receiver's name from the first shown row, as the grid would.
    // value(0) gives an empty text when no row is shown.
    const PanelKeys keys = followRow({}, PanelKeys{shown(s, s.panel.workKey).value(0), shown(s, s.panel.receivingWork).value(0)});
    EXPECT_EQ(partyPanelValues(fx.main(), s.panel, keys.id).mid(0, 2), (QStringList{"1", "东柜"}));
    EXPECT_EQ(keys.receiving, "王'记");

    // The same criterion texts as in the run are handed over again, because they fill the header
    // slots.
    runner.fillPrintTables({}, Criterion::TransferParties, {"", "王'记"}, "全部", "价格升序↑", runner.totals({}));
    // Num is the quantity, 2 pieces at 10 making ￥20.00, not the count of lines. The sort text is
    // expected in Tel_in and the sort column stays empty; coalesce lets a Null there pass as
    // empty.
    const auto row = fx.main().first("SELECT Tel_out, Fax_in, Tel_in, address_out, Num, Moneny, coalesce(sort, '') "
                                     "FROM report_head");
    QStringList printed;
    for (int i = 0; i < 7; ++i) printed << row->value(i).toString();
    EXPECT_EQ(printed, (QStringList{"", "王'记", "价格升序↑", "全部", "2", "￥20.00", ""}));
}

} // namespace
