#include "documents/stock_book.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "shell/formats.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <sqlite3.h>

namespace documents {

namespace {

// A moving-average cost is carried to 15 significant digits, never cut to
// cents, a half rounded away from zero as the number's text form rounds it.
double carriedCost(double average)
{
    // to_chars rounds exactly, 20 times faster than the text form, but a
    // half to even: an average whose 16th digit is a 5 (a half, or close
    // to one) takes the text form's way.
    if (std::isfinite(average) && average != 0) {
        char digits[40];
        const auto sixteen = std::to_chars(std::begin(digits), std::end(digits), average, std::chars_format::scientific, 15);
        if (*(std::find(digits, sixteen.ptr, 'e') - 1) != '5') {
            const auto fifteen =
                std::to_chars(std::begin(digits), std::end(digits), average, std::chars_format::scientific, 14);
            double carried = 0;
            if (std::from_chars(digits, fifteen.ptr, carried).ec == std::errc()) return carried;
        }
    }
    return QString::number(average, 'g', 15).toDouble();
}

// carried_cost(x) in SQL: carriedCost, so that a statement records costs
// to the same bit as a line at a time does.
void carriedCostSql(sqlite3_context* c, int, sqlite3_value** v)
{
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) sqlite3_result_null(c);
    else sqlite3_result_double(c, carriedCost(sqlite3_value_double(v[0])));
}

void addCarriedCost(db::Database& d)
{
    sqlite3* h = db::sqliteHandle(d.handle());
    if (!h) throw db::DbError(QStringLiteral("no SQLite connection"));
    sqlite3_create_function_v2(h, "carried_cost", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &carriedCostSql, nullptr,
                               nullptr, nullptr);
}

// The counter row a change works on: the first of the barcode and, when a
// party id is given, of that party.
struct RowChoice {
    QString where;
    QVariantList args;
};

RowChoice choose(const QString& barcode, const QString& party)
{
    RowChoice c{QStringLiteral("barcode = ?"), {barcode.trimmed()}};
    if (const QString p = party.trimmed(); !p.isEmpty()) {
        c.where += QStringLiteral(" AND idname = ?");
        c.args << p;
    }
    return c;
}

const QStringList& stockColumns(Book b)
{
    return b == Book::Company ? layout::kCompanyStock : layout::kCounterStock;
}

} // namespace

StockBook::StockBook(db::Database& main, db::Database& product, QDate today)
    : main_(main), product_(product), today_(today)
{
}

QString StockBook::stockTable(Book b)
{
    switch (b) {
    case Book::Company: return QStringLiteral("company_kc_body");
    case Book::Counter: return QStringLiteral("zhuangui_kc_body");
    case Book::Distributor: return QStringLiteral("saler_kc_body");
    }
    return {};
}

QString StockBook::counterTable(Book b)
{
    switch (b) {
    case Book::Company: return QStringLiteral("company_amount");
    case Book::Counter: return QStringLiteral("zhuangui_amount");
    case Book::Distributor: return QStringLiteral("saler_amount");
    }
    return {};
}

QString StockBook::firstStockRow(Book b, const QString& barcode, const QString& party)
{
    if (b == Book::Company)
        return QStringLiteral("(SELECT min(rowid) FROM %1 WHERE barcode = %2)").arg(stockTable(b), barcode);
    return QStringLiteral("(SELECT min(rowid) FROM %1 WHERE barcode = %2 AND idname = %3)").arg(stockTable(b), barcode, party);
}

double StockBook::quantity(Book b, const QString& barcode, const QString& party)
{
    QString sql = QStringLiteral("SELECT amount1 FROM %1 WHERE barcode = ?").arg(stockTable(b));
    QVariantList args{barcode};
    if (const QString p = party.trimmed(); !p.isEmpty()) {
        sql += QStringLiteral(" AND idname = ?");
        args << p;
    }
    double sum = 0;
    for (const auto& r : main_.rows(sql, args)) sum += numVal(r.at(0).toString());
    return sum;
}

