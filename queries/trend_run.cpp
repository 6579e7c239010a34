#include "queries/trend_run.h"

#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "shell/procedures.h"

#include <QHash>

namespace queries {

namespace {

// The period key of a head's date text, equal to the label (day, month,
// year) or the week's Sunday. The month and year keys hold exactly the texts
// between their bounds; NULL for a date in no period of the mode.
QString periodKey(PeriodMode mode, const QString& d)
{
    switch (mode) {
    case PeriodMode::Day: return d;
    case PeriodMode::Week:
        return QStringLiteral("CASE WHEN date(%1) = %1 THEN date(%1, '-' || strftime('%w', %1) || ' days') END")
            .arg(d);
    case PeriodMode::Month:
        return QStringLiteral("CASE WHEN substr(%1, 8, 1) = '-' AND substr(%1, 9) > '00' AND substr(%1, 9) <= '31' "
                              "THEN substr(%1, 1, 7) END")
            .arg(d);
    case PeriodMode::Year:
        return QStringLiteral("CASE WHEN substr(%1, 5, 1) = '-' AND substr(%1, 6) > '01-00' AND substr(%1, 6) <= "
                              "'12-31' THEN substr(%1, 1, 4) END")
            .arg(d);
    }
    return QStringLiteral("NULL");
}

// The key that periodKey gives for the dates of a period.
QString keyOf(PeriodMode mode, const Period& p) { return mode == PeriodMode::Week ? p.from : p.label; }

} // namespace

TrendRunner::TrendRunner(db::Database& main, const TrendMember& member) : main_(main), member_(member) {}

void TrendRunner::clear() { main_.run(QStringLiteral("DELETE FROM %1").arg(member_.chartTable)); }

TrendRunner::PartyFilter TrendRunner::partyFilter(const TrendRequest& request)
{
    const auto& kind = *member_.kind;
    PartyFilter f;
    switch (member_.party) {
    case TrendParty::None: return f;
    case TrendParty::ById: {
        if (request.partyText == member_.allItem) return f;
        // The first party of that name, by the order the rows were entered.
        const auto row = main_.first(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                                         .arg(kind.party.key, kind.party.table, kind.party.name),
                                     {request.partyText});
        if (!row || row->value(0).isNull()) {
            f.found = false;
            return f;
        }
        f.sql = QStringLiteral(" AND h.%1 = ?").arg(kind.party.headColumn);
        f.values << row->value(0).toString();
        return f;
    }
    case TrendParty::NamePair:
        // Heads keep both names; a text that names no party selects nothing.
        if (request.partyText != member_.allItem) {
            f.sql += QStringLiteral(" AND h.%1 = ? COLLATE BINARY").arg(kind.party.headColumn);
            f.values << request.partyText;
        }
        if (request.toText != member_.toAllItem) {
            f.sql += QStringLiteral(" AND h.%1 = ? COLLATE BINARY").arg(kind.party1.headColumn);
            f.values << request.toText;
        }
        return f;
    }
    return f;
}

Condition TrendRunner::totalsRead(const TrendRequest& request, const QList<Period>& periods, const PartyFilter& party)
{
    const auto& kind = *member_.kind;
    const QString date = QStringLiteral("h.") + kind.dateColumn;
    // The span's outer bounds narrow the read; the key places each head.
    // The heads of the span lead unless one barcode's lines come by their
    // index: reading every line to find its head costs several times more.
    // The lines are summed per head date, in the order the heads' date index
    // supplies, and each date's key is worked out once: grouping the lines by
    // their key would sort every line and work its key out per line.
    // Where the heads lead, a head's lines come by the text of its number
    // alone: the integer term, there to reach a head from a line, would be
    // worked out once more per line.
    QString sql = db::filled("SELECT {key}, total(l.{figure}) FROM {heads} h {join} {lines} l ON {linked} "
                             "WHERE {date} >= ? AND {date} <= ?",
                             {{"key", periodKey(request.mode, date)},
                              {"figure", request.quantity ? QStringLiteral("amount1") : QStringLiteral("summoneny")},
                              {"heads", kind.headTable},
                              {"join", request.oneBarcode ? QStringLiteral("JOIN") : QStringLiteral("CROSS JOIN")},
                              {"lines", kind.lineTable},
                              {"linked", request.oneBarcode ? linesOfHead() : QStringLiteral("l.no1 = CAST(h.no1 AS TEXT)")},
                              {"date", date}});
    QVariantList values{periods.last().from, periods.first().to};
    sql += party.sql;
    values += party.values;
    if (request.oneBarcode) {
        sql += QStringLiteral(" AND l.barcode = ?");
        values << request.barcode;
    }
    sql += QStringLiteral(" GROUP BY ") + date;
    return {sql, values};
}

Condition TrendRunner::totalsRead(const TrendRequest& request, const QList<Period>& periods)
{
    return totalsRead(request, periods, partyFilter(request));
}

QList<double> TrendRunner::totalsWith(const TrendRequest& request, const QList<Period>& periods,
                                      const PartyFilter& party)
{
    QList<double> totals(periods.size(), 0.0);
    if (periods.isEmpty()) return totals;
    QHash<QString, int> index;
    for (int i = 0; i < periods.size(); ++i) index.insert(keyOf(request.mode, periods.at(i)), i);
    const Condition read = totalsRead(request, periods, party);
    for (const auto& r : main_.rows(read.sql, read.values)) {
        const auto it = index.constFind(r.at(0).toString());
        if (!r.at(0).isNull() && it != index.constEnd()) totals[*it] += r.at(1).toDouble();
    }
    return totals;
}

QList<double> TrendRunner::periodTotals(const TrendRequest& request, const QList<Period>& periods)
{
    const PartyFilter party = partyFilter(request);
    if (!party.found) return QList<double>(periods.size(), 0.0);
    return totalsWith(request, periods, party);
}

TrendOutcome TrendRunner::run(const TrendRequest& request)
{
    db::Transaction tx(main_, db::Transaction::Lock::Read);
    clear();
    const PartyFilter party = partyFilter(request);
    if (!party.found) {
        tx.commit();
        return TrendOutcome::NoParty;
    }
    const QList<Period> periods = PeriodCalendar::periods(request.today, request.mode, request.count);
    const QList<double> totals = totalsWith(request, periods, party);
    const QString column = request.quantity ? QStringLiteral("number") : QStringLiteral("price");
    const QString insert = QStringLiteral("INSERT INTO %1 (row_, %2, date) VALUES (?, ?, ?)").arg(member_.chartTable, column);
    for (int i = 0; i < periods.size(); ++i) main_.run(insert, {i + 1, totals.at(i), periods.at(i).label});
    tx.commit();
    return TrendOutcome::Written;
}

int TrendRunner::rowCount()
{
    return main_.value(QStringLiteral("SELECT count(*) FROM %1").arg(member_.chartTable)).toInt();
}

QList<ChartPoint> TrendRunner::points(bool quantity, int first, int last)
{
    QList<ChartPoint> out;
    const QString column = quantity ? QStringLiteral("number") : QStringLiteral("price");
    const auto rows = main_.rows(QStringLiteral("SELECT date, %1 FROM %2 ORDER BY row_ LIMIT ? OFFSET ?")
                                     .arg(column, member_.chartTable),
                                 {qMax(0, last - first + 1), qMax(0, first - 1)});
    for (const auto& r : rows) out.push_back({r.at(0).toString(), r.at(1).toDouble()});
    return out;
}

} // namespace queries
