// The stock window design's data work on one small stock: the statistics
// run of every member as a table of cases, the party stamp, the print
// header, and the stocktaking's marks and totals.
#include "platform/db/database.h"
#include "stock/stock_window_run.h"
#include "stock/stock_window_taking.h"
#include "testkit/fixture.h"

#include <optional>
#include <string>
#include <vector>

using namespace stock;

namespace {

// Tests the stock windows' data work without any window: StockRun copies the rows that meet the
// criteria from a stock table into the side's statistics table, and totals, print and stocktaking
// read from there. SetUp gives the company, one counter and one distributor the same four rows, so
// that a single table of cases can serve all three members. StocktakingTest builds on this: it
// replaces the statistics rows with a book of its own, enters counted pieces in the scratch table
// and lets refresh compare the two.
class StockWindowCoreTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        db.run("INSERT INTO zhuangui_base (name) VALUES ('Counter A'), ('Counter B')");
        db.run("INSERT INTO saler_base (name) VALUES ('Dist A')");
        // Quantities above, at and below zero, and a colour with a quote in it that would end an
        // SQL string if it were pasted into the statement.
        const struct {
            const char* barcode;
            double qty;
            const char* colour;
        } rows[] = {{"A1001", 5, "红"}, {"A1002", 0, "红"}, {"A1003", -2, "O'Neil"}, {"B2001", 7, "蓝"}};
        for (const auto& r : rows) {
            db.run("INSERT INTO company_kc_body (no1, barcode, amount1, price, summoneny, m_sehao) VALUES "
                   "('1', ?, ?, 10, ?, ?)",
                   {r.barcode, r.qty, r.qty * 10, QString::fromUtf8(r.colour)});
            // Party number 1 is Counter A in one table and Dist A in the other, each being the
            // first row of its base table.
            for (const char* table : {"zhuangui_kc_body", "saler_kc_body"})
                db.run(QStringLiteral("INSERT INTO %1 (no1, idname, barcode, amount1, price, summoneny, m_sehao) "
                                      "VALUES ('1', '1', ?, ?, 10, ?, ?)")
                           .arg(QLatin1String(table)),
                       {r.barcode, r.qty, r.qty * 10, QString::fromUtf8(r.colour)});
        }
    }

    QStringList barcodes(const StockFormMember& m)
    {
        QStringList out;
        for (const auto& r : fx.main().rows(QStringLiteral("SELECT barcode FROM %1 ORDER BY barcode").arg(m.side().statistics)))
            out << r[0].toString();
        return out;
    }
};

TEST_F(StockWindowCoreTest, RunsSelectTheRowsOfTheCriteria)
{
    // A1002 never appears, because quantity 0 is left out even without criteria. The threshold is
    // an upper limit that includes its own value: 5 keeps A1001 with 5 and A1003 with -2, and
    // drops B2001 with 7. The company matches the start of a barcode, the parties only the whole
    // of it, so "A10" finds nothing for them. Blanks around a barcode are cut off, and a typed %
    // is an ordinary character.
    const struct {
        const char* what;
        StockCriteria criteria;
        QStringList company, party; // the party members' rows (one counter, one distributor)
        bool refused = false;
    } cases[] = {
        {"no criteria", {}, {"A1001", "A1003", "B2001"}, {"A1001", "A1003", "B2001"}},
        {"threshold 5", {.threshold = "5"}, {"A1001", "A1003"}, {"A1001", "A1003"}},
        {"leading part", {.barcode = "A10"}, {"A1001", "A1003"}, {}},
        {"whole barcode", {.barcode = " A1003 "}, {"A1003"}, {"A1003"}},
        {"quote in the colour", {.colour = "O'Neil"}, {"A1003"}, {"A1003"}},
        {"wildcard typed", {.barcode = "A1%"}, {}, {}},
        {"threshold no number", {.threshold = "abc"}, {}, {}, true},
    };
    for (const auto& c : cases) {
        // The three members run on the same criteria, each with its own statistics table, so their
        // results do not disturb one another.
        for (StockFormMemberOf member : {company_kc_form, zhuangui_kc_form, saler_kc_form}) {
            const StockFormMember& m = member();
            StockRun run(fx.main(), m);
            const RunOutcome out = run.run(c.criteria);
            EXPECT_EQ(out.status == RunOutcome::Status::Refused, c.refused) << c.what << " " << m.window.toStdString();
            if (c.refused) {
                EXPECT_EQ(out.message, StockRun::badThreshold());
            }
            // The refused case follows one that selected nothing, so its empty lists do not tell
            // whether a refused run clears the table.
            EXPECT_EQ(barcodes(m), m.book == Book::Company ? c.company : c.party)
                << c.what << " " << m.window.toStdString();
        }
    }
}

