#include "documents/stock_book.h"
#include "documents/stock_sql.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "shell/formats.h"

#include <algorithm>

namespace documents {

using namespace booking;

void StockBook::updateFoundRows(int leg, const StockLeg& l, bool reversal)
{
    const QString stock = stockTable(l.book);
    const bool average = l.value == Valuation::MovingAverage;
    // A line alone on its row: the row's own figures plus the line's, as
    // foldStock would have gathered them for a group of one.
    const GroupFigures line{
        QStringLiteral("(%1 + %2)").arg(sqlFigure(stock + QStringLiteral(".amount1")), timesQty(l.sign)),
        QStringLiteral("(%1 + %2)").arg(sqlFigure(stock + QStringLiteral(".summoneny")), moneyMoved(l, reversal)), QStringLiteral("w")};
    QString set = QStringLiteral("amount1 = %1, summoneny = %2")
                      .arg(line.amount, finalMoney(l.value, reversal, stock + QStringLiteral(".price"), line));
    if (average) set += QStringLiteral(", price = ") + averagePrice(line.last);
    main_.run(QStringLiteral("UPDATE %1 SET %2 FROM stock_lines w%3 WHERE %1.rowid = w.stock%4%5 AND %6")
                  .arg(stock, set, average ? latestCost(line.last) : QString())
                  .arg(leg)
                  .arg(repeated_ ? QStringLiteral(" AND NOT w.rep") : QString(), inTurn(QStringLiteral("w"))));
    if (!repeated_) return;
    // The rows the lines of a repeated key reach, once per group.
    set = QStringLiteral("amount1 = g.amount, summoneny = ") + finalMoney(l.value, reversal, stock + QStringLiteral(".price"));
    if (average) set += QStringLiteral(", price = ") + averagePrice();
    main_.run(QStringLiteral("UPDATE %1 SET %2 FROM stock_groups g JOIN stock_lines wl ON wl.seq = g.last%3 "
                             "WHERE g.leg = ? AND %1.rowid = g.target")
                  .arg(stock, set, average ? latestCost() : QString()),
              {leg});
}

// The rows a leg makes, from its groups of lines (g, first line wf, last
// wl); straight, from the lines themselves (w), where a line folded into a
// group (folded) makes its group's row, the one the group's first line makes.
QString StockBook::madeRowSelect(const QList<StockLeg>& legs, int leg, const BookedLines& lines, bool reversal,
                                 const std::optional<QString>& folded)
{
    const bool straight = folded.has_value(), grouped = straight && !folded->isEmpty();
    const StockLeg& l = legs.at(leg);
    const RowRule& rule = l.rule(reversal);
    const Made made = madeAs(l, reversal);
    const bool party = l.book != Book::Company, whole = made == Made::Whole;
    // A group's figures, or a line's own where it is no group's.
    GroupFigures f;
    QString n = QStringLiteral("g.n"), cost = QStringLiteral("g.cost"), wf = QStringLiteral("wf");
    if (straight) {
        const MadeFigures line = madeFigures(l, reversal, lines.columns);
        const auto orLine = [&](const QString& group, const QString& own) {
            return grouped ? QStringLiteral("COALESCE(%1, %2)").arg(group, own) : own;
        };
        f = {orLine(f.amount, line.amount), orLine(f.money, line.money), grouped ? f.last : QStringLiteral("w")};
        n = orLine(n, QStringLiteral("1"));
        // A line's cost, kept for it (costMadeRows).
        cost = orLine(cost, QStringLiteral("COALESCE(c.price, 0.0)"));
        wf = QStringLiteral("w");
    }
    // A row made at 0 takes the line's identity: its number, barcode and
    // attributes, on a party's book also its prices.
    QStringList identity = QStringList{"no1", "barcode"} + layout::kAttributes;
    if (party) identity << QStringLiteral("price") << QStringLiteral("x_price") << QStringLiteral("discount");
    const QStringList& taken = !rule.columns.isEmpty() ? rule.columns : whole ? lines.columns : identity;
    const auto has = [&](const QString& c) { return lines.columns.contains(c) && taken.contains(c); };
    // The line's value of a column as the row takes it, and NULL for a
    // column the row does not take.
    const auto lineValue = [&](const QString& c) {
        if (!lines.columns.contains(c)) return QStringLiteral("NULL");
        // A number is never blank: only other values are trimmed, or every
        // number would be written out as text to be looked at.
        const QString blank = sqlTrim(QStringLiteral("COALESCE(l.%1, '')").arg(c)) + QStringLiteral(" = ''");
        if (rule.zeroWhenBlank.contains(c))
            return QStringLiteral("CASE WHEN typeof(l.%2) IN ('real', 'integer') THEN l.%2 WHEN %1 THEN 0 ELSE l.%2 END")
                .arg(blank, c);
        if (rule.skipsEmpty) return QStringLiteral("NULLIF(l.%1, '')").arg(c);
        return QStringLiteral("l.") + c;
    };
    const auto fromLine = [&](const QString& c) { return has(c) ? lineValue(c) : QStringLiteral("NULL"); };
    // A row made on the company's book is priced as it is made: goods
    // leaving at the barcode's cost, a purchase at its average, a sale at
    // nothing, others at the line's price as it stands.
    QString rowPrice = lineValue(QStringLiteral("price"));
    if (!party)
        rowPrice = l.value == Valuation::UnitCostKept    ? cost
                   : l.value == Valuation::MovingAverage ? averagePrice(f.last)
                   : made == Made::Sold                  ? QStringLiteral("NULL")
                                                         : rowPrice;
    // A cost is a number already, not read again as a stored figure.
    const QString money = !party && l.value == Valuation::UnitCostKept ? QStringLiteral("%1 * %2").arg(cost, f.amount)
                                                                       : finalMoney(l.value, reversal, rowPrice, f);
    QString joins = l.value == Valuation::MovingAverage ? latestCost(f.last) : QString();
    if (straight && !party && l.value == Valuation::UnitCostKept)
        joins += QStringLiteral(" LEFT JOIN stock_costs c ON c.seq = w.seq");
    const bool numbered = !reversal && l.madeRowTakesPreviousNumber && leg > 0;
    QStringList values;
    for (const QString& c : stockColumns(l.book)) {
        QString v;
        if (c == QLatin1String("idname")) v = party ? (straight ? stockParty(l, wf) : QStringLiteral("g.party")) : fromLine(c);
        else if (c == QLatin1String("barcode")) v = has(c) ? madeKey(l, wf, reversal) : QStringLiteral("NULL");
        else if (c == QLatin1String("no1") && numbered) {
            // The number of the row the leg before moved for this line, or
            // the line's own where that row is made from this line too;
            // for a line of a repeated key, of its group's row.
            v = QStringLiteral("CASE WHEN %3.stock%1 IS NOT NULL THEN (SELECT no1 FROM %2 WHERE rowid = %3.stock%1) "
                               "ELSE l.no1 END")
                    .arg(leg - 1)
                    .arg(stockTable(legs.at(leg - 1).book), wf);
            if (repeated_) {
                const StockLeg& p = legs.at(leg - 1);
                // The group whose row the leg before moves for line w.
                const auto sentFrom = [&](const QString& g, const QString& w) {
                    return QStringLiteral("%1.book = %2 AND %1.barcode = %3 AND %1.party = %4 AND %1.made = (%5.stock%6 IS NULL)")
                        .arg(g)
                        .arg(int(p.book))
                        .arg(groupKey(leg - 1, p, w, reversal), stockParty(p, w), w)
                        .arg(leg - 1);
                };
                joins += QStringLiteral(" LEFT JOIN stock_groups pg ON %1.rep AND ").arg(wf) + sentFrom(QStringLiteral("pg"), wf);
                // A group's row made by this leg for an earlier line (goods
                // sent on from a party that had no row) takes its number
                // from where that line's goods came from: back along the
                // chain to a row there or one made from a line.
                const QString chain =
                    QStringLiteral("(WITH RECURSIVE chain (leg, first, target) AS (SELECT pg.leg, pg.first, pg.target "
                                   "UNION ALL SELECT s.leg, s.first, s.target FROM chain c JOIN stock_lines w2 ON w2.seq = "
                                   "c.first JOIN stock_groups s ON %4 WHERE c.target IS NULL AND c.leg = %3) "
                                   "SELECT CASE WHEN h.target IS NOT NULL THEN (SELECT no1 FROM %1 WHERE rowid = h.target) "
                                   "ELSE (SELECT l2.no1 FROM stock_lines w3 JOIN %2 l2 ON l2.rowid = w3.line "
                                   "WHERE w3.seq = h.first) END FROM chain h WHERE h.target IS NOT NULL OR h.leg <> %3 LIMIT 1)")
                        .arg(stockTable(p.book), lines.table)
                        .arg(leg)
                        .arg(sentFrom(QStringLiteral("s"), QStringLiteral("w2")));
                v = QStringLiteral("CASE WHEN NOT %4.rep THEN %3 WHEN pg.target IS NOT NULL THEN (SELECT no1 FROM %1 "
                                   "WHERE rowid = pg.target) ELSE %2 END")
                        .arg(stockTable(p.book), chain, v, wf);
            }
        } else if (c == QLatin1String("amount1"))
            v = whole ? QStringLiteral("CASE WHEN %1 = 1 THEN l.amount1 ELSE %2 END").arg(n, f.amount) : f.amount;
        else if (c == QLatin1String("summoneny"))
            v = whole ? QStringLiteral("CASE WHEN %1 = 1 THEN l.summoneny ELSE %2 END").arg(n, money) : money;
        else if (c == QLatin1String("price") && whole)
            v = l.value == Valuation::MovingAverage
                    ? QStringLiteral("CASE WHEN %1 = 1 THEN l.price ELSE %2 END").arg(n, averagePrice(f.last))
                    : fromLine(c);
        else if (c == QLatin1String("price")) v = rowPrice;
        else v = fromLine(c);
        values << QStringLiteral("%1 AS c%2").arg(v).arg(values.size());
    }
    if (straight) {
        QString from = QStringLiteral("stock_lines w JOIN %1 l ON l.rowid = w.line").arg(lines.table), only;
        if (grouped) {
            from += QStringLiteral(" LEFT JOIN stock_groups g ON %2 AND g.id = w.seq * 2 + %1 "
                                   "LEFT JOIN stock_lines wl ON wl.seq = COALESCE(g.last, w.seq)")
                        .arg(leg)
                        .arg(*folded);
            only = QStringLiteral(" AND (NOT %1 OR g.id IS NOT NULL)").arg(*folded);
        }
        // In line order as such, which the rows come in already (a
        // group's row in its first line's place): ordered by an expression
        // of it, SQLite sorted every made row.
        return QStringLiteral("SELECT w.seq AS o, %4 FROM %5%6 WHERE w.stock%1 IS NULL%2 AND %3")
            .arg(leg)
            .arg(only, inTurn(QStringLiteral("w")), values.join(QStringLiteral(", ")), from, joins);
    }
    return QStringLiteral("SELECT g.id AS o, %2 FROM stock_groups g JOIN stock_lines wf ON wf.seq = g.first "
                          "JOIN stock_lines wl ON wl.seq = g.last JOIN %3 l ON l.rowid = wf.line%4 "
                          // +: the leg's groups are read in id order, not through the index on leg
                          "WHERE +g.leg = %1 AND g.target IS NULL")
        .arg(leg)
        .arg(values.join(QStringLiteral(", ")), lines.table, joins);
}

void StockBook::insertMadeRows(const QList<StockLeg>& legs, const QList<int>& made, const BookedLines& lines,
                               bool reversal)
{
    // Rows the legs make in one table come in line order, as a line at a
    // time made them (a line's first leg before its second).
    QList<Book> books;
    for (int i : made)
        if (!books.contains(legs.at(i).book)) books << legs.at(i).book;
    // Leg by leg, each leg's rows in their order as they come: of the rows
    // the legs compare (one barcode and party), a second leg's come after
    // the first leg's, as its groups' ids do (foldStock), so both legs'
    // rows need not be sorted together.
    for (Book b : books) {
        QStringList columns;
        for (int c = 0; c < stockColumns(b).size(); ++c) columns << QStringLiteral("c%1").arg(c);
        for (int i : made)
            if (legs.at(i).book == b)
                main_.run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (%4) ORDER BY o")
                              .arg(stockTable(b), stockColumns(b).join(u','), columns.join(u','),
                                   madeRowSelect(legs, i, lines, reversal, foldedLines(legs, made, i, reversal))));
    }
}