void StockBook::changeCounters(Book b, const QString& barcode, const QString& party, double stockDelta,
                               double pendingDelta, bool createMissing)
{
    const QString t = counterTable(b);
    const RowChoice c = choose(barcode, party);
    QVariantList args{stockDelta, pendingDelta};
    args << c.args;
    const bool changed = main_
                             .run(QStringLiteral("UPDATE %1 SET amountkc = ifnull(CAST(amountkc AS REAL), 0) + ?, "
                                                 "amount1 = ifnull(CAST(amount1 AS REAL), 0) + ? "
                                                 "WHERE rowid = (SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1)")
                                      .arg(t, c.where),
                                  args)
                             .rowsAffected > 0;
    if (changed || !createMissing) return;
    // No row yet: the new row starts at 0 and 0 and takes the stock change at once.
    const QString p = party.trimmed();
    main_.run(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, ?, ?, 0)").arg(t),
              {barcode.trimmed(), p.isEmpty() ? QVariant() : QVariant(p), stockDelta + 0.0});
}

bool StockBook::pendingWouldExceed(Book b, const QString& barcode, const QString& party, double qty, double limit)
{
    const RowChoice c = choose(barcode, party);
    const auto r = main_.first(
        QStringLiteral("SELECT amount1 FROM %1 WHERE %2 ORDER BY rowid LIMIT 1").arg(counterTable(b), c.where), c.args);
    return r && numVal(r->value(0).toString()) + qty > limit;
}

double StockBook::barcodeCost(const QString& barcode)
{
    const QString b = barcode.trimmed();
    if (const auto r = main_.first(QStringLiteral("SELECT price FROM price_table WHERE barcode = ? ORDER BY no1 DESC "
                                                  "LIMIT 1"),
                                   {b}))
        return numVal(r->value(0).toString());
    if (const auto r = product_.first(QStringLiteral("SELECT costprice FROM bar WHERE Barcode = ?"), {b}))
        return numVal(r->value(0).toString());
    return 0;
}

double StockBook::recordAverageCost(const QString& barcode, double qty, double price)
{
    const QString b = barcode.trimmed();
    const auto latest = main_.first(
        QStringLiteral("SELECT price, amount1 FROM price_table WHERE barcode = ? ORDER BY no1 DESC LIMIT 1"), {b});
    double cumulative = qty;
    double average = price;
    if (latest) {
        const double p = numVal(latest->value(0).toString());
        const double q = numVal(latest->value(1).toString());
        cumulative = qty + q;
        average = cumulative != 0 ? (price * qty + p * q) / cumulative : 0;
    }
    average = carriedCost(average);
    main_.run(QStringLiteral("INSERT INTO price_table (barcode, price, amount1, date) VALUES (?, ?, ?, ?)"),
              {b, average, cumulative, isoDate(today_)});
    return average;
}

// ---------------------------------------------------------------------------
// Set-wise booking. A leg books all lines at once: the lines are loaded into
// a work table in order; a leg folds them, in line order, into one group per
// stock row they reach (the row there, or the one the group's first line
// makes), carrying the figures each line would leave on that row; then one
// statement writes the rows found and one per table makes the rows missing.
// The sums run in line order, so the figures are those a line-by-line
// booking leaves, to the last bit.

