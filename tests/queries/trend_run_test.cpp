// The trend run on small fixtures: the one read equals the loop of one head
// query per period and one sum per head in every mode, measure, scope and
// party; the week edges; the party and pair filters; N rows, newest first.
#include "documents/document_kind.h"
#include "platform/db/database.h"
#include "queries/trend_run.h"
#include "testkit/fixture.h"

using namespace queries;

namespace {

// Compares TrendRunner with a slower reckoning of the same figures in loop(), and with totals
// worked out by hand from the heads that the tests put in.
class TrendChartRunTest : public testkit::TovalinTest {
protected:
    const TrendMember& member(const char* window) { return *findTrendMember(QString::fromLatin1(window)); }

    // Heads of a kind with one or two lines each (barcodes A1 and B2).
    void addHead(const TrendMember& m, const QString& date, const QString& party, double money, double qty,
                 const QVariant& flag = {})
    {
        const auto& k = *m.kind;
        QStringList cols{k.dateColumn, QStringLiteral("flag")};
        QVariantList values{date, flag};
        if (k.party.present()) {
            cols << k.party.headColumn;
            values << party;
        }
        const qint64 no1 = fx.main()
                               .run(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?%3)")
                                        .arg(k.headTable, cols.join(','), k.party.present() ? ", ?" : ""),
                                    values)
                               .lastInsertId.toLongLong();
        const QString insert = QStringLiteral("INSERT INTO %1 (no1, barcode, summoneny, amount1) VALUES (?, ?, ?, ?)")
                                   .arg(k.lineTable);
        fx.main().run(insert, {QString::number(no1), "A1", money, qty});
        // B2 gets half the money and one piece more, so a head sums to 1.5 times its money and
        // twice its quantity plus one: money 10 and quantity 1 give 15 and 3. Expected totals
        // below are built on this.
        fx.main().run(insert, {QString::number(no1), "B2", money / 2, qty + 1});
    }

    // The loop the window once made: one head query per period, one sum per head.
    QList<double> loop(const TrendMember& m, const TrendRequest& r, const QString& partyKey, bool saturdayBefore)
    {
        const auto& k = *m.kind;
        QList<double> out;
        for (const Period& p : PeriodCalendar::periods(r.today, r.mode, r.count)) {
            QString where;
            QVariantList values;
            if (r.mode == PeriodMode::Day) {
                where = QStringLiteral("%1 = ?").arg(k.dateColumn);
                values << p.to;
            } else if (r.mode == PeriodMode::Week && !saturdayBefore) {
                where = QStringLiteral("%1 >= ? AND %1 <= ?").arg(k.dateColumn);
                values << p.from << p.to;
            } else {
                // The form with > leaves out its lower bound. For a week that bound is the day
                // before from: a week from 2024-03-03 is asked as after 2024-03-02, which for
                // plain dates picks the same heads as >= 2024-03-03. Months and years use from
                // itself as the excluded bound.
                const QString after = r.mode == PeriodMode::Week
                                          ? QDate::fromString(p.from, Qt::ISODate).addDays(-1).toString(Qt::ISODate)
                                          : p.from;
                where = QStringLiteral("%1 > ? AND %1 <= ?").arg(k.dateColumn);
                values << after << p.to;
            }
            // An empty key means no filter, which is how the item for all parties is reckoned.
            if (!partyKey.isEmpty()) {
                where += QStringLiteral(" AND %1 = ?").arg(k.party.headColumn);
                values << partyKey;
            }
            double total = 0;
            for (const auto& h : fx.main().rows(QStringLiteral("SELECT no1 FROM %1 WHERE %2").arg(k.headTable, where), values)) {
                QString sum = QStringLiteral("SELECT sum(%1) FROM %2 WHERE no1 = ?")
                                  .arg(r.quantity ? "amount1" : "summoneny", k.lineTable);
                QVariantList args{h.at(0).toString()};
                if (r.oneBarcode) {
                    sum += QStringLiteral(" AND barcode = ?");
                    args << r.barcode;
                }
                // The sum over no lines is NULL, which reads as 0, so a head without the wanted
                // barcode adds nothing.
                total += fx.main().value(sum, args).toDouble();
            }
            out << total;
        }
        return out;
    }

    QList<ChartPoint> table(const TrendMember& m, bool quantity)
    {
        // Reads from row 1 with a limit far above the row counts used here, so a row too many
        // shows up in the size.
        return TrendRunner(fx.main(), m).points(quantity, 1, 1000000);
    }
};

