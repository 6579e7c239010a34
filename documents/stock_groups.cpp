#include "documents/stock_book.h"
#include "documents/stock_sql.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "shell/formats.h"

#include <limits>

namespace documents {

using namespace booking;

// ---------------------------------------------------------------------------
// Set-wise booking. A leg books all lines at once: the lines are loaded into
// a work table in order; a leg folds them, in line order, into one group per
// stock row they reach (the row there, or the one the group's first line
// makes), carrying the figures each line would leave on that row; then one
// statement writes the rows found and one per table makes the rows missing.
// The sums run in line order, so the figures are those a line-by-line
// booking leaves, to the last bit.


void StockBook::bookStock(const QList<StockLeg>& legs, const BookedLines& lines, bool reversal)
{
    const QList<qint64> starts = turnStarts(legs, reversal);
    if (starts.isEmpty()) return bookTurn(legs, lines, reversal);
    // The lines wait in stock_waiting; each turn takes its own into stock_lines.
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_waiting AS SELECT * FROM stock_lines WHERE 0"));
    main_.run(QStringLiteral("DELETE FROM stock_waiting"));
    main_.run(QStringLiteral("INSERT INTO stock_waiting SELECT * FROM stock_lines"));
    qint64 from = 0;
    for (int t = 0; t <= starts.size(); ++t) {
        const qint64 to = t < starts.size() ? starts.at(t) : std::numeric_limits<qint64>::max();
        main_.run(QStringLiteral("DELETE FROM stock_lines"));
        main_.run(QStringLiteral("INSERT INTO stock_lines SELECT * FROM stock_waiting WHERE seq >= ? AND seq < ? "
                                 "ORDER BY seq"),
                  {from, to});
        if (t > 0) lookUpStockRows(legs, reversal);
        bookTurn(legs, lines, reversal);
        from = to;
    }
}

void StockBook::bookTurn(const QList<StockLeg>& legs, const BookedLines& lines, bool reversal)
{
    // A group's id is its place in line order (its first line, then its
    // leg), so the rows made come out in that order without sorting them.
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_groups (id INTEGER PRIMARY KEY, leg INTEGER, "
                             "barcode TEXT COLLATE NOCASE, party TEXT COLLATE NOCASE, made INTEGER, first INTEGER, "
                             "last INTEGER, n INTEGER, target INTEGER, amount REAL, money REAL, dq REAL, dm REAL, "
                             "cost REAL, UNIQUE (leg, barcode, party, made))"));
    main_.run(QStringLiteral("DELETE FROM stock_groups"));
    for (int i = 0; i < legs.size(); ++i) foldStock(i, legs.at(i), lines, reversal);
    for (int i = 0; i < legs.size(); ++i) {
        const StockLeg& l = legs.at(i);
        if (l.value == Valuation::MovingAverage) recordAverageCosts(i, l);
        if (l.value == Valuation::UnitCostKept && l.book == Book::Company) costMadeRows(i, l);
        updateFoundRows(i, l, reversal);
    }
    QList<int> all;
    for (int i = 0; i < legs.size(); ++i) all << i;
    insertMadeRows(legs, all, lines, reversal);
}

void StockBook::foldStock(int leg, const StockLeg& l, const BookedLines& lines, bool reversal)
{
    const QString stock = stockTable(l.book), key = groupKey(leg, l, QStringLiteral("w"), reversal),
                  party = stockParty(l, QStringLiteral("w")), target = QStringLiteral("w.stock%1").arg(leg);
    const QString dq = timesQty(l.sign), dm = moneyMoved(l, reversal);
    // The figures a missing row holds once the group's first line is booked.
    QString amount = QStringLiteral("0.0 + %1").arg(dq), money = QStringLiteral("0.0 + %1").arg(dm);
    const Made made = madeAs(l, reversal);
    switch (made) {
    case Made::Whole:
        amount = QStringLiteral("w.qty");
        money = QStringLiteral("COALESCE(l.summoneny, 0)");
        break;
    case Made::Sold:
        amount = dq;
        money = QStringLiteral("%1 * COALESCE(%2, 0)")
                    .arg(dq)
                    .arg(lines.columns.contains(QStringLiteral("x_price")) && l.book != Book::Company
                             ? QStringLiteral("l.x_price")
                             : QStringLiteral("NULL"));
        break;
    case Made::Zero: break;
    }
    main_.run(QStringLiteral("INSERT INTO stock_groups (id, leg, barcode, party, first, last, n, target, amount, money, "
                             "dq, dm, made) SELECT w.seq * 2 + %12, ?, %3, %4, w.seq, w.seq, 1, %7, "
                             "CASE WHEN %7 IS NULL THEN %8 ELSE %10 + %5 END, "
                             "CASE WHEN %7 IS NULL THEN %9 ELSE COALESCE(s.summoneny, 0) + %6 END, %5, %6, %7 IS NULL "
                             "FROM stock_lines w LEFT JOIN %1 s ON s.rowid = %7%2 "
                             "WHERE %11 ORDER BY w.seq "
                             "ON CONFLICT (leg, barcode, party, made) DO UPDATE SET last = excluded.first, n = n + 1, "
                             "amount = amount + excluded.dq, money = money + excluded.dm")
                  .arg(stock,
                       // Only a row made from the line reads the line's own columns.
                       made == Made::Zero ? QString() : QStringLiteral(" LEFT JOIN %1 l ON l.rowid = w.line").arg(lines.table),
                       key, party, dq, dm, target, amount, money)
                  .arg(sqlFigure(QStringLiteral("s.amount1")),
                       // Without repeated keys only the rows to be made are gathered (updateFoundRows).
                       repeated_ ? QStringLiteral("1") : target + QStringLiteral(" IS NULL"), QString::number(leg)),
              {leg});
}