TEST_F(StockWindowCoreTest, PartyRunsStampTheNameAndAnUnknownPartySelectsNothing)
{
    // C3001 belongs to counter 2, the second one seeded. C3002 has an empty party number that
    // matches no counter.
    fx.main().run("INSERT INTO zhuangui_kc_body (idname, barcode, amount1) VALUES ('2', 'C3001', 4), ('', 'C3002', 1)");
    StockRun run(fx.main(), zhuangui_kc_form());
    ASSERT_TRUE(run.run({.party = "Counter B"}).copied);
    EXPECT_EQ(fx.main().rows("SELECT barcode, zhuangui_name FROM zhuangui_kc"),
              (std::vector<QVariantList>{{"C3001", "Counter B"}}));
    EXPECT_EQ(run.header({.party = " Counter B "}).partyLine, "专柜：Counter B");

    // Without a party the run takes every counter's rows, and also the row without one, which
    // stays in the list with an empty name.
    run.run({});
    EXPECT_EQ(fx.main().value("SELECT zhuangui_name FROM zhuangui_kc WHERE barcode = 'C3002'").toString(), "");
    EXPECT_EQ(fx.main().value("SELECT zhuangui_name FROM zhuangui_kc WHERE barcode = 'A1001'").toString(), "Counter A");

    // Unlike a bad threshold, an unknown party is not refused: the run is done but reports that it
    // copied nothing.
    const RunOutcome none = run.run({.party = "Nobody"});
    EXPECT_EQ(none.status, RunOutcome::Status::Done);
    EXPECT_FALSE(none.copied);
    // The rows of the run before are gone, so the totals cannot show another party's stock.
    EXPECT_EQ(run.totals().rows, 0);
}

TEST_F(StockWindowCoreTest, TotalsAndPrintFollowTheStatisticsRows)
{
    StockRun run(fx.main(), company_kc_form());
    // Printing depends on the statistics table having rows, which only a run puts there.
    EXPECT_FALSE(run.feedPrint({}, "0", "￥0.00")) << "nothing to print before a run";
    run.run({.threshold = "5"});
    const StockTotals t = run.totals();
    // The threshold leaves A1001 and A1003: 5 - 2 = 3 pieces and 50 - 20 = 30 in money.
    EXPECT_EQ(t.quantity, 3);
    EXPECT_EQ(t.money, 30);
    // The totals are handed over as finished text, while the header is built from the criteria,
    // with the blanks round the colour cut off. In the print table the colour lands in Company_in,
    // the threshold in Fax_in and the quantity in Num.
    ASSERT_TRUE(run.feedPrint(run.header({.colour = " 红 ", .threshold = "5"}), "3", "￥30.00"));
    EXPECT_EQ(fx.main().rows("SELECT Company_in, Fax_in, Tel_out, Num FROM report_head"),
              (std::vector<QVariantList>{{"红", "5", "", "3"}}));
    // One line for each of the two statistics rows.
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM report_body").toInt(), 2);
}

TEST_F(StockWindowCoreTest, DatabaseFailureIsReportedNotFinished)
{
    // Both: this program's own copy, then the file's table behind it.
    fx.main().run("DROP TABLE temp.company_kc");
    fx.main().run("DROP TABLE main.company_kc");
    StockRun run(fx.main(), company_kc_form());
    const RunOutcome out = run.run({});
    EXPECT_EQ(out.status, RunOutcome::Status::Failed);
    EXPECT_TRUE(out.message.startsWith("统计出错"));
}

