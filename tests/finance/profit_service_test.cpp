// Counter profit runs on an account set: the cost walk's worked example,
// the guarded divisions and run numbers, the refusals, a failing run, and
// the query's selections and print tables.
#include "finance/profit_service.h"

#include "platform/db/database.h"
#include "testkit/fixture.h"

using namespace finance;

namespace {

using Outcome = ProfitRun::Outcome;

// Googletest builds a new fixture object for each test, and the helpers write rows straight into
// the tables that the service reads.
class ProfitServiceTest : public testkit::TovalinTest {
protected:
    db::Database& main() { return fx.main(); }
    // fx belongs to the base class, so it is built before this member takes its database.
    ProfitService service{fx.main()};
    // A fixed day lets the expected rows hold "2026-06-01" as a literal.
    const QDate today{2026, 6, 1};

    void counter(int id, const QString& name)
    {
        main().run("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (?, ?)", {id, name});
    }
    void cost(const QString& barcode, double amount, double price)
    {
        main().run("INSERT INTO price_table (barcode, amount1, price) VALUES (?, ?, ?)", {barcode, amount, price});
    }
    // The caller picks no1, which ties the head to its line. The flag tells a purchase ("是") from
    // a reversal ("冲").
    void purchase(int no1, const QString& flag, const QString& barcode, double amount, double price)
    {
        main().run("INSERT INTO cycg_head (no1, table1, flag) VALUES (?, ?, ?)", {no1, QStringLiteral("GSJH%1").arg(no1), flag});
        // The line table gets the number as text, unlike the head.
        main().run("INSERT INTO cycg_input (no1, barcode, amount1, price) VALUES (?, ?, ?, ?)",
                   {QString::number(no1), barcode, amount, price});
    }
    // counterId is a text so that a test can store an id with blanks, such as " 5".
    void sold(const QString& counterId, const QString& barcode, double amount, double money)
    {
        main().run("INSERT INTO zhuangui_kc_body_sale (idname, barcode, amount1, summoneny, m_huohao) VALUES (?, ?, ?, ?, 'H1')",
                   {counterId, barcode, amount, money});
    }
    // The worked example: company 10 at 5 from 4 @ 2 and 6 @ 7 (a reversal
    // of 9 @ 1 before them); 5 sold for 500 on two lines.
    void workedExample()
    {
        counter(5, "专柜甲");
        cost("B1", 4, 2);
        // A second cost row for the same barcode: the run is expected to show 10 and 5 from this
        // one, not 4 and 2.
        cost("B1", 10, 5);
        // Were this reversal walked, the 5 sold would cost 5 × 1 and the remaining price would be
        // (50 − 5) / 5 = 9 instead of 7.
        purchase(1, "冲", "B1", 9, 1);
        purchase(2, "是", "B1", 4, 2);
        purchase(3, "是", "B1", 6, 7);
        sold("5", "B1", 3, 300);
        sold("5", "B1", 2, 200);
    }
    // The column order here is the order of the expected lists below, which are compared by index.
    // A barcode without a row gives an empty list.
    QVariantList row(const QString& barcode)
    {
        const auto r = main().rows("SELECT amount, p_price, p_SumMoneny, Sale_amount, Sale_Price, Moneny, s_SumMoneny,"
                                   " x_price, x_SumMoneny, X_Moneny, m_huohao, price, amount1, summoneny, no1, tongji_date,"
                                   " zhuangui_name FROM zhuangui_moneny WHERE barcode = ?",
                                   {barcode});
        return r.empty() ? QVariantList{} : r.front();
    }
    // A table name cannot be bound as a parameter, so it is put into the text; callers pass
    // literals.
    int count(const char* table) { return main().value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }
};

} // namespace