// The purchase's moving average depends on the order of the lines: a line
// whose barcode no other line of the document has takes the barcode's
// latest cost, all such lines in one statement; the lines of a barcode
// entered several times are folded here, line after line, from the latest
// cost. Each line's cost is kept by line in stock_costs, then recorded.
void StockBook::recordAverageCosts(int leg, const StockLeg& l)
{
    // The cost history keeps the trimmed barcode, whatever rows the lines reach.
    const QString key = QStringLiteral("w.key"), qty = QStringLiteral("((%1) * w.qty)").arg(l.sign);
    const QString latest =
        QStringLiteral("LEFT JOIN price_table pt ON pt.no1 = (SELECT max(no1) FROM price_table WHERE barcode = %1)").arg(key);
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_costs (seq INTEGER PRIMARY KEY, price REAL, amount REAL)"));
    main_.run(QStringLiteral("DELETE FROM stock_costs"));
    if (repeated_) foldRepeatedCosts(leg, l, latest);
    // The others, as recordAverageCost books a line.
    addCarriedCost(main_);
    const QString lq = sqlFigure(QStringLiteral("pt.amount1")), cumulative = QStringLiteral("(%1 + %2)").arg(qty, lq);
    const QString average = QStringLiteral("carried_cost(CASE WHEN pt.no1 IS NULL THEN w.price WHEN %1 <> 0 THEN "
                                           "(w.price * %2 + %3 * %4) / %1 ELSE 0.0 END)")
                                .arg(cumulative, qty, sqlFigure(QStringLiteral("pt.price")), lq);
    main_.run(QStringLiteral("INSERT OR IGNORE INTO stock_costs (seq, price, amount) "
                             "SELECT w.seq, %1, CASE WHEN pt.no1 IS NULL THEN %2 ELSE %3 END FROM stock_lines w %4 "
                             "ORDER BY w.seq")
                  .arg(average, qty, cumulative, latest));
    main_.run(QStringLiteral("INSERT INTO price_table (barcode, price, amount1, date) SELECT %1, c.price, c.amount, ? "
                             "FROM stock_lines w JOIN stock_costs c ON c.seq = w.seq ORDER BY w.seq")
                  .arg(key),
              {isoDate(today_)});
}

// The lines of a barcode entered several times, folded line after line
// from the barcode's latest cost (`latest` joins it as pt).
void StockBook::foldRepeatedCosts(int, const StockLeg& l, const QString& latest)
{
    const QString qty = QStringLiteral("((%1) * w.qty)").arg(l.sign);
    QSqlQuery repeated = main_.exec(
        QStringLiteral("SELECT row_number() OVER (PARTITION BY w.key ORDER BY w.seq), w.seq, %1, w.price, pt.no1, %2, %3 "
                       "FROM stock_lines w JOIN (SELECT key FROM stock_lines GROUP BY key HAVING count(*) > 1) r "
                       "ON r.key = w.key %4 ORDER BY w.key, w.seq")
            .arg(qty, sqlFigure(QStringLiteral("pt.price")), sqlFigure(QStringLiteral("pt.amount1")), latest));
    struct Cost {
        bool has = false;
        double price = 0, qty = 0;
    } last;
    while (repeated.next()) {
        if (repeated.value(0).toLongLong() == 1)
            last = {!repeated.value(4).isNull(), repeated.value(5).toDouble(), repeated.value(6).toDouble()};
        const double q = repeated.value(2).toDouble(), price = repeated.value(3).toDouble();
        double cumulative = q, average = price;
        if (last.has) {
            cumulative = q + last.qty;
            average = cumulative != 0 ? (price * q + last.price * last.qty) / cumulative : 0;
        }
        last = {true, carriedCost(average), cumulative};
        main_.run(QStringLiteral("INSERT INTO stock_costs (seq, price, amount) VALUES (?, ?, ?)"),
                  {repeated.value(1), last.price, last.qty});
    }
    repeated.finish();
}

// Goods leaving company stock that has no row of the barcode: the row is
// valued at the barcode's cost (barcodeCost).
void StockBook::costMadeRows(int leg, const StockLeg&)
{
    main_.run(QStringLiteral("UPDATE stock_groups SET cost = (SELECT %1 FROM price_table p WHERE p.barcode = "
                             "%2 ORDER BY p.no1 DESC LIMIT 1) WHERE leg = ? AND target IS NULL")
                  .arg(sqlFigure(QStringLiteral("p.price")), sqlTrim(QStringLiteral("stock_groups.barcode"))),
              {leg});
    // Barcodes never purchased take the article's cost from the product
    // database, a connection of its own: one look-up per such barcode.
    for (const auto& r : main_.rows(
             QStringLiteral("SELECT id, barcode FROM stock_groups WHERE leg = ? AND target IS NULL AND cost IS NULL"), {leg}))
        main_.run(QStringLiteral("UPDATE stock_groups SET cost = ? WHERE id = ?"), {barcodeCost(r.at(1).toString()), r.at(0)});
}

} // namespace documents