namespace {

// A stored figure as numVal reads it: Null and text without a number are 0.
QString sqlFigure(const QString& column) { return QStringLiteral("COALESCE(%1, 0)").arg(sqlNumVal(column)); }

// The party a leg books a line of the work table `w` under.
QString lineParty(const StockLeg& leg, const QString& w)
{
    return leg.role == 0 || leg.role == 1 ? QStringLiteral("%1.party%2").arg(w).arg(leg.role) : QStringLiteral("''");
}

// How a leg finds a line's stock row: the company keeps one row per
// (trimmed) barcode, a party's book one per barcode and party.
QString stockKey(const StockLeg& leg, const QString& w)
{
    return leg.book == Book::Company ? w + QStringLiteral(".key") : w + QStringLiteral(".barcode");
}
QString stockParty(const StockLeg& leg, const QString& w)
{
    return leg.book == Book::Company ? QStringLiteral("''") : lineParty(leg, w);
}

// The first counter row of a line's barcode in leg l's book, and of the
// line's party when it has one (`w` the lines: key, party0, party1).
QString counterRow(const StockLeg& l, const QString& w)
{
    const QString table = StockBook::counterTable(l.book), key = w + QStringLiteral(".key"),
                  party = lineParty(l, w);
    const QString anyParty = QStringLiteral("(SELECT min(rowid) FROM %1 WHERE barcode = %2)").arg(table, key);
    if (party == QLatin1String("''")) return anyParty;
    return QStringLiteral("CASE WHEN %3 = '' THEN %4 ELSE (SELECT min(rowid) FROM %1 WHERE barcode = %2 "
                          "AND idname = %3) END")
        .arg(table, key, party, anyParty);
}

// The stock row leg l moves for a line: the first of its key.
QString stockRow(const StockLeg& l, const QString& w)
{
    return StockBook::firstStockRow(l.book, stockKey(l, w), stockParty(l, w));
}

// Valuations whose money moves by each line's worth (the others value the
// row's quantity at one price at the end).
bool adds(Valuation v, bool reversal)
{
    if (v == Valuation::MovingAverage || v == Valuation::UnitCostKept) return false;
    return reversal || v != Valuation::LinePrice;
}

// How a missing row is made from the first line that reaches it.
enum class Made {
    Whole, // an arriving line becomes the row as it is
    Zero,  // the line's identity at quantity 0, then the line books onto it
    Sold,  // a sale from a stock without the row: valued at what was charged
};
Made madeAs(const StockLeg& leg, bool reversal)
{
    if (!reversal && leg.value == Valuation::ListMoneyTaken) return Made::Sold;
    if (!reversal && leg.sign > 0 && leg.value != Valuation::UnitCostKept) return Made::Whole;
    return Made::Zero;
}

// A factor times the line's quantity; 0 stays a plain 0.
QString timesQty(int factor)
{
    return factor ? QStringLiteral("(%1) * w.qty").arg(factor) : QStringLiteral("0.0");
}

// How a statement names a group's figures: the quantity and money its row
// ends at, and the work-table alias of its last line. A group read from
// stock_groups is `g` with its last line `wl`; a line that alone reaches
// its row is the group itself.
struct GroupFigures {
    QString amount = QStringLiteral("g.amount");
    QString money = QStringLiteral("g.money");
    QString last = QStringLiteral("wl");
};

// The money a line of the work table `w` moves on a row whose money follows each line.
QString moneyMoved(const StockLeg& l, bool reversal)
{
    if (!adds(l.value, reversal)) return QStringLiteral("0.0");
    return reversal ? QStringLiteral("(%1) * w.money").arg(l.sign)
                    : QStringLiteral("(%1) * w.price").arg(timesQty(l.sign));
}

// The moving-average price a row of a purchase group ends at: the cost the
// group's last line recorded (kept in stock_costs by line), or that line's
// price where the cost is 0.
QString averagePrice(const QString& last = QStringLiteral("wl"))
{
    return QStringLiteral("(CASE WHEN pt.price <> 0 THEN pt.price ELSE %1.price END)").arg(last);
}
QString latestCost(const QString& last = QStringLiteral("wl"))
{
    return QStringLiteral(" LEFT JOIN stock_costs pt ON pt.seq = %1.seq").arg(last);
}

// The money a group leaves on its row; rowPrice is the row's own price.
QString finalMoney(Valuation v, bool reversal, const QString& rowPrice, const GroupFigures& f = {})
{
    if (adds(v, reversal)) return f.money;
    switch (v) {
    case Valuation::MovingAverage: return QStringLiteral("%1 * %2").arg(averagePrice(f.last), f.amount);
    case Valuation::UnitCostKept: return QStringLiteral("COALESCE(%1, 0) * %2").arg(rowPrice, f.amount);
    default: return QStringLiteral("%1.price * %2").arg(f.last, f.amount);
    }
}

} // namespace

