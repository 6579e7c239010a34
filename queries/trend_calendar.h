// The periods of a trend chart: the last N days, weeks, months or years,
// newest first, as a pure function of today. Dates are "yyyy-mm-dd" text and
// compared as text, so a month runs from after "yyyy-mm-00" to "yyyy-mm-31"
// and a year from after "yyyy-01-00" to "yyyy-12-31" whatever their lengths.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace queries {

enum class PeriodMode { Day = 1, Week = 2, Month = 3, Year = 4 };

struct Period {
    QString label;   // the day, the week's cursor day, "yyyy-mm" or "yyyy"
    QString from;    // lower bound: the first day, or (fromExclusive) the text just before it
    QString to;      // upper bound, included
    bool fromExclusive = false;

    bool operator==(const Period&) const = default;
};

struct PeriodCalendar {
    // `count` periods back from the one holding `today`, newest first. A week
    // is Sunday to Saturday around its cursor day; the cursor steps back 7
    // days, so weeks keep their own bounds across month and year ends.
    static QList<Period> periods(const QDate& today, PeriodMode mode, int count);
};

// The span list's texts: the first six, or all ten.
QStringList spanItems(bool tenSpans);
// The number of periods of a span in a mode; a text that is no span (such as
// the list's prompt "时间段") keeps `current`.
int spanToPeriodCount(const QString& span, PeriodMode mode, int current);

// The title's period word of a mode: "日线", "周线", "月线", "年线".
QString periodWord(PeriodMode mode);

} // namespace queries