// Stocktaking: counted pieces (scratch `amount`) against the book of the
// last run; an absent side is a missing quantity.
class StocktakingTest : public StockWindowCoreTest {
protected:
    // Plays one stocktaking from start to figures. The statistics table is emptied and filled with
    // the book, start() clears the scratch table for a new count, and only then are the counted
    // rows entered; entered earlier they would be lost. The memo 'x' lets a test see whether
    // refresh wrote a mark or left the row alone.
    TakingFigures take(const StockFormMember& m, const QList<std::pair<QString, QVariant>>& counted,
                       const QList<std::pair<QString, QVariant>>& book)
    {
        auto& db = fx.main();
        const Side& s = m.side();
        db.run(QStringLiteral("DELETE FROM %1").arg(s.statistics));
        for (const auto& [barcode, qty] : book)
            db.run(QStringLiteral("INSERT INTO %1 (barcode, amount1) VALUES (?, ?)").arg(s.statistics), {barcode, qty});
        Stocktaking taking(db, m);
        taking.start();
        for (const auto& [barcode, qty] : counted)
            db.run(QStringLiteral("INSERT INTO %1 (barcode, amount, memo) VALUES (?, ?, 'x')").arg(s.scratch),
                   {barcode, qty});
        return taking.refresh();
    }
    // Reads a single row's mark, so it suits barcodes that stand on one scratch row only.
    QString mark(const StockFormMember& m, const QString& barcode)
    {
        return fx.main().value(QStringLiteral("SELECT memo FROM %1 WHERE barcode = ?").arg(m.side().scratch), {barcode}).toString();
    }
};

TEST_F(StocktakingTest, MarksFollowCountedAgainstBook)
{
    // The company and the counters mark a row only when both quantities are there: counted 3
    // without a book keeps its "x", and a book of 4 without a count gets a row with no mark. The
    // distributors take a missing quantity as 0, so 3 against nothing is a surplus, nothing
    // against 4 a deficit, and nothing against -2 again a surplus, since 0 is above -2. They also
    // write the surplus mark with another character.
    const QVariant none;
    const struct {
        StockFormMemberOf member;
        QVariant counted, book;
        const char* mark;
    } cases[] = {
        {company_kc_form, 5, 5, "ok"},          {company_kc_form, 3, 5, "盘亏"},
        {company_kc_form, 7, 5, "盘盈"},        {zhuangui_kc_form, 7, 5, "盘盈"},
        {saler_kc_form, 7, 5, "盘赢"},          {saler_kc_form, 3, none, "盘赢"},
        {saler_kc_form, none, 4, "盘亏"},       {saler_kc_form, none, -2, "盘赢"},
        {company_kc_form, none, 4, "x-unmarked"}, {zhuangui_kc_form, 3, none, "x"},
    };
    for (const auto& c : cases) {
        const StockFormMember& m = c.member();
        QList<std::pair<QString, QVariant>> counted, book;
        if (!c.counted.isNull()) counted << std::pair{QStringLiteral("X1"), c.counted};
        if (!c.book.isNull()) book << std::pair{QStringLiteral("X1"), c.book};
        // Without this row a case with no book would leave the statistics table empty, and refresh
        // then does nothing at all.
        book << std::pair{QStringLiteral("Z9"), QVariant(1)}; // the run always lists something
        take(m, counted, book);
        // "x-unmarked" stands for an empty memo: refresh itself adds the row from the book, so it
        // never had the 'x' of an entered one.
        const QString expected = QString::fromUtf8(c.mark) == "x-unmarked" ? QString() : QString::fromUtf8(c.mark);
        EXPECT_EQ(mark(m, "X1"), expected) << m.window.toStdString() << " " << c.counted.toString().toStdString()
                                           << "/" << c.book.toString().toStdString();
    }
}

TEST_F(StocktakingTest, TotalsHeadingAndDifference)
{
    // The difference is given without a sign, and the heading tells its direction: 10 against 12
    // and 12 against 10 both give 2. Equal totals count as "盘亏" with difference 0. 40000 lies
    // beyond the range of a 16-bit integer.
    const struct {
        double counted, book;
        const char* heading;
        double difference;
    } cases[] = {{10, 12, "盘亏", 2}, {12, 10, "盘盈", 2}, {10, 10, "盘亏", 0}, {40000, 40000, "盘亏", 0}};
    for (const auto& c : cases) {
        const TakingFigures f = take(company_kc_form(), {{"X1", c.counted}}, {{"X1", c.book}});
        EXPECT_TRUE(f.filled);
        EXPECT_EQ(f.counted, c.counted);
        EXPECT_EQ(f.book, c.book);
        EXPECT_EQ(f.heading, QString::fromUtf8(c.heading));
        EXPECT_EQ(f.difference, c.difference);
    }
}

