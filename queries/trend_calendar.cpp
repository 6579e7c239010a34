/*
 * Turns today, a mode and a count into the text bounds of a trend chart's periods, and span names
 * into such counts. periods() walks a cursor date back with stepBack and lets periodAt describe
 * the period around each stop. The span table serves both the combo's items and the lookup, so a
 * chosen item is found by the text it was listed with.
 */
#include "queries/trend_calendar.h"

#include <array>

namespace queries {

namespace {

QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Qt numbers Monday 1 to Sunday 7; a week here starts on Sunday.
QDate sundayOf(const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); }

Period periodAt(const QDate& cursor, PeriodMode mode)
{
    const QString year = cursor.toString(QStringLiteral("yyyy"));
    const QString month = cursor.toString(QStringLiteral("yyyy-MM"));
    switch (mode) {
    case PeriodMode::Day: return {day(cursor), day(cursor), day(cursor)};
    case PeriodMode::Week: {
        // A Wednesday (3) goes back three days to its Sunday; a Sunday (7 % 7 = 0) is its own
        // start. The label keeps the cursor day, not the Sunday.
        const QDate sunday = sundayOf(cursor);
        return {day(cursor), day(sunday), day(sunday.addDays(6))};
    }
    case PeriodMode::Month: return {month, month + QStringLiteral("-00"), month + QStringLiteral("-31"), true};
    case PeriodMode::Year: return {year, year + QStringLiteral("-01-00"), year + QStringLiteral("-12-31"), true};
    }
    return {};
}

QDate stepBack(const QDate& cursor, PeriodMode mode)
{
    switch (mode) {
    case PeriodMode::Day: return cursor.addDays(-1);
    case PeriodMode::Week: return cursor.addDays(-7);
    case PeriodMode::Month: return cursor.addMonths(-1);
    case PeriodMode::Year: return cursor.addYears(-1);
    }
    return cursor;
}

struct Span {
    const char16_t* text;
    std::array<int, 4> counts; // day, week, month, year
};

// The order matters: the short list is the first six entries. The counts follow the numbering of
// PeriodMode.
constexpr std::array<Span, 10> kSpans{{{u"一月", {30, 4, 1, 1}},
                                       {u"一季度", {90, 13, 3, 1}},
                                       {u"半年", {180, 26, 6, 1}},
                                       {u"一年", {365, 52, 12, 1}},
                                       {u"二年", {730, 104, 24, 2}},
                                       {u"三年", {1095, 156, 36, 3}},
                                       {u"五年", {1825, 260, 60, 5}},
                                       {u"十年", {3650, 520, 120, 10}},
                                       {u"二十年", {7300, 1040, 240, 20}},
                                       {u"五十年", {18250, 2600, 600, 50}}}};

} // namespace

QList<Period> PeriodCalendar::periods(const QDate& today, PeriodMode mode, int count)
{
    QList<Period> out;
    // A count of zero or less gives an empty list; the qMax keeps a negative number out of
    // reserve.
    out.reserve(qMax(count, 0));
    // Month and year steps keep the day in range (the 31st becomes the 30th),
    // which changes nothing: only the month or the year is read.
    QDate cursor = today;
    for (int i = 0; i < count; ++i) {
        out << periodAt(cursor, mode);
        cursor = stepBack(cursor, mode);
    }
    return out;
}

QStringList spanItems(bool tenSpans)
{
    QStringList out;
    for (const Span& s : kSpans) out << QString::fromUtf16(s.text);
    return tenSpans ? out : out.mid(0, 6);
}

int spanToPeriodCount(const QString& span, PeriodMode mode, int current)
{
    // Modes 1 to 4 become columns 0 to 3, and a mode outside them keeps the current count. For
    // example, 半年 in Week mode (2) reads column 1 and gives 26.
    const int m = int(mode) - 1;
    if (m < 0 || m > 3) return current;
    for (const Span& s : kSpans)
        if (span == QString::fromUtf16(s.text)) return s.counts[size_t(m)];
    return current;
}

QString periodWord(PeriodMode mode)
{
    switch (mode) {
    case PeriodMode::Day: return QStringLiteral("日线");
    case PeriodMode::Week: return QStringLiteral("周线");
    case PeriodMode::Month: return QStringLiteral("月线");
    case PeriodMode::Year: return QStringLiteral("年线");
    }
    return {};
}

} // namespace queries
