// The trend periods as one table of rows: today and mode give the labels
// and bounds of the first two periods, across month, year and leap-day ends;
// the span table; and the window state's clamp, buttons and titles.
#include "queries/trend_state.h"

#include <gtest/gtest.h>

using namespace queries;

namespace queries {
// How gtest shows a period in a failure.
void PrintTo(const Period& x, std::ostream* os)
{
    *os << x.label.toStdString() << ' ' << (x.fromExclusive ? "(" : "[") << x.from.toStdString() << ", "
        << x.to.toStdString() << ']';
}
} // namespace queries

namespace {

// One case of the calendar test: the day and mode given, and the two newest periods expected.
// Periods are compared whole, so label, both bounds and the open or closed lower bound must all
// agree.
struct CalendarRow {
    const char* today;
    PeriodMode mode;
    Period first, second;
};

// By default the period includes its lower bound. The month and year rows pass true, because their
// lower bound is a day 00 that lies just before the first real day.
Period p(const char* label, const char* from, const char* to, bool exclusive = false)
{
    return {QString::fromLatin1(label), QString::fromLatin1(from), QString::fromLatin1(to), exclusive};
}

// Bounds are texts, so 2024-02-00 and 2024-02-31 work although neither is a date: as text, each
// day of February sorts after the first and not after the second. Stepping back from 31 March must
// give February, and from 29 February 2024 the year 2023, though neither has that day.
TEST(PeriodCalendar, FirstTwoPeriodsOfEachForm)
{
    using M = PeriodMode;
    // A week is labelled by the cursor day, not by its Sunday. From Wednesday 2024-03-06 the week
    // is 03-03 to 03-09; seven days back, the cursor 02-28 gives 02-25 to 03-02.
    const CalendarRow rows[] = {
        // Weeks run Sunday to Saturday around the cursor, which steps back 7 days.
        {"2024-03-06", M::Week, p("2024-03-06", "2024-03-03", "2024-03-09"), p("2024-02-28", "2024-02-25", "2024-03-02")},
        {"2024-02-28", M::Week, p("2024-02-28", "2024-02-25", "2024-03-02"), p("2024-02-21", "2024-02-18", "2024-02-24")},
        {"2024-12-31", M::Week, p("2024-12-31", "2024-12-29", "2025-01-04"), p("2024-12-24", "2024-12-22", "2024-12-28")},
        {"2025-01-03", M::Week, p("2025-01-03", "2024-12-29", "2025-01-04"), p("2024-12-27", "2024-12-22", "2024-12-28")},
        // The same weeks where the lower bound is named as the Saturday before.
        {"2004-03-10", M::Week, p("2004-03-10", "2004-03-07", "2004-03-13"), p("2004-03-03", "2004-02-29", "2004-03-06")},
        {"2003-12-30", M::Week, p("2003-12-30", "2003-12-28", "2004-01-03"), p("2003-12-23", "2003-12-21", "2003-12-27")},
        {"2004-01-01", M::Week, p("2004-01-01", "2003-12-28", "2004-01-03"), p("2003-12-25", "2003-12-21", "2003-12-27")},
        {"2024-01-01", M::Day, p("2024-01-01", "2024-01-01", "2024-01-01"), p("2023-12-31", "2023-12-31", "2023-12-31")},
        {"2024-03-01", M::Day, p("2024-03-01", "2024-03-01", "2024-03-01"), p("2024-02-29", "2024-02-29", "2024-02-29")},
        {"2024-01-17", M::Month, p("2024-01", "2024-01-00", "2024-01-31", true), p("2023-12", "2023-12-00", "2023-12-31", true)},
        {"2024-03-31", M::Month, p("2024-03", "2024-03-00", "2024-03-31", true), p("2024-02", "2024-02-00", "2024-02-31", true)},
        {"2024-02-29", M::Year, p("2024", "2024-01-00", "2024-12-31", true), p("2023", "2023-01-00", "2023-12-31", true)},
        // 2000 is a leap year: its 29 February is a day of its own, in one week only.
        {"2000-03-01", M::Day, p("2000-03-01", "2000-03-01", "2000-03-01"), p("2000-02-29", "2000-02-29", "2000-02-29")},
        {"2000-03-01", M::Week, p("2000-03-01", "2000-02-27", "2000-03-04"), p("2000-02-23", "2000-02-20", "2000-02-26")},
    };
    for (const auto& r : rows) {
        const auto periods = PeriodCalendar::periods(QDate::fromString(QString::fromLatin1(r.today), Qt::ISODate), r.mode, 2);
        // Asserted first because at() on a shorter list would abort the program instead of failing
        // the test.
        ASSERT_EQ(periods.size(), 2) << r.today;
        EXPECT_EQ(periods.at(0), r.first) << r.today << " mode " << int(r.mode);
        EXPECT_EQ(periods.at(1), r.second) << r.today << " mode " << int(r.mode);
    }
}

TEST(PeriodCalendar, WeeksTileTheDaysWithoutGapOrOverlap)
{
    // 600 weeks reach back about eleven and a half years, over many year ends and the leap days of
    // 2000, 1996 and 1992.
    const auto weeks = PeriodCalendar::periods(QDate(2000, 3, 8), PeriodMode::Week, 600);
    ASSERT_EQ(weeks.size(), 600);
    for (int i = 1; i < weeks.size(); ++i) {
        // The list runs from newest to oldest, so each week must end the day before the newer one
        // begins. Week 0 is 2000-03-05 to 03-11, so week 1 has to end on 2000-03-04.
        const QDate sunday = QDate::fromString(weeks.at(i - 1).from, Qt::ISODate);
        EXPECT_EQ(weeks.at(i).to, sunday.addDays(-1).toString(Qt::ISODate)) << i;
    }
}

TEST(PeriodCalendar, SpanTableAndPrompt)
{
    using M = PeriodMode;
    // A named span gives a fixed count whatever the current one is: 一年 in weeks is 52 even from 0,
    // and 五十年 in days is 50 * 365 = 18250, without leap days. 时间段 and an empty span have no count
    // of their own and return the current one.
    const struct {
        const char16_t* span;
        M mode;
        int current, count;
    } rows[] = {{u"一月", M::Day, 52, 30},      {u"一月", M::Month, 52, 1},     {u"一季度", M::Week, 52, 13},
                {u"一年", M::Week, 0, 52},       {u"三年", M::Week, 52, 156},    {u"五十年", M::Day, 52, 18250},
                {u"五十年", M::Year, 52, 50},    {u"十年", M::Month, 52, 120},   {u"时间段", M::Day, 52, 52},
                {u"时间段", M::Year, 365, 365}, {u"", M::Week, 7, 7}};
    for (const auto& r : rows)
        EXPECT_EQ(spanToPeriodCount(QString::fromUtf16(r.span), r.mode, r.current), r.count)
            << QString::fromUtf16(r.span).toStdString() << ' ' << int(r.mode);
    EXPECT_EQ(spanItems(false).size(), 6);
    EXPECT_EQ(spanItems(true).last(), "五十年");
}

// A member with just the window and the text for all counters set; the other fields keep their
// defaults. The titles test turns a copy of it into a transfer member.
TrendMember standardMember()
{
    TrendMember m;
    m.window = "zhuangui_Graph";
    m.allItem = "所有专柜";
    return m;
}

// The last point is first + window, so a window of 8 shows nine points, 1 to 9, cut off at the
// last row. A first point at or past the last row moves back to rows - window, 52 - 8 = 44, but
// never below 1. First 50 stays, although only three points are left.
TEST(TrendChartState, ClampKeepsTheWindowInsideTheRows)
{
    const struct {
        int rows, first, window, shownFirst, shownLast;
    } cases[] = {{52, 1, 8, 1, 9},  {52, 50, 8, 50, 52}, {52, 52, 8, 44, 52}, {52, 60, 8, 44, 52},
                 {5, 1, 8, 1, 5},   {1, 7, 8, 1, 1},     {52, 45, 2, 45, 47}};
    const TrendMember m = standardMember();
    for (const auto& c : cases) {
        TrendState s(m);
        s.firstPoint = c.first;
        s.windowSize = c.window;
        const PointWindow w = s.clamp(c.rows);
        EXPECT_EQ(w.first, c.shownFirst) << c.rows << '/' << c.first;
        EXPECT_EQ(w.last, c.shownLast) << c.rows << '/' << c.first;
        // clamp() also writes the corrected start back to the state, so the next paging step
        // begins from what is shown.
        EXPECT_EQ(s.firstPoint, c.shownFirst);
    }
}

TEST(TrendChartState, PagingAndZoomBounds)
{
    const TrendMember m = standardMember();
    TrendState s(m);
    // Paging back at the first point stays at 1. Paging forward then adds the window size: 1 + 8 =
    // 9.
    s.previous();
    s.previous();
    EXPECT_EQ(s.firstPoint, 1);
    s.next();
    EXPECT_EQ(s.firstPoint, 9);
    // Ten presses are more than the range allows; the size must stop at 2 and still grow again
    // from there.
    for (int i = 0; i < 10; ++i) s.zoomIn();
    EXPECT_EQ(s.windowSize, 2);
    s.zoomOut();
    EXPECT_EQ(s.windowSize, 3);
    s.resetWindow();
    EXPECT_EQ(std::make_pair(s.firstPoint, s.windowSize), std::make_pair(1, 8));
}

TEST(TrendChartState, Toolbar2EnabledStatesFollowTheKeys)
{
    const TrendMember m = standardMember();
    TrendState s(m);
    const QStringList keys{"money", "number", "day", "first", "later", "year", "barcode", "sum", "refresh"};
    // Captures the state by reference, so each call reads the buttons as they are then. The names
    // come out in the order of keys, which the expected texts follow.
    auto disabled = [&] {
        QStringList out;
        for (const auto& k : keys)
            if (!s.buttonEnabled(k)) out << k;
        return out.join(',');
    };
    // At opening only the measure in force is disabled, "周线" included enabled.
    EXPECT_EQ(disabled(), "money");
    // The week button, key "first", is disabled only once a period has been set, although the
    // titles below already say 周线 for a state with none chosen.
    s.setPeriod(PeriodMode::Week);
    EXPECT_EQ(disabled(), "money,first");
    // True selects the number measure and false the money measure; the button of the measure in
    // force is the disabled one.
    s.setMeasure(true);
    s.setPeriod(PeriodMode::Day);
    EXPECT_EQ(disabled(), "number,day");
    s.setPeriod(PeriodMode::Year);
    s.setMeasure(false);
    EXPECT_EQ(disabled(), "money,year");
}

TEST(TrendChartState, Titles)
{
    TrendMember transfer = standardMember();
    transfer.party = TrendParty::NamePair;
    transfer.allItem = "调出总量";
    transfer.toAllItem = "调入总量";
    const TrendMember standard = standardMember();
    // A null chartKey leaves the line chart a state starts with. Where periodChosen is false the
    // mode is not applied, and the title must show the default week.
    const struct {
        const TrendMember* member;
        const char *party, *to, *chartKey;
        PeriodMode mode;
        bool periodChosen;
        const char* title;
    } rows[] = {{&standard, "所有专柜", "", nullptr, PeriodMode::Week, false, "一年 所有专柜 总量 周线统计折线图"},
                {&standard, "所有专柜", "", "tie", PeriodMode::Week, false, "一年 所有专柜 总量 周线统计圆饼图"},
                {&standard, "甲柜", "", "graph", PeriodMode::Month, true, "一年 甲柜 总量 月线统计直方图"},
                {&transfer, "调出总量", "", nullptr, PeriodMode::Week, false, "一年 调出总量 调入总量 周线统计折线图"},
                {&transfer, "调出总量", "调入总量", "liti", PeriodMode::Day, true,
                 "一年 调出总量 调入调入总量总量 日线统计柱形图"}};
    for (const auto& r : rows) {
        TrendState s(*r.member);
        s.partyText = QString::fromUtf8(r.party);
        s.toText = QString::fromUtf8(r.to);
        if (r.chartKey) s.pressChartType(QString::fromLatin1(r.chartKey));
        if (r.periodChosen) s.setPeriod(r.mode);
        EXPECT_EQ(s.composeTitle(), QString::fromUtf8(r.title));
    }
}

TEST(TrendChartState, BarcodePanelCancelRestoresTheScope)
{
    const TrendMember m = standardMember();
    TrendState s(m);
    // Opening the panel switches the scope to 2 before a barcode is chosen, so cancelling has to
    // bring the earlier scope back.
    s.openBarcodePanel();
    EXPECT_EQ(s.scope, 2);
    s.cancelBarcodePanel();
    EXPECT_EQ(s.scope, 1);
    EXPECT_EQ(s.scopeText, "总量");

    s.openBarcodePanel();
    EXPECT_TRUE(s.confirmBarcode("A1", "衬衫"));
    EXPECT_EQ(std::make_tuple(s.scope, s.scopeBarcode, s.scopeText), std::make_tuple(2, QString("A1"), QString("衬衫")));
    // Confirming with nothing chosen keeps the scope in force before.
    s.openBarcodePanel();
    // An empty barcode is refused with false, and A1 stays because it was the scope before this
    // opening, not the total from the start.
    EXPECT_FALSE(s.confirmBarcode("", ""));
    EXPECT_EQ(std::make_tuple(s.scope, s.scopeBarcode, s.scopeText), std::make_tuple(2, QString("A1"), QString("衬衫")));
    // The way back from a single barcode to the total: scope 1 and the text 总量 again.
    s.allBarcodes();
    EXPECT_EQ(std::make_pair(s.scope, s.scopeText), std::make_pair(1, QString("总量")));
}

} // namespace
