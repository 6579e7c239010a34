#include "documents/stock_book.h"
#include "documents/stock_sql.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "shell/formats.h"

#include <algorithm>

namespace documents {

using namespace booking;

void StockBook::updateFoundRows(int leg, const StockLeg& l, bool reversal)
{
    const QString stock = stockTable(l.book), rowPrice = stock + QStringLiteral(".price");
    const bool average = l.value == Valuation::MovingAverage;
    // A line alone on its row: the row's own figures plus the line's, as
    // foldStock would have gathered them for a group of one.
    const auto plus = [&](const QString& column, const QString& by) {
        return db::filled("({now} + {by})", {{"now", sqlFigure(stock + u'.' + column)}, {"by", by}});
    };
    const GroupFigures line{plus(QStringLiteral("amount1"), timesQty(l.sign)),
                            plus(QStringLiteral("summoneny"), moneyMoved(l, reversal)), QStringLiteral("w")};
    const auto set = [&](const GroupFigures& f) {
        return db::filled("amount1 = {amount}, summoneny = {money}{price}",
                          {{"amount", f.amount},
                           {"money", finalMoney(l.value, reversal, rowPrice, f)},
                           {"price", average ? QStringLiteral(", price = ") + averagePrice(f.last) : QString()}});
    };
    main_.run(db::filled("UPDATE {stock} SET {set} FROM stock_lines w WHERE {stock}.rowid = w.stock{leg}{own} "
                         "AND {in_turn}",
                         {{"stock", stock},
                          {"set", set(line)},
                          {"leg", QString::number(leg)},
                          {"own", repeated_ ? QStringLiteral(" AND NOT w.rep") : QString()},
                          {"in_turn", inTurn(QStringLiteral("w"), turns_)}}));
    if (!repeated_) return;
    // The rows the lines of a repeated key reach, once per group.
    main_.run(db::filled("UPDATE {stock} SET {set} FROM stock_groups g JOIN stock_lines wl ON wl.seq = g.last "
                         "WHERE g.leg = ? AND {stock}.rowid = g.target",
                         {{"stock", stock}, {"set", set(GroupFigures{})}}),
              {leg});
}

// The number a row leg `leg` makes takes: that of the row the leg before
// moved for its first line `wf`, or the line's own where that row is made
// from this line too; for a line of a repeated key, of its group's row.
QString StockBook::previousNumber(const QList<StockLeg>& legs, int leg, const BookedLines& lines, bool reversal,
                                  const QString& wf, QString& joins) const
{
    const StockLeg& p = legs.at(leg - 1);
    const QString before = QString::number(leg - 1), sent = stockTable(p.book);
    QString v = db::filled("CASE WHEN {wf}.stock{before} IS NOT NULL THEN (SELECT no1 FROM {sent} WHERE rowid = "
                           "{wf}.stock{before}) ELSE l.no1 END",
                           {{"wf", wf}, {"before", before}, {"sent", sent}});
    if (!repeated_) return v;
    // The group whose row the leg before moves for line w.
    const auto sentFrom = [&](const QString& g, const QString& w) {
        return db::filled("{g}.book = {book} AND {g}.barcode = {key} AND {g}.party = {party} AND {g}.made = "
                          "({w}.stock{before} IS NULL)",
                          {{"g", g},
                           {"book", QString::number(int(p.book))},
                           {"key", groupKey(leg - 1, p, w, reversal)},
                           {"party", stockParty(p, w)},
                           {"w", w},
                           {"before", before}});
    };
    joins += db::filled(" LEFT JOIN stock_groups pg ON {wf}.rep AND {sent_from}",
                        {{"wf", wf}, {"sent_from", sentFrom(QStringLiteral("pg"), wf)}});
    // A group's row made by this leg for an earlier line (goods sent on
    // from a party that had no row) takes its number from where that
    // line's goods came from: back along the chain to a row there or one
    // made from a line.
    const QString chain = db::filled(
        "(WITH RECURSIVE chain (leg, first, target) AS (SELECT pg.leg, pg.first, pg.target "
        "UNION ALL SELECT s.leg, s.first, s.target FROM chain c JOIN stock_lines w2 ON w2.seq = "
        "c.first JOIN stock_groups s ON {sent_from} WHERE c.target IS NULL AND c.leg = {leg}) "
        "SELECT CASE WHEN h.target IS NOT NULL THEN (SELECT no1 FROM {sent} WHERE rowid = h.target) "
        "ELSE (SELECT l2.no1 FROM stock_lines w3 JOIN {lines} l2 ON l2.rowid = w3.seq "
        "WHERE w3.seq = h.first) END FROM chain h WHERE h.target IS NOT NULL OR h.leg <> {leg} LIMIT 1)",
        {{"sent_from", sentFrom(QStringLiteral("s"), QStringLiteral("w2"))},
         {"leg", QString::number(leg)},
         {"sent", sent},
         {"lines", lines.table}});
    return db::filled("CASE WHEN NOT {wf}.rep THEN {own} WHEN pg.target IS NOT NULL THEN (SELECT no1 FROM {sent} "
                      "WHERE rowid = pg.target) ELSE {chain} END",
                      {{"wf", wf}, {"own", v}, {"sent", sent}, {"chain", chain}});
}

// The rows a leg makes, from its groups of lines (g, first line wf, last
// wl); on a path that makes them from the lines themselves (w), a line of
// plan.fromGroups makes its group's row, the one the group's first line
// makes.
QString StockBook::madeRowSelect(const QList<StockLeg>& legs, const LegPlan& plan, const BookedLines& lines,
                                 bool reversal)
{
    const int leg = plan.leg;
    const bool straight = plan.makesFromLines(), grouped = straight && !plan.fromGroups.isEmpty();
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
            return grouped ? db::filled("COALESCE({group}, {own})", {{"group", group}, {"own", own}}) : own;
        };
        f = {orLine(f.amount, line.amount), orLine(f.money, line.money), grouped ? f.last : QStringLiteral("w")};
        n = orLine(n, QStringLiteral("1"));
        // A line's cost, kept on it (lineCost, costMadeRows).
        cost = orLine(cost, QStringLiteral("COALESCE(w.cost, 0.0)"));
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
        const QString blank = sqlTrim(QStringLiteral("COALESCE(l.") + c + QStringLiteral(", '')")) + QStringLiteral(" = ''");
        if (rule.zeroWhenBlank.contains(c))
            return db::filled("CASE WHEN typeof(l.{c}) IN ('real', 'integer') THEN l.{c} WHEN {blank} THEN 0 ELSE l.{c} END",
                              {{"c", c}, {"blank", blank}});
        // Not NULLIF, a function call per column and row: the comparison is the same, '' alone equals ''.
        if (rule.skipsEmpty) return db::filled("CASE WHEN l.{c} <> '' THEN l.{c} END", {{"c", c}});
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
    const QString money = !party && l.value == Valuation::UnitCostKept
                              ? db::filled("{cost} * {amount}", {{"cost", cost}, {"amount", f.amount}})
                              : finalMoney(l.value, reversal, rowPrice, f);
    QString joins;
    // The line's own figure while it is alone on its row, else the group's.
    const auto alone = [&](const QString& own, const QString& group) {
        return db::filled("CASE WHEN {n} = 1 THEN {own} ELSE {group} END", {{"n", n}, {"own", own}, {"group", group}});
    };
    QStringList values;
    for (const QString& c : stockColumns(l.book)) {
        QString v;
        if (c == QLatin1String("idname")) v = party ? (straight ? stockParty(l, wf) : QStringLiteral("g.party")) : fromLine(c);
        else if (c == QLatin1String("barcode")) v = has(c) ? madeKey(l, wf, reversal) : QStringLiteral("NULL");
        else if (c == QLatin1String("no1") && plan.numbered) v = previousNumber(legs, leg, lines, reversal, wf, joins);
        else if (c == QLatin1String("amount1")) v = whole ? alone(QStringLiteral("l.amount1"), f.amount) : f.amount;
        else if (c == QLatin1String("summoneny")) v = whole ? alone(QStringLiteral("l.summoneny"), money) : money;
        else if (c == QLatin1String("price") && whole)
            v = l.value == Valuation::MovingAverage ? alone(QStringLiteral("l.price"), averagePrice(f.last)) : fromLine(c);
        else if (c == QLatin1String("price")) v = rowPrice;
        else v = fromLine(c);
        values << v + QStringLiteral(" AS c") + QString::number(values.size());
    }
    if (straight) {
        QString from = db::filled("stock_lines w JOIN {lines} l ON l.rowid = w.seq", {{"lines", lines.table}}), only;
        if (grouped) {
            // A line no group gathers seeks no group: its key is Null.
            from += db::filled(" LEFT JOIN stock_groups g ON g.first = CASE WHEN {folded} THEN w.seq END AND g.leg = {leg}",
                               {{"folded", plan.fromGroups}, {"leg", QString::number(leg)}});
            // Only a price the last line leaves reads it: not a cost, nor money moved by each line. A
            // row made whole reads it only for a group of several lines (alone), so only a group's.
            if (l.value == Valuation::MovingAverage || (!adds(l.value, reversal) && l.value != Valuation::UnitCostKept))
                from += whole ? QStringLiteral(" LEFT JOIN stock_lines wl ON wl.seq = g.last")
                              : QStringLiteral(" LEFT JOIN stock_lines wl ON wl.seq = COALESCE(g.last, w.seq)");
            only = db::filled(" AND (NOT {folded} OR g.first IS NOT NULL)", {{"folded", plan.fromGroups}});
        }
        // In line order as such, which the rows come in already (a
        // group's row in its first line's place): ordered by an expression
        // of it, SQLite sorted every made row.
        return db::filled("SELECT w.seq AS o, {values} FROM {from}{joins} WHERE w.stock{leg} IS NULL{only} AND {in_turn}",
                          {{"values", values.join(QStringLiteral(", "))},
                           {"from", from},
                           {"joins", joins},
                           {"leg", QString::number(leg)},
                           {"only", only},
                           {"in_turn", inTurn(QStringLiteral("w"), turns_)}});
    }
    return db::filled("SELECT g.first AS o, {values} FROM stock_groups g JOIN stock_lines wf ON wf.seq = g.first "
                      "JOIN stock_lines wl ON wl.seq = g.last JOIN {lines} l ON l.rowid = wf.seq{joins} "
                      // +: the leg's groups are read in key order, not through an index
                      "WHERE +g.leg = {leg} AND g.target IS NULL",
                      {{"values", values.join(QStringLiteral(", "))},
                       {"lines", lines.table},
                       {"joins", joins},
                       {"leg", QString::number(leg)}});
}

