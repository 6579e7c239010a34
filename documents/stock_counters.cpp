#include "documents/stock_book.h"
#include "documents/stock_sql.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "shell/formats.h"

#include <algorithm>

namespace documents {

using namespace booking;

// The counters of the set-wise booking: every leg's counter rows moved for
// all lines at once.

StockBook::CounterMove StockBook::counterMove(const StockLeg& l, CounterPass pass)
{
    switch (pass) {
    case CounterPass::Posting:
        if (!l.movesCounters) return {};
        // A pending leg gives back what the entered line held; its row was there when it was held.
        return {true, l.sign, -l.pendingSign, l.pendingSign == 0};
    case CounterPass::Reversal:
        if (!l.movesCounters) return {};
        return {true, l.sign, 0, l.reversalMakesCounters}; // the posting gave the pending quantity back already
    case CounterPass::Hold:
    case CounterPass::Release:
        if (!l.pendingSign) return {};
        return {true, 0, pass == CounterPass::Hold ? l.pendingSign : -l.pendingSign, false};
    }
    return {};
}

QList<StockBook::CounterPlan> StockBook::planCounters(const QList<StockLeg>& legs, CounterPass pass)
{
    QList<CounterPlan> plans;
    for (int i = 0; i < legs.size(); ++i) plans << CounterPlan{i, counterMove(legs.at(i), pass)};
    // A leg alone in making a table's missing rows makes those of keys no
    // other line has straight from the lines; only repeated keys are gathered.
    for (CounterPlan& p : plans)
        p.straight = std::none_of(plans.begin(), plans.end(), [&](const CounterPlan& o) {
            return o.leg != p.leg && o.move.takesPart && o.move.createMissing && legs.at(o.leg).book == legs.at(p.leg).book;
        });
    return plans;
}

void StockBook::bookCounters(const QList<StockLeg>& legs, CounterPass pass)
{
    // A group is the counter row its lines reach (row), or for lines that
    // reach none, the barcode and party of the row they make (row 0): lines
    // under no party reach the barcode's first row of any party, which may
    // be the row a party's lines reach too.
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_counts (leg INTEGER, row INTEGER, "
                             "barcode TEXT COLLATE NOCASE, party TEXT COLLATE NOCASE, first INTEGER, target INTEGER, "
                             "kc REAL, pend REAL, dkc REAL, dpend REAL, PRIMARY KEY (leg, row, barcode, party))"));
    main_.run(QStringLiteral("DELETE FROM stock_counts"));
    QList<QPair<Book, QStringList>> making; // legs whose missing rows are made from their groups, by counter table
    for (const CounterPlan& p : planCounters(legs, pass)) {
        if (!p.move.takesPart) continue;
        bookCounterLeg(legs.at(p.leg), p);
        if (!p.move.createMissing || p.straight) continue;
        const Book book = legs.at(p.leg).book;
        auto it = std::find_if(making.begin(), making.end(), [&](const auto& m) { return m.first == book; });
        if (it == making.end()) it = making.insert(making.end(), {book, {}});
        it->second << QString::number(p.leg);
    }
    // Rows the lines of several legs make in one table come in line order, as a line at a time made them.
    for (const auto& [book, made] : making)
        main_.run(db::filled("INSERT INTO {table} (barcode, idname, amountkc, amount1) SELECT barcode, NULLIF(party, ''), "
                             "kc, pend FROM stock_counts WHERE leg IN ({legs}) AND target IS NULL ORDER BY first, leg",
                             {{"table", counterTable(book)}, {"legs", made.join(u',')}}));
}