TEST_F(ProfitServiceTest, TheWorkedExample)
{
    workedExample();
    // The blanks around the name are trimmed before the counter is looked up.
    const ProfitRun r = service.run(" 专柜甲 ", today);
    EXPECT_EQ(r.outcome, Outcome::Done);
    EXPECT_EQ(r.table1, "ZGTJ0001");
    EXPECT_EQ(r.rows, 1) << "one row per barcode, not per line";
    const auto v = row("B1");
    // Average side: 500 − 5 × 5 = 475. Walked side: the 5 sold take 4 @ 2 and 1 @ 7, 15 in all, so
    // the rest costs (10 × 5 − 15) / (10 − 5) = 7, the stock 10 × 7 = 70 and the profit is 500 − 5
    // × 7 = 465.
    const QVariantList expected{"10", "5", 50.0, 5, 100.0, 475.0, 500.0, "7", 70.0, 465.0, "H1", 100.0, 5, 465.0,
                                QString::number(r.no1), "2026-06-01", "专柜甲"};
    // Stops the test here when the row is missing, since the loop below indexes both lists.
    ASSERT_EQ(v.size(), expected.size());
    for (int i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].toString(), expected[i].toString()) << i;
    EXPECT_EQ(main().value("SELECT Table1 || '|' || zhuangui_name || '|' || Date FROM zhuangui_moneny_head").toString(),
              "ZGTJ0001|专柜甲|2026-06-01");
    // The totals come back in cents, so the row's 465.0 is 46500 here.
    const ProfitTotals t = service.totals(ProfitService::runRows(QString::number(r.no1)));
    EXPECT_EQ(t.salesProfit, 46500);
    EXPECT_EQ(t.averageProfit, 47500);
    EXPECT_EQ(t.salesCost, 7000);
    EXPECT_EQ(t.sales, 50000);
    EXPECT_EQ(t.averageCost, 5000);
}

TEST_F(ProfitServiceTest, GuardedDivisionsAndExactSums)
{
    counter(1, "甲");
    cost("A", 10, 5);
    purchase(1, "是", "A", 10, 5);
    cost("C", 9, 3);
    purchase(2, "是", "C", 6, 3);
    purchase(3, "是", "C", 3, 4);
    // A: 10 bought less 10 sold leaves nothing to divide by, so x_price is 0 and the profit is the
    // whole 800. B: the return brings the quantity to 0, so the sale price is 0. N: no cost row
    // counts as amount 0 and price 0. C: (9 × 3 − 6 × 3) / (9 − 6) = 3, and 60 − 6 × 3 = 42.
    const struct {
        const char* name;
        const char* barcode;
        std::initializer_list<std::pair<double, double>> lines; // quantity, money
        QVariantList expected; // amount, p_price, Sale_amount, Sale_Price, Moneny, s_SumMoneny, x_price, X_Moneny
    } cases[] = {
        {"sold all the company bought", "A", {{10, 800}}, {"10", "5", 10, 80.0, 750.0, 800.0, "0", 800.0}},
        {"sold and returned", "B", {{3, 30}, {-3, -30}}, {"0", "0", 0, 0.0, 0.0, 0.0, "0", 0.0}},
        {"no cost row", "N", {{1, 0.5}, {1, 0.5}, {1, 0.5}}, {"0", "0", 3, 0.5, 1.5, 1.5, "0", 1.5}},
        {"a cost price with a fraction", "C", {{6, 60}}, {"9", "3", 6, 10.0, 42.0, 60.0, "3", 42.0}},
    };
    for (const auto& c : cases)
        for (const auto& [q, m] : c.lines) sold("1", c.barcode, q, m);
    // An assertion, because the loop below indexes into the row of each barcode.
    ASSERT_EQ(service.run("甲", today).rows, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto v = row(c.barcode);
        // Leaves out the two stock sums, v[2] and v[8].
        const QVariantList got{v[0], v[1], v[3], v[4], v[5], v[6], v[7], v[9]};
        for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].toString(), c.expected[i].toString()) << i;
    }
    // 7 of C sold: the walk takes 6 @ 3 and 1 @ 4 of the later purchase,
    // (9 × 3 − 22) / (9 − 7).
    main().run("DELETE FROM zhuangui_kc_body_sale");
    sold("1", "C", 7, 70);
    service.run("甲", today);
    // The first run's rows are still stored, so the newest row is read.
    EXPECT_EQ(main().value("SELECT x_price FROM zhuangui_moneny ORDER BY rowid DESC").toString(), "2.5");
    // Fifteen significant digits.
    EXPECT_EQ(generalNumber(34.0 / 3), "11.3333333333333");
}