StockBook::CounterMove StockBook::counterMove(const StockLeg& l, CounterPass pass)
{
    switch (pass) {
    case CounterPass::Posting:
        if (!l.movesCounters) return {};
        // A pending leg gives back what the entered line held; its row was there when it was held.
        return {true, l.sign, -l.pendingSign, l.pendingSign == 0};
    case CounterPass::Reversal:
        if (!l.movesCounters) return {};
        return {true, l.sign, 0, true}; // the posting gave the pending quantity back already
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
// line order, without looking again.
void StockBook::loadLines(const BookedLines& lines, const QList<StockLeg>& legs, std::optional<CounterPass> counters,
                          bool stock)
{
    if (legs.size() > 2) throw db::DbError(QStringLiteral("a posting moves at most two books"));
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_lines (seq INTEGER PRIMARY KEY, line INTEGER, "
                             "barcode TEXT COLLATE NOCASE, key TEXT COLLATE NOCASE, qty REAL, price REAL, money REAL, "
                             "party0 TEXT COLLATE NOCASE, party1 TEXT COLLATE NOCASE, counter0 INTEGER, counter1 INTEGER, "
                             "stock0 INTEGER, stock1 INTEGER)"));
    main_.run(QStringLiteral("DELETE FROM stock_lines"));
    QStringList parties;
    QVariantList args;
    const auto booksUnder = [&](int r) {
        return std::any_of(legs.begin(), legs.end(), [&](const StockLeg& l) { return l.role == r; });
    };
    for (int r = 0; r < 2; ++r) {
        const QString column = lines.partyColumns.value(r);
        // A party no leg books under is not worked out (the company's book has none).
        if (r >= lines.headParties.size() || !booksUnder(r)) {
            parties << QStringLiteral("''");
            continue;
        }
        parties << (column.isEmpty() ? QStringLiteral("?")
                                     : QStringLiteral("COALESCE(NULLIF(%1, ''), ?)").arg(sqlTrim(column)));
        args << lines.headParties.at(r).trimmed();
    }
    QString where;
    if (!lines.no1.isEmpty()) {
        where = QStringLiteral(" WHERE no1 = ?");
        args << lines.no1;
    }
    QString columns, targets;
    for (int i = 0; i < legs.size(); ++i) {
        const StockLeg& l = legs.at(i);
        if (counters && counterMove(l, *counters).takesPart) {
            columns += QStringLiteral(", counter%1").arg(i);
            targets += QStringLiteral(", ") + counterRow(l, QStringLiteral("x"));
        }
        if (stock) {
            columns += QStringLiteral(", stock%1").arg(i);
            targets += QStringLiteral(", ") + stockRow(l, QStringLiteral("x"));
        }
    }
    // Lines booked under a party are read once into x, so that each line's
    // party is worked out once, not again in every look-up that names it;
    // on the company's book alone reading them twice costs more than that.
    main_.run(QStringLiteral("INSERT INTO stock_lines (line, barcode, key, qty, price, money, party0, party1%8) "
                             "WITH x AS %11 (SELECT rowid AS line, barcode, %10 AS key, %2 AS qty, "
                             "%3 AS price, %4 AS money, %5 AS party0, %6 AS party1 FROM %1%7 ORDER BY rowid) "
                             "SELECT x.line, x.barcode, x.key, x.qty, x.price, x.money, x.party0, x.party1%9 FROM x "
                             "ORDER BY x.line")
                  .arg(lines.table, sqlFigure(QStringLiteral("amount1")), sqlFigure(QStringLiteral("price")),
                       sqlFigure(QStringLiteral("summoneny")), parties.at(0), parties.at(1), where, columns, targets)
                  .arg(sqlTrim(QStringLiteral("barcode")),
                       booksUnder(0) || booksUnder(1) ? QStringLiteral("MATERIALIZED") : QStringLiteral("NOT MATERIALIZED")),
              args);
    // Lines of distinct keys reach distinct rows (of any party): each line
    // is a group of its own, and the legs book it without grouping.
    repeated_ = main_.value(QStringLiteral("SELECT count(*) <> count(DISTINCT key) FROM stock_lines")).toBool();
}

void StockBook::bookCounters(const QList<StockLeg>& legs, CounterPass pass)
{
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_counts (leg INTEGER, barcode TEXT COLLATE NOCASE, "
                             "party TEXT COLLATE NOCASE, first INTEGER, target INTEGER, kc REAL, pend REAL, "
                             "dkc REAL, dpend REAL, PRIMARY KEY (leg, barcode, party))"));
    main_.run(QStringLiteral("DELETE FROM stock_counts"));
    QList<QPair<Book, QStringList>> making; // legs whose missing rows are added, by counter table
    for (int i = 0; i < legs.size(); ++i) {
        const StockLeg& l = legs.at(i);
        const CounterMove m = counterMove(l, pass);
        if (!m.takesPart) continue;
        const QString table = counterTable(l.book), target = QStringLiteral("w.counter%1").arg(i),
                      dkc = timesQty(m.stock), dpend = timesQty(m.pending);
        // Without repeated keys the rows there take each line's change
        // straight; only the rows to be made are gathered.
        if (!repeated_)
            main_.run(QStringLiteral("UPDATE %1 SET amountkc = ifnull(CAST(amountkc AS REAL), 0) + %3, "
                                     "amount1 = ifnull(CAST(amount1 AS REAL), 0) + %4 FROM stock_lines w "
                                     "WHERE %1.rowid = %2")
                          .arg(table, target, dkc, dpend));
        main_.run(QStringLiteral("INSERT INTO stock_counts (leg, barcode, party, first, target, kc, pend, dkc, dpend) "
                                 "SELECT ?, %2, %3, w.seq, %4, "
                                 "CASE WHEN %4 IS NULL THEN 0.0 + %5 ELSE ifnull(CAST(c.amountkc AS REAL), 0) + %5 END, "
                                 "CASE WHEN %4 IS NULL THEN 0.0 ELSE ifnull(CAST(c.amount1 AS REAL), 0) + %6 END, "
                                 "%5, %6 FROM stock_lines w LEFT JOIN %1 c ON c.rowid = %4 WHERE %7 ORDER BY w.seq "
                                 "ON CONFLICT (leg, barcode, party) DO UPDATE SET kc = kc + excluded.dkc, "
                                 "pend = pend + excluded.dpend")
                      .arg(table, QStringLiteral("w.key"), lineParty(l, QStringLiteral("w")), target,
                           dkc, dpend, repeated_ ? QStringLiteral("1") : target + QStringLiteral(" IS NULL")),
                  {i});
        if (repeated_)
            main_.run(QStringLiteral("UPDATE %1 SET amountkc = g.kc, amount1 = g.pend FROM stock_counts g "
                                     "WHERE g.leg = ? AND %1.rowid = g.target")
                          .arg(table),
                      {i});
        if (!m.createMissing) continue;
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

void StockBook::bookStock(const QList<StockLeg>& legs, const BookedLines& lines, bool reversal)
{
    // A group's id is its place in line order (its first line, then its
    // leg), so the rows made come out in that order without sorting them.
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_groups (id INTEGER PRIMARY KEY, leg INTEGER, "
                             "barcode TEXT COLLATE NOCASE, party TEXT COLLATE NOCASE, first INTEGER, last INTEGER, "
                             "n INTEGER, target INTEGER, amount REAL, money REAL, dq REAL, dm REAL, cost REAL, "
                             "UNIQUE (leg, barcode, party))"));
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
    const QString stock = stockTable(l.book), key = stockKey(l, QStringLiteral("w")),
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
                             "dq, dm) SELECT w.seq * 2 + %12, ?, %3, %4, w.seq, w.seq, 1, %7, "
                             "CASE WHEN %7 IS NULL THEN %8 ELSE %10 + %5 END, "
                             "CASE WHEN %7 IS NULL THEN %9 ELSE COALESCE(s.summoneny, 0) + %6 END, %5, %6 "
                             "FROM stock_lines w LEFT JOIN %1 s ON s.rowid = %7%2 "
                             "WHERE %11 ORDER BY w.seq "
                             "ON CONFLICT (leg, barcode, party) DO UPDATE SET last = excluded.first, n = n + 1, "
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
    const QString key = stockKey(l, QStringLiteral("w")), qty = QStringLiteral("((%1) * w.qty)").arg(l.sign);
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
void StockBook::foldRepeatedCosts(int leg, const StockLeg& l, const QString& latest)
{
    const QString key = stockKey(l, QStringLiteral("w")), qty = QStringLiteral("((%1) * w.qty)").arg(l.sign);
    QSqlQuery repeated = main_.exec(
        QStringLiteral("SELECT g.first, w.seq, %2, w.price, pt.no1, %3, %4 FROM stock_lines w "
                       "JOIN stock_groups g ON g.leg = ? AND g.barcode = %1 AND g.party = '' AND g.n > 1 %5 "
                       "ORDER BY w.seq")
            .arg(key, qty, sqlFigure(QStringLiteral("pt.price")), sqlFigure(QStringLiteral("pt.amount1")), latest),
        {leg});
    struct Cost {
        bool has = false;
        double price = 0, qty = 0;
    };
    QHash<qint64, Cost> last; // by group
    while (repeated.next()) {
        const qint64 group = repeated.value(0).toLongLong();
        auto it = last.find(group);
        if (it == last.end())
            it = last.insert(group, {!repeated.value(4).isNull(), repeated.value(5).toDouble(), repeated.value(6).toDouble()});
        const double q = repeated.value(2).toDouble(), price = repeated.value(3).toDouble();
        double cumulative = q, average = price;
        if (it->has) {
            cumulative = q + it->qty;
            average = cumulative != 0 ? (price * q + it->price * it->qty) / cumulative : 0;
        }
        *it = {true, carriedCost(average), cumulative};
        main_.run(QStringLiteral("INSERT INTO stock_costs (seq, price, amount) VALUES (?, ?, ?)"),
                  {repeated.value(1), it->price, it->qty});
    }
    repeated.finish();
}

// Goods leaving company stock that has no row of the barcode: the row is
// valued at the barcode's cost (barcodeCost).
void StockBook::costMadeRows(int leg, const StockLeg&)
{
    main_.run(QStringLiteral("UPDATE stock_groups SET cost = (SELECT %1 FROM price_table p WHERE p.barcode = "
                             "stock_groups.barcode ORDER BY p.no1 DESC LIMIT 1) WHERE leg = ? AND target IS NULL")
                  .arg(sqlFigure(QStringLiteral("p.price"))),
              {leg});
    // Barcodes never purchased take the article's cost from the product
    // database, a connection of its own: one look-up per such barcode.
    for (const auto& r : main_.rows(
             QStringLiteral("SELECT barcode FROM stock_groups WHERE leg = ? AND target IS NULL AND cost IS NULL"), {leg}))
        main_.run(QStringLiteral("UPDATE stock_groups SET cost = ? WHERE leg = ? AND barcode = ? AND party = ''"),
                  {barcodeCost(r.at(0).toString()), leg, r.at(0)});
}

void StockBook::updateFoundRows(int leg, const StockLeg& l, bool reversal)
{
    const QString stock = stockTable(l.book);
    const bool average = l.value == Valuation::MovingAverage;
    if (!repeated_) {
        // Each line alone reaches its row: the row's own figures plus the
        // line's, as foldStock would have gathered them for a group of one.
        const GroupFigures line{
            QStringLiteral("(%1 + %2)").arg(sqlFigure(stock + QStringLiteral(".amount1")), timesQty(l.sign)),
            QStringLiteral("(COALESCE(%1.summoneny, 0) + %2)").arg(stock, moneyMoved(l, reversal)), QStringLiteral("w")};
        QString set = QStringLiteral("amount1 = %1, summoneny = %2")
                          .arg(line.amount, finalMoney(l.value, reversal, stock + QStringLiteral(".price"), line));
        if (average) set += QStringLiteral(", price = ") + averagePrice(line.last);
        main_.run(QStringLiteral("UPDATE %1 SET %2 FROM stock_lines w%3 WHERE %1.rowid = w.stock%4")
                      .arg(stock, set, average ? latestCost(line.last) : QString())
                      .arg(leg));
        return;
    }
    QString set = QStringLiteral("amount1 = g.amount, summoneny = ") +
                  finalMoney(l.value, reversal, stock + QStringLiteral(".price"));
    if (average) set += QStringLiteral(", price = ") + averagePrice();
    main_.run(QStringLiteral("UPDATE %1 SET %2 FROM stock_groups g JOIN stock_lines wl ON wl.seq = g.last%3 "
                             "WHERE g.leg = ? AND %1.rowid = g.target")
                  .arg(stock, set, average ? latestCost() : QString()),
              {leg});
}

QString StockBook::madeRowSelect(const QList<StockLeg>& legs, int leg, const BookedLines& lines, bool reversal)
{
    const StockLeg& l = legs.at(leg);
    const Made made = madeAs(l, reversal);
    const bool party = l.book != Book::Company;
    const auto has = [&](const QString& c) {
        return lines.columns.contains(c) &&
               (made != Made::Whole || l.arrivingRowColumns.isEmpty() || l.arrivingRowColumns.contains(c));
    };
    const auto fromLine = [&](const QString& c) { return has(c) ? QStringLiteral("l.") + c : QStringLiteral("NULL"); };
    const QString linePrice =
        l.madeRowBlankPriceIsZero && has(QStringLiteral("price"))
            ? QStringLiteral("CASE WHEN %1 = '' THEN 0 ELSE l.price END").arg(sqlTrim(QStringLiteral("COALESCE(l.price, '')")))
            : fromLine(QStringLiteral("price"));
    // A row made on the company's book is priced as it is made: goods
    // leaving at the barcode's cost, a purchase at its average, a sale at
    // nothing, others at the line's price.
    QString rowPrice = linePrice;
    if (!party)
        rowPrice = l.value == Valuation::UnitCostKept    ? QStringLiteral("g.cost")
                   : l.value == Valuation::MovingAverage ? averagePrice()
                   : made == Made::Sold                  ? QStringLiteral("NULL")
                                                         : QStringLiteral("wf.price");
    const QString money = finalMoney(l.value, reversal, rowPrice);
    QStringList identity = QStringList{"no1", "barcode"} + layout::kAttributes;
    if (party) identity << QStringLiteral("price") << QStringLiteral("x_price") << QStringLiteral("discount");
    QString joins = l.value == Valuation::MovingAverage ? latestCost() : QString();
    const bool numbered = !reversal && l.madeRowTakesPreviousNumber && leg > 0;
    QStringList values;
    for (const QString& c : stockColumns(l.book)) {
        QString v;
        const bool whole = made == Made::Whole;
        if (c == QLatin1String("idname")) v = party ? QStringLiteral("g.party") : whole ? fromLine(c) : QStringLiteral("NULL");
        else if (c == QLatin1String("no1") && numbered && !repeated_) {
            // The number of the row the leg before moved for this line, or
            // the line's own where that row is made from this line too.
            v = QStringLiteral("CASE WHEN wf.stock%1 IS NOT NULL THEN (SELECT no1 FROM %2 WHERE rowid = wf.stock%1) "
                               "ELSE l.no1 END")
                    .arg(leg - 1)
                    .arg(stockTable(legs.at(leg - 1).book));
        } else if (c == QLatin1String("no1") && numbered) {
            // The number of the row the leg before moved for this line.
            const StockLeg& p = legs.at(leg - 1);
            joins += QStringLiteral(" JOIN stock_groups pg ON pg.leg = %1 AND pg.barcode = %2 AND pg.party = %3")
                         .arg(leg - 1)
                         .arg(stockKey(p, QStringLiteral("wf")), stockParty(p, QStringLiteral("wf")));
            v = QStringLiteral("CASE WHEN pg.target IS NOT NULL THEN (SELECT no1 FROM %1 WHERE rowid = pg.target) "
                               "ELSE (SELECT l2.no1 FROM stock_lines w2 JOIN %2 l2 ON l2.rowid = w2.line "
                               "WHERE w2.seq = pg.first) END")
                    .arg(stockTable(p.book), lines.table);
        } else if (c == QLatin1String("amount1"))
            v = whole ? QStringLiteral("CASE WHEN g.n = 1 THEN l.amount1 ELSE g.amount END") : QStringLiteral("g.amount");
        else if (c == QLatin1String("summoneny"))
            v = whole ? QStringLiteral("CASE WHEN g.n = 1 THEN l.summoneny ELSE %1 END").arg(money) : money;
        else if (c == QLatin1String("price") && whole)
            v = l.value == Valuation::MovingAverage ? QStringLiteral("CASE WHEN g.n = 1 THEN l.price ELSE %1 END").arg(averagePrice())
                                                    : fromLine(c);
        else if (whole) v = fromLine(c);
        else if (c == QLatin1String("price")) v = rowPrice;
        else if (c == QLatin1String("discount") && made == Made::Sold)
            v = QStringLiteral("COALESCE(%1, 0)").arg(party ? fromLine(c) : QStringLiteral("NULL"));
        else v = identity.contains(c) ? fromLine(c) : QStringLiteral("NULL");
        values << QStringLiteral("%1 AS c%2").arg(v).arg(values.size());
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
    for (Book b : books) {
        QStringList selects, columns;
        for (int i : made)
            if (legs.at(i).book == b) selects << madeRowSelect(legs, i, lines, reversal);
        for (int c = 0; c < stockColumns(b).size(); ++c) columns << QStringLiteral("c%1").arg(c);
        main_.run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (%4) ORDER BY o")
                      .arg(stockTable(b), stockColumns(b).join(u','), columns.join(u','),
                           selects.join(QStringLiteral(" UNION ALL "))));
    }
}

void StockBook::moveInAll(Book b, const BookedLines& lines)
{
    const QList<StockLeg> legs{{b, b == Book::Company ? -1 : 0, +1, Valuation::LineMoneyAdded}};
    loadLines(lines, legs, std::nullopt, true);
    bookStock(legs, lines, false);
}

void StockBook::moveInStaged(Book b, const BookedLines& lines, const QString& stockRow)
{
    const QString stock = stockTable(b);
    // A found row keeps its price and gains the line's quantity and worth.
    main_.run(QStringLiteral("UPDATE %1 SET amount1 = %2 + l.amount1, summoneny = COALESCE(%1.summoneny, 0) + "
                             "l.amount1 * l.price FROM %3 l WHERE %1.rowid = l.%4")
                  .arg(stock, sqlFigure(stock + QStringLiteral(".amount1")), lines.table, stockRow));
    // A line without one becomes its row, as it stands.
    QStringList values;
    for (const QString& c : stockColumns(b)) {
        if (c == QLatin1String("idname") && b != Book::Company) values << QStringLiteral("l.") + lines.partyColumns.value(0);
        else values << (lines.columns.contains(c) ? QStringLiteral("l.") + c : QStringLiteral("NULL"));
    }
    main_.run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 l WHERE l.%5 IS NULL ORDER BY l.rowid")
                  .arg(stock, stockColumns(b).join(u','), values.join(u','), lines.table, stockRow));
}

QString StockBook::legParty(const StockLeg& leg, const QStringList& parties)
{
    if (leg.role < 0 || leg.role >= parties.size()) return {};
    return parties.at(leg.role).trimmed();
}

void StockBook::hold(const QList<StockLeg>& legs, const QString& barcode, const QStringList& parties, double qty)
{
    for (const StockLeg& leg : legs)
        if (leg.pendingSign) changeCounters(leg.book, barcode, legParty(leg, parties), 0, leg.pendingSign * qty, false);
}

void StockBook::release(const QList<StockLeg>& legs, const QString& barcode, const QStringList& parties, double qty)
{
    hold(legs, barcode, parties, -qty);
}

void StockBook::hold(const QList<StockLeg>& legs, const BookedLines& lines)
{
    bookCountersOnly(legs, lines, CounterPass::Hold);
}

void StockBook::release(const QList<StockLeg>& legs, const BookedLines& lines)
{
    bookCountersOnly(legs, lines, CounterPass::Release);
}

void StockBook::post(const QList<StockLeg>& legs, const BookedLines& lines)
{
    loadLines(lines, legs, CounterPass::Posting, true);
    bookCounters(legs, CounterPass::Posting);
    bookStock(legs, lines, false);
}

void StockBook::reverseCounters(const QList<StockLeg>& legs, const BookedLines& rows)
{
    bookCountersOnly(legs, rows, CounterPass::Reversal);
}

void StockBook::reverseStock(const QList<StockLeg>& legs, const BookedLines& rows)
{
    loadLines(rows, legs, std::nullopt, true);
    bookStock(legs, rows, true);
}

// Legs that leave the counters alone (a purchase's when it is held) need no lines loaded.
void StockBook::bookCountersOnly(const QList<StockLeg>& legs, const BookedLines& lines, CounterPass pass)
{
    if (std::none_of(legs.begin(), legs.end(), [&](const StockLeg& l) { return counterMove(l, pass).takesPart; })) return;
    loadLines(lines, legs, pass, false);
    bookCounters(legs, pass);
}

} // namespace documents