TEST_F(TrendChartRunTest, OneReadEqualsThePerPeriodLoop)
{
    const auto& m = member("Company_Graph_form");
    fx.main().run("INSERT INTO supplier_base (name) VALUES ('甲'), ('乙')");
    // Every fourth day over two years and more, with the edges of weeks,
    // months, years and a leap day; posted, unposted and reversed heads.
    const QDate today(2025, 1, 3);
    int i = 0;
    // The step cycles through 4, 5 and 6 days, 15 in three heads, so the heads drift over the days
    // of the week. Parties alternate, and an index divisible by both 7 and 3, such as 21, gets 冲,
    // because that test comes first.
    for (QDate d = QDate(2022, 11, 20); d <= today; d = d.addDays(4 + (i % 3)), ++i)
        addHead(m, d.toString(Qt::ISODate), QString::number(1 + i % 2), 10 + i, 1 + i % 5,
                i % 7 == 0 ? QVariant("冲") : i % 3 == 0 ? QVariant("是") : QVariant());
    // 2024-12-28 is a Saturday and 2024-12-29 a Sunday, so they fall in neighbouring weeks.
    // 2025-01-04 lies after today but still in today's week, so the newest week has a head that
    // the newest day does not.
    for (const char* d : {"2024-02-29", "2024-12-28", "2024-12-29", "2025-01-04", "2024-03-31"})
        addHead(m, d, "1", 3, 1);

    TrendRunner runner(fx.main(), m);
    // Each span reaches back before the first head of 2022-11-20: 800 days start at 2022-10-27,
    // and 28 months start in October 2022.
    const struct {
        PeriodMode mode;
        int count;
    } spans[] = {{PeriodMode::Day, 800}, {PeriodMode::Week, 120}, {PeriodMode::Month, 28}, {PeriodMode::Year, 4}};
    for (const auto& s : spans)
        for (bool quantity : {false, true})
            for (bool oneBarcode : {false, true})
                for (const char* party : {"进货总量", "乙"}) {
                    // B2 is passed each time but counts just when oneBarcode is set. 进货总量 stands
                    // for all suppliers, so loop gets an empty key; 乙 is the second supplier row,
                    // so its key is "2".
                    TrendRequest r{today, s.mode, s.count, quantity, oneBarcode, "B2", QString::fromUtf8(party)};
                    const auto periods = PeriodCalendar::periods(today, s.mode, s.count);
                    const QList<double> got = runner.periodTotals(r, periods);
                    const QList<double> want = loop(m, r, QString::fromUtf8(party) == "乙" ? "2" : "", false);
                    ASSERT_EQ(got.size(), want.size());
                    double all = 0;
                    for (int p = 0; p < got.size(); ++p) {
                        EXPECT_NEAR(got.at(p), want.at(p), 1e-9) << int(s.mode) << ' ' << p << ' ' << party;
                        all += want.at(p);
                    }
                    EXPECT_NE(all, 0.0); // the fixture reaches every form
                }
}

TEST_F(TrendChartRunTest, SaturdayBeforeTheWeekFallsInThePreviousPoint)
{
    const auto& m = member("zhuangui_Graph");
    addHead(m, "2024-03-02", "1", 1, 1);   // the Saturday before the week of 2024-03-06
    addHead(m, "2024-03-03", "1", 10, 1);  // the week's Sunday
    addHead(m, "2024-03-09", "1", 100, 1); // the week's Saturday
    TrendRunner runner(fx.main(), m);
    // With addHead's second line the heads sum to 1.5, 15 and 150, so a total tells which days
    // fell into it: 165 is the Sunday and the Saturday of this week, without the Saturday before.
    TrendRequest r{QDate(2024, 3, 6), PeriodMode::Week, 3, false, false, {}, "所有专柜"};
    ASSERT_EQ(runner.run(r), TrendOutcome::Written);
    const auto rows = table(m, false);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).label, "2024-03-06");
    EXPECT_DOUBLE_EQ(rows.at(0).value, 110 + 55);
    // The label is today moved back by whole weeks, not an edge of the week: 2024-02-28 stands for
    // the week from 02-25 to 03-02.
    EXPECT_EQ(rows.at(1).label, "2024-02-28");
    EXPECT_DOUBLE_EQ(rows.at(1).value, 1.5);
    EXPECT_DOUBLE_EQ(rows.at(2).value, 0);
    EXPECT_EQ(runner.periodTotals(r, PeriodCalendar::periods(r.today, r.mode, 3)), loop(m, r, {}, true));
}