// Ids and barcodes stored with blanks: the sums take every line whose
// trimmed id is the counter's, grouped by trimmed barcode; a barcode shows
// only when a line carries the id as stored, and its row is that line's.
// A purchase's later line of the barcode is not its first.
TEST_F(ProfitServiceTest, BlanksAroundIdsAndBarcodesAndAPurchasesFirstLine)
{
    counter(5, "甲");
    cost("B1", 20, 2);
    purchase(1, "是", "B1", 20, 2);
    // A second line of purchase 1 for the same barcode, at another price.
    main().run("INSERT INTO cycg_input (no1, barcode, amount1, price) VALUES ('1', 'B1', 5, 9)");
    sold("5", "B1", 3, 300);
    sold("5", "B1 ", 2, 200);
    sold(" 5", "B1", 4, 400);
    // B2 is carried only by a line whose id has blanks, so it gets no row of its own.
    sold(" 5 ", "B2", 1, 100);
    sold("6", "B1", 7, 700);
    // Grouping tells b1 from B1, yet the expected 48 = 50 − 1 × 2 needs the cost and purchase
    // stored under B1.
    sold("5", "b1", 1, 50);
    ASSERT_EQ(service.run("甲", today).rows, 2);
    // B1 sums 3 + 2 + 4 = 9 pieces and 900 in money. The walk takes 9 @ 2, leaving (40 − 18) / (20
    // − 9) = 2, so the profit is 900 − 9 × 2 = 882.
    EXPECT_EQ(main().value("SELECT group_concat(barcode || ':' || Sale_amount || ':' || s_SumMoneny || ':' || X_Moneny, ' ')"
                           " FROM (SELECT * FROM zhuangui_moneny ORDER BY rowid)")
                  .toString(),
              "B1:9:900.0:882.0 b1:1:50.0:48.0");
}

TEST_F(ProfitServiceTest, RunNumbersAndRefusals)
{
    EXPECT_EQ(profitRunNumber(7), "ZGTJ0007");
    // The padding to four digits is a minimum; longer numbers are not cut.
    EXPECT_EQ(profitRunNumber(12345), "ZGTJ12345");
    counter(1, "甲");
    counter(2, "乙");
    sold("1", "A", 1, 10);
    EXPECT_EQ(service.run("", today).outcome, Outcome::NoCounterChosen);
    EXPECT_EQ(service.run("无此柜", today).outcome, Outcome::UnknownCounter);
    // Only a truly empty name counts as not chosen; blanks are looked up and not found.
    EXPECT_EQ(service.run("  ", today).outcome, Outcome::UnknownCounter);
    // The refusals so far leave no head behind.
    EXPECT_EQ(count("zhuangui_moneny_head"), 0);

    // SQLite hands out the next AUTOINCREMENT key from this table, so the next head gets 12345.
    main().run("INSERT INTO sqlite_sequence (name, seq) VALUES ('zhuangui_moneny_head', 12344)");
    EXPECT_EQ(service.run("甲", today).table1, "ZGTJ12345");
    // A counter without sales: its own head goes, the others stay.
    EXPECT_EQ(service.run("乙", today).outcome, Outcome::NoSales);
    EXPECT_EQ(main().value("SELECT group_concat(Table1) FROM zhuangui_moneny_head").toString(), "ZGTJ12345");
}

TEST_F(ProfitServiceTest, AFailingRunLeavesNothing)
{
    workedExample();
    // A second barcode makes the run write two rows.
    sold("5", "B2", 1, 10);
    // Each round lets the failure strike one step later, so it falls on different statements of
    // the run.
    for (int n = 0; n < 6; ++n) {
        main().failAfter(n);
        EXPECT_THROW(service.run("专柜甲", today), db::DbError) << n;
        // The failure must be switched off before the counts, which read through the same
        // database.
        main().failAfter(-1);
        EXPECT_EQ(count("zhuangui_moneny_head"), 0) << n;
        EXPECT_EQ(count("zhuangui_moneny"), 0) << n;
    }
    // The same service still completes a run after the failures.
    EXPECT_EQ(service.run("专柜甲", today).rows, 2);
}