void StockBook::moveInAll(Book b, const BookedLines& lines)
{
    QList<StockLeg> legs{{b, b == Book::Company ? -1 : 0, +1, Valuation::LineMoneyAdded}};
    if (b == Book::Company) legs[0].posting.finds = BarcodeForm::Trimmed;
    loadLines(lines, legs, std::nullopt, true);
    bookStock(legs, lines, false);
}

void StockBook::moveInStaged(Book b, const BookedLines& lines, const QString& stockRow)
{
    const QString stock = stockTable(b);
    // A found row keeps its price and gains the line's quantity and worth.
    main_.run(QStringLiteral("UPDATE %1 SET amount1 = %2 + l.amount1, summoneny = %5 + "
                             "l.amount1 * l.price FROM %3 l WHERE %1.rowid = l.%4")
                  .arg(stock, sqlFigure(stock + QStringLiteral(".amount1")), lines.table, stockRow,
                       sqlFigure(stock + QStringLiteral(".summoneny"))));
    // A line without one becomes its row, as it stands.
    QStringList values;
    for (const QString& c : stockColumns(b)) {
        if (c == QLatin1String("idname") && b != Book::Company) values << QStringLiteral("l.") + lines.partyColumns.value(0);
        else values << (lines.columns.contains(c) ? QStringLiteral("l.") + c : QStringLiteral("NULL"));
    }
    main_.run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 l WHERE l.%5 IS NULL ORDER BY l.rowid")
                  .arg(stock, stockColumns(b).join(u','), values.join(u','), lines.table, stockRow));
}

} // namespace documents