TEST_F(TrendChartRunTest, PartiesByNameAndTheRowsWritten)
{
    const auto& m = member("zhuangui_back_graph_form");
    // Keys run from 1 to 4 in this order. The quote in O'Neil checks that the name is matched as
    // plain data, and 甲柜 stands twice to fix which row wins.
    fx.main().run("INSERT INTO zhuangui_base (name) VALUES ('甲柜'), ('O''Neil'), ('丙柜'), ('甲柜')");
    addHead(m, "2024-05-10", "1", 10, 1);
    addHead(m, "2024-05-11", "2", 20, 2, "是");
    // A reversed head carries its own negative amounts and is added like the others, so O'Neil
    // comes to 30 - 6 = 24 in money and 5 - 1 = 4 in pieces.
    addHead(m, "2024-05-12", "2", -4, -1, "冲");
    addHead(m, "2024-05-12", "4", 1000, 1); // the second 甲柜 is not the first row of that name
    TrendRunner runner(fx.main(), m);
    const struct {
        const char* party;
        bool quantity;
        TrendOutcome outcome;
        double first; // the newest month
    } rows[] = {{"所有专柜", false, TrendOutcome::Written, 15 + 30 - 6 + 1500},
                {"甲柜", false, TrendOutcome::Written, 15},
                {"O'Neil", false, TrendOutcome::Written, 30 - 6},
                {"O'Neil", true, TrendOutcome::Written, 5 - 1},
                {"丙柜", true, TrendOutcome::Written, 0},
                {"乙柜", false, TrendOutcome::NoParty, 0}};
    for (const auto& r : rows) {
        // A leftover row that each run has to clear: if it stayed, the twelve months would read
        // back as thirteen rows.
        fx.main().run("INSERT INTO zhuangui_temp_report_back (price, date, row_) VALUES (1, 'stale', 99)");
        TrendRequest req{QDate(2024, 5, 20), PeriodMode::Month, 12, r.quantity, false, {}, QString::fromUtf8(r.party)};
        EXPECT_EQ(runner.run(req), r.outcome) << r.party;
        const auto written = table(m, r.quantity);
        // An unknown party still empties the table, so no old chart is left under a new name. 丙柜,
        // which exists but has no heads, is a different case and gives twelve zeros.
        if (r.outcome == TrendOutcome::NoParty) {
            EXPECT_TRUE(written.isEmpty());
            continue;
        }
        ASSERT_EQ(written.size(), 12) << r.party;
        EXPECT_EQ(written.first().label, "2024-05");
        EXPECT_EQ(written.last().label, "2023-06");
        EXPECT_DOUBLE_EQ(written.first().value, r.first) << r.party;
        // The other measure's column stays empty.
        EXPECT_TRUE(fx.main().value(QStringLiteral("SELECT %1 FROM zhuangui_temp_report_back WHERE row_ = 1")
                                        .arg(r.quantity ? "price" : "number"))
                        .isNull());
    }
}

TEST_F(TrendChartRunTest, AFailingStatementKeepsTheTable)
{
    const auto& m = member("Work_Graph_Form");
    addHead(m, "2024-05-10", {}, 10, 1);
    TrendRunner runner(fx.main(), m);
    TrendRequest r{QDate(2024, 5, 20), PeriodMode::Year, 2, false, false, {}, {}};
    ASSERT_EQ(runner.run(r), TrendOutcome::Written);
    // Three statements pass and the fourth throws. The counter is switched off with -1 before the
    // table is read, so that the failure cannot hit the read as well.
    fx.main().failAfter(3);
    EXPECT_THROW(runner.run(r), db::DbError);
    fx.main().failAfter(-1);
    const auto rows = table(m, false);
    // The two rows of the first run are still there, so a failed run leaves neither an empty nor a
    // half-written table.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows.at(0).value, 15);
}