// ---------------------------------------------------------------------------
// The counter procedures under their shared names

namespace {
using documents::Book;

Book bookOf(StockCounter t)
{
    switch (t) {
    case StockCounter::company_amount: return Book::Company;
    case StockCounter::zhuangui_amount: return Book::Counter;
    case StockCounter::saler_amount: return Book::Distributor;
    }
    return Book::Company;
}

// The counters need no product database: the main one stands in.
documents::StockBook book(db::Database& main) { return documents::StockBook(main, main); }
} // namespace

QString stockCounterName(StockCounter t) { return documents::StockBook::counterTable(bookOf(t)); }

void vAddPendingQty(db::Database& main, StockCounter table, const QString& barcode, const QString& qty,
                    const QString& partyId)
{
    book(main).changeCounters(bookOf(table), barcode, partyId, 0, numVal(qty), false);
}

void vSubPendingQty(db::Database& main, StockCounter table, const QString& barcode, const QString& qty,
                    const QString& partyId)
{
    book(main).changeCounters(bookOf(table), barcode, partyId, 0, -numVal(qty), false);
}

void vSubStockAndPendingQty(db::Database& main, StockCounter table, const QString& barcode, const QString& qty,
                            const QString& partyId)
{
    book(main).changeCounters(bookOf(table), barcode, partyId, -numVal(qty), -numVal(qty), false);
}

void vAddStockQty(db::Database& main, StockCounter table, const QString& barcode, const QString& qty,
                  const QString& partyId)
{
    book(main).changeCounters(bookOf(table), barcode, partyId, numVal(qty), 0, true);
}

bool bStockWouldGoNegative(db::Database& main, StockCounter table, const QString& barcode, const QString& qty,
                           const QString& limit, const QString& partyId)
{
    return book(main).pendingWouldExceed(bookOf(table), barcode, partyId, numVal(qty), numVal(limit));
}