TEST_F(StocktakingTest, BookOfABarcodeIsTheSumOfItsPartiesAndRefreshIsIdempotent)
{
    // Two parties hold the same barcode, so its book is 3 + 4 = 7 and the count of 7 is "ok".
    TakingFigures f = take(zhuangui_kc_form(), {{"X1", 7}}, {{"X1", 3}, {"X1", 4}});
    EXPECT_EQ(f.book, 7);
    EXPECT_EQ(mark(zhuangui_kc_form(), "X1"), "ok");
    // A new object without start() carries on with the scratch rows already there. A refresh that
    // added to the book instead of setting it would give 14 here.
    f = Stocktaking(fx.main(), zhuangui_kc_form()).refresh();
    EXPECT_EQ(f.book, 7);
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM zhuangui_padian").toInt(), 1);
}

TEST_F(StocktakingTest, ABarcodeBookedInOtherCasesAndWithBlanksIsOneBook)
{
    // The spellings differ by a capital and by blanks before or after, yet make one book of 3 + 4
    // + 2 = 9.
    const TakingFigures f = take(company_kc_form(), {{"X1", 9}}, {{"X1", 3}, {" x1", 4}, {"x1 ", 2}});
    EXPECT_EQ(f.book, 9);
    EXPECT_EQ(mark(company_kc_form(), "X1"), "ok");
    // The other spellings must not be appended as booked barcodes of their own.
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM company_padian").toInt(), 1);
}

// A barcode counted on several rows, in other cases or in the same one, has
// its book on its first counted row only; its later rows are counted
// barcodes the book lacks. So the book total holds each book once. Every
// side, with the book's barcodes trimmed and with blanks around them.
TEST_F(StocktakingTest, ABarcodeCountedOnSeveralRowsHasItsBookOnTheFirstOnly)
{
    const std::optional<double> none;
    struct Row {
        const char* barcode;
        std::optional<double> counted, book; // as written, before missing ones turn 0
        const char* memo;            // "+" is the side's surplus mark
        const char* memoZeroMissing; // on a side writing missing quantities as 0
    };
    // In the first case 3 counted against a book of 5 is a deficit, and the second row has no
    // book, so the book total is 5 and not 10. "among other barcodes" adds D1, booked but never
    // counted, after the counted rows: 6 + 1 + 4 = 11 counted against 5 + 4 + 2 = 11. "same case
    // twice" gives 3 + 4 = 7 against 5, a surplus of 2, although its first row alone is short.
    const struct {
        const char* name;
        QList<std::pair<QString, QVariant>> counted, book;
        std::vector<Row> rows; // in table order
        double countedTotal, bookTotal;
        bool surplus;
        double difference;
    } cases[] = {
        {"capitals first", {{"AB12", 3}, {"ab12", 2}}, {{"AB12", 5}},
         {{"AB12", 3, 5, "盘亏", "盘亏"}, {"ab12", 2, none, "x", "+"}}, 5, 5, false, 0},
        {"small letters first", {{"ab12", 3}, {"AB12", 2}}, {{"AB12", 5}},
         {{"ab12", 3, 5, "盘亏", "盘亏"}, {"AB12", 2, none, "x", "+"}}, 5, 5, false, 0},
        {"same case twice", {{"AB12", 3}, {"AB12", 4}}, {{"ab12", 5}},
         {{"AB12", 3, 5, "盘亏", "盘亏"}, {"AB12", 4, none, "x", "+"}}, 7, 5, true, 2},
        {"among other barcodes",
         {{"AB12", 6}, {"ab12", 1}, {"C1", 4}},
         {{"AB12", 5}, {"C1", 4}, {"D1", 2}},
         {{"AB12", 6, 5, "+", "+"}, {"ab12", 1, none, "x", "+"}, {"C1", 4, 4, "ok", "ok"}, {"D1", none, 2, "", "盘亏"}},
         11,
         11,
         false,
         0},
        {"not booked", {{"Q1", 3}, {"q1", 2}}, {{"Z9", 1}},
         {{"Q1", 3, none, "x", "+"}, {"q1", 2, none, "x", "+"}, {"Z9", none, 1, "", "盘亏"}}, 5, 1, true, 4},
    };
    for (const auto& c : cases) {
        for (const bool blanks : {false, true}) {
            QList<std::pair<QString, QVariant>> book = c.book;
            // Changes only the spelling in the book. The expected rows stay the same, so blanks
            // must affect neither the match nor a barcode shown from the book.
            if (blanks)
                for (auto& row : book) row.first = QStringLiteral(" %1 ").arg(row.first);
            for (StockFormMemberOf member : {company_kc_form, zhuangui_kc_form, saler_kc_form}) {
                const StockFormMember& m = member();
                const TakingMember& tm = *m.taking;
                SCOPED_TRACE(std::string(c.name) + ", " + m.window.toStdString() + (blanks ? ", with blanks" : ""));
                const TakingFigures f = take(m, c.counted, book);
                EXPECT_TRUE(f.filled);
                EXPECT_EQ(f.counted, c.countedTotal);
                EXPECT_EQ(f.book, c.bookTotal);
                // The heading follows the totals and not the marks of single rows; equal totals
                // fall under "盘亏".
                EXPECT_EQ(f.heading.toStdString(), (c.surplus ? tm.surplus : QStringLiteral("盘亏")).toStdString());
                EXPECT_EQ(f.difference, c.difference);

                // By rowid the counted rows come first, in the order of entry, followed by those
                // refresh added from the book.
                const auto got = fx.main().rows(
                    QStringLiteral("SELECT barcode, amount, l_amount, memo FROM %1 ORDER BY rowid").arg(m.side().scratch));
                // Must hold before the loop, which uses one index for both lists.
                ASSERT_EQ(got.size(), c.rows.size());
                // Turns an expected missing quantity into what the side stores: 0 where
                // zeroMissing is set, otherwise Null.
                const auto quantity = [&](std::optional<double> q) {
                    return q ? q : tm.zeroMissing ? std::optional<double>(0) : std::nullopt;
                };
                const auto read = [](const QVariant& v) { return v.isNull() ? std::nullopt : std::optional(v.toDouble()); };
                for (size_t i = 0; i < c.rows.size(); ++i) {
                    const Row& r = c.rows[i];
                    SCOPED_TRACE("row " + std::to_string(i + 1));
                    QString memo = QString::fromUtf8(tm.zeroMissing ? r.memoZeroMissing : r.memo);
                    if (memo == "+") memo = tm.surplus;
                    EXPECT_EQ(got[i][0].toString().toStdString(), r.barcode);
                    EXPECT_EQ(read(got[i][1]), quantity(r.counted));
                    EXPECT_EQ(read(got[i][2]), quantity(r.book));
                    EXPECT_EQ(got[i][3].toString().toStdString(), memo.toStdString());
                }
            }
        }
    }
}