// Transfers keep both parties' names on the head: the from and to boxes
// filter on them separately, their all items on nothing.
TEST_F(TrendChartRunTest, TransferPairs)
{
    auto& db = fx.main();
    // The name columns compare without case in SQL, yet the pair a, b below expects 0, so the
    // party filter has to compare names exactly.
    db.run("CREATE TABLE t_head (no1 INTEGER PRIMARY KEY, date TEXT, id TEXT COLLATE NOCASE, id1 TEXT COLLATE NOCASE)");
    db.run("CREATE TABLE t_body (no1 TEXT, barcode TEXT, summoneny REAL, amount1 REAL)");
    db.run("CREATE TEMP TABLE t_chart (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY)");
    const struct {
        // Money is a different power of ten for each transfer, so the digits of a total tell which
        // heads were counted: 101 is A to B plus A to A, 1001 is the two that end at B.
        const char *from, *to;
        double money;
    } transfers[] = {{"A", "B", 1}, {"B", "A", 10}, {"A", "A", 100}, {"C", "B", 1000}};
    for (const auto& t : transfers) {
        const auto no1 = db.run("INSERT INTO t_head (date, id, id1) VALUES ('2024-05-10', ?, ?)", {t.from, t.to}).lastInsertId;
        db.run("INSERT INTO t_body VALUES (?, 'A1', ?, 1)", {no1.toString(), t.money});
    }
    documents::DocumentKind kind;
    kind.headTable = "t_head";
    kind.lineTable = "t_body";
    kind.dateColumn = "date";
    kind.party = {"zhuangui_base", "zhuangui_id", "name", "id", "idname", "", true, {}};
    kind.party1 = {"zhuangui_base", "zhuangui_id", "name", "id1", "idname1", "", true, {}};
    TrendMember m;
    m.kind = &kind;
    m.party = TrendParty::NamePair;
    m.allItem = "调出总量";
    m.toAllItem = "调入总量";
    m.chartTable = "t_chart";
    TrendRunner runner(db, m);
    // 调入专柜 is not the item for all receivers set above, so it is taken for a name and matches no
    // head. For name pairs that gives zeros with the outcome Written, not NoParty.
    const struct {
        const char *from, *to;
        double total;
    } rows[] = {{"调出总量", "调入总量", 1111}, {"A", "调入总量", 101}, {"调出总量", "B", 1001},
                {"A", "A", 100},               {"A", "调入专柜", 0},   {"a", "b", 0}};
    for (const auto& r : rows) {
        TrendRequest req{QDate(2024, 5, 20), PeriodMode::Month, 3, false, false, {}, QString::fromUtf8(r.from),
                         QString::fromUtf8(r.to)};
        EXPECT_EQ(runner.run(req), TrendOutcome::Written);
        const auto written = runner.points(false, 1, 10);
        ASSERT_EQ(written.size(), 3);
        EXPECT_DOUBLE_EQ(written.first().value, r.total) << r.from << "→" << r.to;
    }
}

// The same pairs on the two transfer windows and their own tables: the head
// keeps the sender in id and the receiver in id1, both by name.
TEST_F(TrendChartRunTest, TransferWindowsFilterOnBothNames)
{
    auto& db = fx.main();
    for (const char* window : {"zhuangui_diaohuogrp", "saler_diaohuogrp"}) {
        SCOPED_TRACE(window);
        const TrendMember& m = member(window);
        const auto& k = *m.kind;
        const struct {
            const char *from, *to;
            double money;
        } transfers[] = {{"A", "B", 1}, {"B", "A", 10}, {"A", "A", 100}, {"C'D", "B", 1000}};
        for (const auto& t : transfers) {
            const auto no1 = db.run(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES ('2024-05-10', ?, ?)")
                                        .arg(k.headTable, k.dateColumn, k.party.headColumn, k.party1.headColumn),
                                    {QString::fromUtf8(t.from), QString::fromUtf8(t.to)})
                                 .lastInsertId;
            // A head gets one line here, unlike in addHead, so its total is the money as given.
            db.run(QStringLiteral("INSERT INTO %1 (no1, barcode, summoneny, amount1) VALUES (?, 'A1', ?, 1)")
                       .arg(k.lineTable),
                   {no1.toString(), t.money});
        }
        TrendRunner runner(db, m);
        // C'D is a sender with a head and a receiver without one, so the quote goes through both
        // filters: 1000 in the fourth case and 0 in the last.
        const struct {
            const char *from, *to;
            double total;
        } rows[] = {{"调出总量", "调入总量", 1111}, {"A", "调入总量", 101}, {"调出总量", "B", 1001},
                    {"C'D", "调入总量", 1000},      {"A", "A", 100},        {"A", "C'D", 0}};
        for (const auto& r : rows) {
            TrendRequest req{QDate(2024, 5, 20), PeriodMode::Month, 3, false, false, {}, QString::fromUtf8(r.from),
                             QString::fromUtf8(r.to)};
            EXPECT_EQ(runner.run(req), TrendOutcome::Written);
            const auto written = runner.points(false, 1, 10);
            ASSERT_EQ(written.size(), 3);
            EXPECT_DOUBLE_EQ(written.first().value, r.total) << r.from << " -> " << r.to;
        }
    }
}

} // namespace
