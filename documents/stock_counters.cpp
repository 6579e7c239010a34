#include "documents/stock_book.h"
#include "documents/stock_sql.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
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

// The lines are loaded in line order with the rows each leg reaches, looked
// up once per line here: counter<i>, the first counter row of the barcode
// (and of the line's party, when it has one) of leg i; stock<i>, the stock
// row leg i moves. The statements that follow read them as they are, in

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
    QList<QPair<Book, QStringList>> making; // legs whose missing rows are added, by counter table
    // A leg alone in making a table's missing rows makes those of keys no
    // other line has straight from the lines; only repeated keys are gathered.
    const auto makes = [&](int i) {
        const CounterMove m = counterMove(legs.at(i), pass);
        return m.takesPart && m.createMissing;
    };
    const auto straight = [&](int i) {
        for (int j = 0; j < legs.size(); ++j)
            if (j != i && makes(j) && legs.at(j).book == legs.at(i).book) return false;
        return true;
    };
    for (int i = 0; i < legs.size(); ++i) {
        const StockLeg& l = legs.at(i);
        const CounterMove m = counterMove(l, pass);
        if (!m.takesPart) continue;
        const QString table = counterTable(l.book), target = QStringLiteral("w.counter%1").arg(i),
                      dkc = timesQty(m.stock), dpend = timesQty(m.pending);
        // The rows there of lines alone on them take each line's change
        // straight; the rows to be made and those of repeated keys are gathered.
        main_.run(QStringLiteral("UPDATE %1 SET amountkc = %6 + %3, amount1 = %7 + %4 FROM stock_lines w "
                                 "WHERE %1.rowid = %2%5")
                      .arg(table, target, dkc, dpend, repeated_ ? QStringLiteral(" AND NOT w.rep") : QString(),
                           sqlFigure(QStringLiteral("amountkc")), sqlFigure(QStringLiteral("amount1"))));
        // A leg that makes no missing row moves nothing for a line without
        // one: only the rows there of repeated keys are gathered then.
        QString gathered = m.createMissing && !straight(i) ? target + QStringLiteral(" IS NULL") : QString();
        if (repeated_)
            gathered = m.createMissing ? (gathered.isEmpty() ? QStringLiteral("w.rep") : gathered + QStringLiteral(" OR w.rep"))
                                       : QStringLiteral("w.rep AND %1 IS NOT NULL").arg(target);
        // A line under no party whose barcode has no counter row reaches
        // the row the barcode's first line makes, of whatever party: it is
        // gathered under that line's party (stock_firsts).
        QString party = lineParty(l, QStringLiteral("w"));
        if (m.createMissing && repeated_ && partyless_ && party != QLatin1String("''")) {
            main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_firsts (key TEXT COLLATE NOCASE PRIMARY KEY, "
                                     "party TEXT COLLATE NOCASE)"));
            main_.run(QStringLiteral("DELETE FROM stock_firsts"));
            main_.run(QStringLiteral("INSERT OR IGNORE INTO stock_firsts (key, party) SELECT w.key, %1 FROM stock_lines w "
                                     "WHERE w.rep AND %2 IS NULL ORDER BY w.seq")
                          .arg(party, target));
            party = QStringLiteral("CASE WHEN %1 = '' THEN COALESCE((SELECT f.party FROM stock_firsts f WHERE f.key = w.key), '') "
                                   "ELSE %1 END")
                        .arg(party);
        }
        if (!gathered.isEmpty())
            main_.run(QStringLiteral("INSERT INTO stock_counts (leg, row, barcode, party, first, target, kc, pend, dkc, "
                                     "dpend) SELECT ?, COALESCE(%4, 0), CASE WHEN %4 IS NULL THEN %2 ELSE '' END, "
                                     "CASE WHEN %4 IS NULL THEN %3 ELSE '' END, w.seq, %4, "
                                     "CASE WHEN %4 IS NULL THEN 0.0 + %5 ELSE %8 + %5 END, "
                                     "CASE WHEN %4 IS NULL THEN 0.0 ELSE %9 + %6 END, "
                                     "%5, %6 FROM stock_lines w LEFT JOIN %1 c ON c.rowid = %4 WHERE %7 ORDER BY w.seq "
                                     "ON CONFLICT (leg, row, barcode, party) DO UPDATE SET kc = kc + excluded.dkc, "
                                     "pend = pend + excluded.dpend")
                          .arg(table, QStringLiteral("w.key"), party, target, dkc, dpend, gathered,
                               sqlFigure(QStringLiteral("c.amountkc")), sqlFigure(QStringLiteral("c.amount1"))),
                      {i});
        if (repeated_)
            main_.run(QStringLiteral("UPDATE %1 SET amountkc = g.kc, amount1 = g.pend FROM stock_counts g "
                                     "WHERE g.leg = ? AND %1.rowid = g.target")
                          .arg(table),
                      {i});
        if (!m.createMissing) continue;
        if (straight(i)) {
            // A made row starts at 0 and takes the line's stock change; a
            // group's row takes its figures.
            const QString party = lineParty(l, QStringLiteral("w"));
            QString group, only;
            if (repeated_) {
                group = QStringLiteral(" LEFT JOIN stock_counts g ON w.rep AND g.leg = %1 AND g.row = 0 AND g.barcode = w.key "
                                        "AND g.party = %2")
                            .arg(i)
                            .arg(party);
                only = QStringLiteral(" AND (NOT w.rep OR g.first = w.seq)");
            }
            main_.run(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) SELECT w.key, NULLIF(%2, ''), "
                                     "%3, %4 FROM stock_lines w%5 WHERE %6 IS NULL%7 ORDER BY w.seq")
                          .arg(table, party,
                               repeated_ ? QStringLiteral("COALESCE(g.kc, 0.0 + %1)").arg(dkc) : QStringLiteral("0.0 + ") + dkc,
                               repeated_ ? QStringLiteral("COALESCE(g.pend, 0.0)") : QStringLiteral("0.0"), group, target, only));
            continue;
        }
        auto it = std::find_if(making.begin(), making.end(), [&](const auto& m) { return m.first == l.book; });
        if (it == making.end()) it = making.insert(making.end(), {l.book, {}});
        it->second << QString::number(i);
    }
    // Rows the lines of several legs make in one table come in line order, as a line at a time made them.
    for (const auto& [book, made] : making)
        main_.run(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) SELECT barcode, NULLIF(party, ''), "
                                 "kc, pend FROM stock_counts WHERE leg IN (%2) AND target IS NULL ORDER BY first, leg")
                      .arg(counterTable(book), made.join(u',')));
}


// Legs that leave the counters alone (a purchase's when it is held) need no lines loaded.
void StockBook::bookCountersOnly(const QList<StockLeg>& legs, const BookedLines& lines, CounterPass pass)
{
    if (std::none_of(legs.begin(), legs.end(), [&](const StockLeg& l) { return counterMove(l, pass).takesPart; })) return;
    loadLines(lines, legs, pass, false);
    bookCounters(legs, pass);
}

} // namespace documents
