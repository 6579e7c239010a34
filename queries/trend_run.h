// The statistics run of a trend chart without widgets: one read over the
// whole span sums the lines of the member's heads per period (no posting
// filter: entered, posted and reversal documents all count), and one
// transaction rewrites the chart table with a row per period, newest first,
// 0 where nothing was found. The chart reads the table back in that order.
#pragma once

#include "queries/criteria.h"
#include "queries/trend_calendar.h"
#include "queries/trend_member.h"

#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace queries {

struct TrendRequest {
    QDate today{};
    PeriodMode mode = PeriodMode::Week;
    int count = 52;
    bool quantity = false;    // amount1 rather than summoneny
    bool oneBarcode = false;  // only the lines of `barcode`
    QString barcode{};
    QString partyText{};      // Combo1
    QString toText{};         // Combo3 (NamePair)
};

enum class TrendOutcome { Written, NoParty };

struct ChartPoint {
    QString label;
    double value = 0;
};

class TrendRunner {
public:
    TrendRunner(db::Database& main, const TrendMember& member);

    void clear();
    // One transaction; a failing statement rolls it back and throws, leaving
    // the table as it was. A party text that names no party empties the
    // table and returns NoParty.
    TrendOutcome run(const TrendRequest& request);
    // The totals of the periods, in the periods' order, from one read.
    QList<double> periodTotals(const TrendRequest& request, const QList<Period>& periods);
    // That one read (period key, sum per key) with its bound values; the
    // periods must not be empty.
    Condition totalsRead(const TrendRequest& request, const QList<Period>& periods);

    int rowCount();
    // Rows first..last (1-based, inclusive) in insertion order.
    QList<ChartPoint> points(bool quantity, int first, int last);

private:
    struct PartyFilter {
        bool found = true;
        QString sql;        // "" = every head
        QVariantList values;
    };
    PartyFilter partyFilter(const TrendRequest& request);
    Condition totalsRead(const TrendRequest& request, const QList<Period>& periods, const PartyFilter& party);
    QList<double> totalsWith(const TrendRequest& request, const QList<Period>& periods, const PartyFilter& party);

    db::Database& main_;
    const TrendMember& member_;
};

} // namespace queries