// The book of each barcode is what SUM over its rows, grouped by the trimmed
// barcode as the key compares, gives: Nulls, stored text, several parties,
// other cases, with blanks around barcodes and without (read another way),
// on every side (with and without empty books as 0).
TEST_F(StocktakingTest, BookIsTheSumOfTheTrimmedBarcodesRows)
{
    const QVariant none;
    // Six barcodes once blanks and case are ignored. N1 has only Nulls, N2 a Null beside 1.25, Y1
    // cancels out to 0, and X1 and T1 hold quantities stored as text.
    QList<std::pair<QString, QVariant>> blanks{
        {"X1", 3},      {"x1 ", 2.5},  {" X1", "4 pcs"}, {"N1", none}, {"N1", none}, {"N2", none},
        {"N2", 1.25},   {"T1", "1e1"}, {"Y1", -2},       {"y1", 2},    {"Z9", 0.1},  {"Z9", 0.2}};
    // The same rows without blanks, so both lists must lead to the same sums.
    QList<std::pair<QString, QVariant>> trimmed = blanks;
    for (auto& row : trimmed) row.first = row.first.trimmed();
    for (const auto& book : {blanks, trimmed}) {
        for (StockFormMemberOf member : {company_kc_form, zhuangui_kc_form, saler_kc_form}) {
            const StockFormMember& m = member();
            SCOPED_TRACE(m.window.toStdString() + (book == blanks ? " with blanks" : " trimmed"));
            // A counted barcode the book lacks keeps the quantity an earlier refresh gave it.
            take(m, {{"X1", 9}, {"n1", 1}, {"Q1", 5}}, book);
            // Set after the first refresh, so 4 looks like a book left from earlier. The second
            // refresh finds no book for Q1 and must keep it, also on a side that turns missing
            // quantities into 0.
            fx.main().run(QStringLiteral("UPDATE %1 SET l_amount = 4 WHERE barcode = 'Q1'").arg(m.side().scratch));
            Stocktaking(fx.main(), m).refresh();
            const QString scratch = m.side().scratch;
            EXPECT_EQ(fx.main().value(QStringLiteral("SELECT l_amount FROM %1 WHERE barcode = 'Q1'").arg(scratch)), 4.0);
            // The two forms differ for N1: a plain SUM over nothing but Nulls is Null, while with
            // COALESCE it is 0.
            const QString sum = m.taking->emptyBookAsZero ? QStringLiteral("SUM(COALESCE(amount1, 0))")
                                                          : QStringLiteral("SUM(amount1)");
            // The database's own SUM supplies the expected values, so text such as "4 pcs" counts
            // for whatever SUM makes of it and no figure is written down here.
            const auto expected = fx.main().rows(QStringLiteral("SELECT trim(barcode), %2 FROM %1 WHERE barcode IS NOT NULL "
                                                                "GROUP BY trim(barcode) COLLATE NOCASE")
                                                     .arg(m.side().statistics, sum));
            ASSERT_EQ(expected.size(), 6u);
            for (const QVariantList& e : expected) {
                SCOPED_TRACE(e[0].toString().toStdString());
                // The barcode column compares without regard to case, so N1 from the book finds
                // the row counted as n1. Exactly one row shows that no second one was added for
                // it.
                const auto got = fx.main().rows(
                    QStringLiteral("SELECT l_amount FROM %1 WHERE barcode = ?").arg(m.side().scratch), {e[0]});
                ASSERT_EQ(got.size(), 1u);
                // Compared separately, because a Null also reads as 0 in the line below.
                EXPECT_EQ(got[0][0].isNull(), e[1].isNull());
                // The tolerance allows for sums such as 0.1 + 0.2, whose last digits depend on the
                // order of adding.
                EXPECT_NEAR(got[0][0].toDouble(), e[1].toDouble(), 1e-12);
            }
        }
    }
}