TEST_F(ProfitServiceTest, QuerySelectionsAndThePrint)
{
    counter(1, "甲");
    counter(2, "乙");
    // Stored out of alphabetical order, so that stored order and sorted order can be told apart
    // below.
    for (const char* b : {"B3", "B1", "B2"}) sold("1", b, 1, 10);
    // B1 is sold at both counters, which shows whether a selection stays within its runs.
    sold("2", "B1", 2, 40);
    const ProfitRun first = service.run("甲", today);
    const ProfitRun second = service.run("乙", today);
    EXPECT_EQ(service.runNumbers(), (QStringList{"ZGTJ0001", "ZGTJ0002"}));
    const auto runs = service.runsNumbered(" ZGTJ0001 ");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.front().counter, "甲");
    EXPECT_TRUE(service.runsNumbered("ZGTJ9999").empty());
    // The selection's text goes into FROM and its values are bound. Ordering by rowid shows the
    // rows as they were stored.
    const auto barcodes = [&](const ProfitSelection& s) {
        QStringList out;
        for (const auto& r : main().rows(QStringLiteral("SELECT barcode FROM %1 ORDER BY rowid").arg(s.from), s.args))
            out << r.at(0).toString();
        return out;
    };
    // An empty list takes all barcodes. A first of 0 sets no limit, 2 keeps the first two stored
    // rows, and 9 is more than there are, so all three show. An unknown barcode selects nothing.
    const struct {
        QStringList list;
        int first;
        QStringList shown;
    } cases[] = {
        {{"B1", "B2"}, 0, {"B1", "B2"}}, {{}, 0, {"B3", "B1", "B2"}}, {{}, 2, {"B3", "B1"}},
        {{}, 9, {"B3", "B1", "B2"}},     {{"B9"}, 0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(barcodes(ProfitService::selection(runs, c.list, c.first)), c.shown) << c.first;
    // The totals keep to the limit as well: two rows of 10.00 are 2000 cents.
    EXPECT_EQ(service.totals(ProfitService::selection(runs, {}, 2)).sales, 2000);
    EXPECT_EQ(service.count(ProfitService::selection(runs, {"B1"}, 0)), 1);
    (void)first;
    (void)second;

    const ProfitSelection shown = ProfitService::selection(runs, {}, 0);
    const ProfitPrintHead head{"ZGTJ0001", "2026-06-01", "甲", "", "价格升序↑"};
    service.fillPrint(shown, head);
    // In SQLite, joining with NULL gives NULL, so this text also proves that the blank fields are
    // stored as empty strings.
    EXPECT_EQ(main().value("SELECT table1 || '|' || Tel_in || '|' || Tel_out || '|' || fax_out || '|' || sort || '|'"
                           " || Company_in FROM report_head").toString(),
              "ZGTJ0001|2026-06-01|甲||价格升序↑|");
    // The rows were stored B3, B1, B2 but the print table gives them in barcode order.
    EXPECT_EQ(main().value("SELECT group_concat(barcode) || '|' || SUM(price) || '|' || SUM(amount1) || '|' || SUM(summoneny)"
                           " FROM report_body").toString(),
              "B1,B2,B3|30.0|3.0|30.0");

    // A failing fill leaves the last print's tables as they were.
    for (int n = 0; n < 5; ++n) {
        main().failAfter(n);
        // The selection has one row while the last print had three, so a partly replaced table
        // would show in the count.
        EXPECT_THROW(service.fillPrint(ProfitService::selection(runs, {"B1"}, 0), head), db::DbError);
        main().failAfter(-1);
        EXPECT_EQ(count("report_body"), 3) << n;
    }
}