void StockBook::insertMadeRows(const QList<StockLeg>& legs, const QList<LegPlan>& plans, const BookedLines& lines,
                               bool reversal)
{
    // Rows the legs make in one table come in line order, as a line at a
    // time made them (a line's first leg before its second).
    QList<Book> books;
    for (const LegPlan& p : plans)
        if (!books.contains(legs.at(p.leg).book)) books << legs.at(p.leg).book;
    // Leg by leg, each leg's rows in their order as they come: of the rows
    // the legs compare (one barcode and party), a second leg's come after
    // the first leg's, as its groups' keys do (foldStock), so both legs'
    // rows need not be sorted together.
    for (Book b : books) {
        QStringList columns;
        for (int c = 0; c < stockColumns(b).size(); ++c) columns << QStringLiteral("c") + QString::number(c);
        for (const LegPlan& p : plans)
            if (legs.at(p.leg).book == b)
                main_.run(db::filled("INSERT INTO {stock} ({columns}) SELECT {values} FROM ({made}) ORDER BY o",
                                     {{"stock", stockTable(b)},
                                      {"columns", stockColumns(b).join(u',')},
                                      {"values", columns.join(u',')},
                                      {"made", madeRowSelect(legs, p, lines, reversal)}}));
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
    main_.run(db::filled("UPDATE {stock} SET amount1 = {amount} + l.amount1, summoneny = {money} + "
                         "l.amount1 * l.price FROM {lines} l WHERE {stock}.rowid = l.{row}",
                         {{"stock", stock},
                          {"amount", sqlFigure(stock + QStringLiteral(".amount1"))},
                          {"money", sqlFigure(stock + QStringLiteral(".summoneny"))},
                          {"lines", lines.table},
                          {"row", stockRow}}));
    // A line without one becomes its row, as it stands.
    QStringList values;
    for (const QString& c : stockColumns(b)) {
        if (c == QLatin1String("idname") && b != Book::Company) values << QStringLiteral("l.") + lines.partyColumns.value(0);
        else values << (lines.columns.contains(c) ? QStringLiteral("l.") + c : QStringLiteral("NULL"));
    }
    main_.run(db::filled("INSERT INTO {stock} ({columns}) SELECT {values} FROM {lines} l WHERE l.{row} IS NULL "
                         "ORDER BY l.rowid",
                         {{"stock", stock},
                          {"columns", stockColumns(b).join(u',')},
                          {"values", values.join(u',')},
                          {"lines", lines.table},
                          {"row", stockRow}}));
}

} // namespace documents