TEST_F(StocktakingTest, NoStatisticsRowsChangesNothing)
{
    // Entered straight into the scratch table with no run before it, so there is no book. Refresh
    // must report that nothing was filled and leave the memo, rather than treat the whole count as
    // surplus.
    fx.main().run("INSERT INTO company_padian (barcode, amount, memo) VALUES ('X1', 2, 'line')");
    EXPECT_FALSE(Stocktaking(fx.main(), company_kc_form()).refresh().filled);
    EXPECT_EQ(fx.main().value("SELECT memo FROM company_padian").toString(), "line");
}

TEST_F(StocktakingTest, CancelledBookFillLeavesTheCountAsItWas)
{
    auto& db = fx.main();
    const Side& s = saler_kc_form().side();
    // X1 is both booked and counted, Y1 only booked, so a full fill has to change one row and add
    // another. Both kinds of change must be undone on a stop.
    db.run(QStringLiteral("INSERT INTO %1 (barcode, amount1) VALUES ('X1', 5), ('Y1', 2)").arg(s.statistics));
    Stocktaking(db, saler_kc_form()).start();
    db.run(QStringLiteral("INSERT INTO %1 (barcode, amount, memo) VALUES ('X1', 3, 'x')").arg(s.scratch));
    const auto counted = [&] {
        return db.rows(QStringLiteral("SELECT barcode, amount, l_amount, memo FROM %1 ORDER BY rowid").arg(s.scratch));
    };
    const auto before = counted();
    int calls = 0;
    {
        // Never committed, so leaving the block rolls the fill back and the loop below starts from
        // the same count.
        db::Transaction whole(db); // a full fill, undone: how often it asks
        // This callback always returns true and so never stops the fill; it only counts how often
        // it is asked.
        EXPECT_TRUE(Stocktaking(db, saler_kc_form()).refresh([&](int, int) { return ++calls > 0; }).filled);
        // Shows that a full fill does change the rows; otherwise finding them unchanged after a
        // stop would prove nothing.
        EXPECT_NE(counted(), before);
    }
    // At least three calls, so that the loop stops at the first, at one in between and at the
    // last.
    ASSERT_GT(calls, 2);
    for (int stopAt = 1; stopAt <= calls; ++stopAt) {
        int call = 0;
        // Returns false at call number stopAt: with 3 the first two calls go on and the third
        // stops. Even a stop at the last call must leave the rows as they were.
        EXPECT_FALSE(Stocktaking(db, saler_kc_form()).refresh([&](int, int) { return ++call < stopAt; }).filled);
        EXPECT_EQ(counted(), before) << "stopped at call " << stopAt;
    }
}

} // namespace