// One leg's counter rows: those there moved, those missing of a straight
// leg made; a leg whose missing rows come from its groups leaves them in
// stock_counts for bookCounters.
void StockBook::bookCounterLeg(const StockLeg& l, const CounterPlan& p)
{
    const CounterMove& m = p.move;
    const QString table = counterTable(l.book), target = db::filled("w.counter{leg}", {{"leg", QString::number(p.leg)}}),
                  dkc = timesQty(m.stock), dpend = timesQty(m.pending);
    // The rows there of lines alone on them take each line's change
    // straight; the rows to be made and those of repeated keys are gathered.
    main_.run(db::filled("UPDATE {table} SET amountkc = {kc} + {dkc}, amount1 = {pend} + {dpend} FROM stock_lines w "
                         "WHERE {table}.rowid = {target}{own}",
                         {{"table", table},
                          {"kc", sqlFigure(QStringLiteral("amountkc"))},
                          {"dkc", dkc},
                          {"pend", sqlFigure(QStringLiteral("amount1"))},
                          {"dpend", dpend},
                          {"target", target},
                          {"own", repeated_ ? QStringLiteral(" AND NOT w.rep") : QString()}}));
    // A leg that makes no missing row moves nothing for a line without
    // one: only the rows there of repeated keys are gathered then.
    QString gathered = m.createMissing && !p.straight ? target + QStringLiteral(" IS NULL") : QString();
    if (repeated_)
        gathered = m.createMissing ? (gathered.isEmpty() ? QStringLiteral("w.rep") : gathered + QStringLiteral(" OR w.rep"))
                                   : db::filled("w.rep AND {target} IS NOT NULL", {{"target", target}});
    // A line under no party whose barcode has no counter row reaches
    // the row the barcode's first line makes, of whatever party: it is
    // gathered under that line's party (stock_firsts).
    const QString lineParty = booking::lineParty(l, QStringLiteral("w"));
    QString party = lineParty;
    if (m.createMissing && repeated_ && partyless_ && party != QLatin1String("''")) {
        main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_firsts (key TEXT COLLATE NOCASE PRIMARY KEY, "
                                 "party TEXT COLLATE NOCASE)"));
        main_.run(QStringLiteral("DELETE FROM stock_firsts"));
        main_.run(db::filled("INSERT OR IGNORE INTO stock_firsts (key, party) SELECT w.key, {party} FROM stock_lines w "
                             "WHERE w.rep AND {target} IS NULL ORDER BY w.seq",
                             {{"party", party}, {"target", target}}));
        party = db::filled(
            "CASE WHEN {party} = '' THEN COALESCE((SELECT f.party FROM stock_firsts f WHERE f.key = w.key), '') "
            "ELSE {party} END",
            {{"party", party}});
    }
    if (!gathered.isEmpty())
        main_.run(db::filled("INSERT INTO stock_counts (leg, row, barcode, party, first, target, kc, pend, dkc, dpend) "
                             "SELECT ?, COALESCE({target}, 0), CASE WHEN {target} IS NULL THEN w.key ELSE '' END, "
                             "CASE WHEN {target} IS NULL THEN {party} ELSE '' END, w.seq, {target}, "
                             "CASE WHEN {target} IS NULL THEN 0.0 + {dkc} ELSE {kc} + {dkc} END, "
                             "CASE WHEN {target} IS NULL THEN 0.0 ELSE {pend} + {dpend} END, "
                             "{dkc}, {dpend} FROM stock_lines w LEFT JOIN {table} c ON c.rowid = {target} "
                             "WHERE {gathered} ORDER BY w.seq "
                             "ON CONFLICT (leg, row, barcode, party) DO UPDATE SET kc = kc + excluded.dkc, "
                             "pend = pend + excluded.dpend",
                             {{"target", target},
                              {"party", party},
                              {"dkc", dkc},
                              {"kc", sqlFigure(QStringLiteral("c.amountkc"))},
                              {"pend", sqlFigure(QStringLiteral("c.amount1"))},
                              {"dpend", dpend},
                              {"table", table},
                              {"gathered", gathered}}),
                  {p.leg});
    if (repeated_)
        main_.run(db::filled("UPDATE {table} SET amountkc = g.kc, amount1 = g.pend FROM stock_counts g "
                             "WHERE g.leg = ? AND {table}.rowid = g.target",
                             {{"table", table}}),
                  {p.leg});
    if (!m.createMissing || !p.straight) return;
    // A made row starts at 0 and takes the line's stock change; a group's
    // row takes its figures.
    QString group, only;
    if (repeated_) {
        // A line of a key no other line has seeks no group: its key is Null.
        group = db::filled(" LEFT JOIN stock_counts g ON g.leg = CASE WHEN w.rep THEN {leg} END AND g.row = 0 AND g.barcode = w.key "
                           "AND g.party = {party}",
                           {{"leg", QString::number(p.leg)}, {"party", lineParty}});
        only = QStringLiteral(" AND (NOT w.rep OR g.first = w.seq)");
    }
    main_.run(db::filled("INSERT INTO {table} (barcode, idname, amountkc, amount1) SELECT w.key, "
                         "CASE WHEN {party} <> '' THEN {party} END, {kc}, {pend} FROM stock_lines w{group} "
                         "WHERE {target} IS NULL{only} ORDER BY w.seq",
                         {{"table", table},
                          {"party", lineParty},
                          {"kc", repeated_ ? db::filled("COALESCE(g.kc, 0.0 + {dkc})", {{"dkc", dkc}})
                                           : QStringLiteral("0.0 + ") + dkc},
                          {"pend", repeated_ ? QStringLiteral("COALESCE(g.pend, 0.0)") : QStringLiteral("0.0")},
                          {"group", group},
                          {"target", target},
                          {"only", only}}));
}

// Legs that leave the counters alone (a purchase's when it is held) need no lines loaded.
void StockBook::bookCountersOnly(const QList<StockLeg>& legs, const BookedLines& lines, CounterPass pass)
{
    if (std::none_of(legs.begin(), legs.end(), [&](const StockLeg& l) { return counterMove(l, pass).takesPart; })) return;
    loadLines(lines, legs, pass, false);
    bookCounters(legs, pass);
}

} // namespace documents
