#include "documents/stock_book.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "shell/formats.h"

namespace documents {

namespace {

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
    // The cost is carried to 15 significant digits, never cut to cents.
    average = QString::number(average, 'g', 15).toDouble();
    main_.run(QStringLiteral("INSERT INTO price_table (barcode, price, amount1, date) VALUES (?, ?, ?, ?)"),
              {b, average, cumulative, isoDate(today_)});
    return average;
}

std::optional<StockBook::Row> StockBook::stockRow(Book b, const QString& barcode, const QString& party)
{
    // The company keeps one row per barcode; a party book one per barcode and party.
    const RowChoice c = b == Book::Company ? RowChoice{QStringLiteral("barcode = ?"), {barcode.trimmed()}}
                                           : RowChoice{QStringLiteral("barcode = ? AND idname = ?"), {barcode, party}};
    const auto r = main_.first(
        QStringLiteral("SELECT rowid, amount1 FROM %1 WHERE %2 ORDER BY rowid LIMIT 1").arg(stockTable(b), c.where),
        c.args);
    if (!r) return std::nullopt;
    return Row{r->value(0).toLongLong(), numVal(r->value(1).toString())};
}

// A missing stock row comes from the line: whole (the line as it is, on
// the party's book) or at quantity 0 with the line's identity and
// attributes. The company's rows carry no party.
qint64 StockBook::createRow(Book b, const QString& party, const BookedLine& line, bool whole, const QVariant& price)
{
    QStringList identity = QStringList{"no1", "barcode"} + layout::kAttributes;
    // A party's row takes the line's prices: a sales line's charged price too.
    if (b != Book::Company) identity << QStringLiteral("price") << QStringLiteral("x_price") << QStringLiteral("discount");
    QStringList cols, values;
    QVariantList args;
    for (const QString& c : stockColumns(b)) {
        if (!line.columns.contains(c) || c == QLatin1String("idname")) continue;
        if (!whole && !identity.contains(c)) continue;
        if (!whole && c == QLatin1String("price") && b == Book::Company) continue;
        cols << c;
        values << c;
    }
    if (b != Book::Company) {
        cols << QStringLiteral("idname");
        values << QStringLiteral("?");
        args << party;
    } else if (whole && line.columns.contains(QStringLiteral("idname"))) {
        cols << QStringLiteral("idname");
        values << QStringLiteral("idname");
    }
    if (!whole) {
        cols << QStringLiteral("amount1") << QStringLiteral("summoneny");
        values << QStringLiteral("0") << QStringLiteral("0");
        if (b == Book::Company) {
            cols << QStringLiteral("price");
            values << QStringLiteral("?");
            args << price;
        }
    }
    args << line.rowid;
    return main_
        .run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE rowid = ?")
                 .arg(stockTable(b), cols.join(u','), values.join(u','), line.table),
             args)
        .lastInsertId.toLongLong();
}

qint64 StockBook::move(Book b, const QString& party, const BookedLine& line, int sign, Valuation value, bool reversal)
{
    auto row = stockRow(b, line.barcode, party);
    const double qty = sign * line.qty;
    // Posting an arriving line onto a book without its row: the line itself becomes the row.
    const bool copyLine = !reversal && sign > 0 && value != Valuation::UnitCostKept;
    const auto table = stockTable(b);
    switch (value) {
    case Valuation::MovingAverage: {
        const double average = recordAverageCost(line.barcode, qty, line.price);
        if (!row && copyLine) return createRow(b, party, line, true, {});
        if (!row) row = Row{createRow(b, party, line, false, {}), 0};
        const double price = average != 0 ? average : line.price;
        const double amount = row->amount + qty;
        main_.run(QStringLiteral("UPDATE %1 SET price = ?, amount1 = ?, summoneny = ? WHERE rowid = ?").arg(table),
                  {price, amount, price * amount, row->rowid});
        return row->rowid;
    }
    case Valuation::UnitCostKept: {
        if (!row) row = Row{createRow(b, party, line, false, barcodeCost(line.barcode)), 0};
        const double amount = row->amount + qty;
        main_.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = COALESCE(price, 0) * ? WHERE rowid = ?")
                      .arg(table),
                  {amount, amount, row->rowid});
        return row->rowid;
    }
    case Valuation::ListMoneyTaken:
        if (!reversal && !row) {
            // A sale from a stock that never held the barcode: the row is
            // made from the line and valued at what was charged.
            const qint64 made = createRow(b, party, line, false, {});
            main_.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = ? * COALESCE(x_price, 0), "
                                     "discount = COALESCE(discount, 0) WHERE rowid = ?")
                          .arg(table),
                      {qty, qty, made});
            return made;
        }
        [[fallthrough]];
    case Valuation::LinePrice:
    case Valuation::LineMoneyAdded:
        if (!row && copyLine) return createRow(b, party, line, true, {});
        // A company row made for goods leaving it stands at the line's price.
        if (!row) row = Row{createRow(b, party, line, false, QVariant(line.price)), 0};
        if (!reversal && value != Valuation::LinePrice) {
            // The row keeps its own price; the goods add (or take) their worth at the line's.
            main_.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = COALESCE(summoneny, 0) + ? "
                                     "WHERE rowid = ?")
                          .arg(table),
                      {row->amount + qty, qty * line.price, row->rowid});
        } else if (reversal) {
            // A reversal takes out the line's own money; the row is not re-priced.
            const double money = sign * line.money;
            main_.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = COALESCE(summoneny, 0) + ? "
                                     "WHERE rowid = ?")
                          .arg(table),
                      {row->amount + qty, money, row->rowid});
        } else {
            const double amount = row->amount + qty;
            main_.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = ? WHERE rowid = ?").arg(table),
                      {amount, line.price * amount, row->rowid});
        }
        return row->rowid;
    }
    return 0;
}

void StockBook::moveInAll(Book b, const BookedLines& lines)
{
    const QString stock = stockTable(b);
    const bool party = b != Book::Company;
    const QString partyOf = party && !lines.partyColumn.isEmpty() ? lines.partyColumn : QStringLiteral("''");
    // One group per stock row the lines reach, as move() finds it: the
    // barcode (and party) without regard to case, with that row (target)
    // when there is one. The lines come in order: the first of a group is
    // the one that makes a missing row, the rest add to it.
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_move_in (barcode TEXT COLLATE NOCASE, "
                             "party TEXT COLLATE NOCASE, first INTEGER, lines INTEGER, qty REAL, worth REAL, "
                             "restQty REAL, restWorth REAL, target INTEGER, PRIMARY KEY (barcode, party))"));
    main_.run(QStringLiteral("DELETE FROM stock_move_in"));
    main_.run(QStringLiteral("INSERT INTO stock_move_in SELECT barcode, party, line, 1, q, q * p, 0, 0, "
                             "(SELECT s.rowid FROM %2 s WHERE s.barcode = l.barcode%3 ORDER BY s.rowid LIMIT 1) "
                             "FROM (SELECT rowid AS line, barcode, %4 AS party, COALESCE(%5, 0) AS q, "
                             "COALESCE(%6, 0) AS p FROM %1 ORDER BY rowid) l WHERE 1 "
                             "ON CONFLICT (barcode, party) DO UPDATE SET lines = lines + 1, qty = qty + excluded.qty, "
                             "worth = worth + excluded.worth, restQty = restQty + excluded.qty, "
                             "restWorth = restWorth + excluded.worth")
                  .arg(lines.table, stock, party ? QStringLiteral(" AND s.idname = l.party") : QString(),
                       partyOf, sqlNumVal(QStringLiteral("amount1")),
                       sqlNumVal(QStringLiteral("price"))));
    // Rows there: they keep their price; quantity and worth grow.
    main_.run(QStringLiteral("UPDATE %1 SET amount1 = COALESCE(%2, 0) + m.qty, summoneny = COALESCE(%1.summoneny, 0) "
                             "+ m.worth FROM stock_move_in m WHERE %1.rowid = m.target")
                  .arg(stock, sqlNumVal(stock + QStringLiteral(".amount1"))));
    // Rows missing: the first line as it is, the rest of its group added.
    QStringList cols, values;
    for (const QString& c : stockColumns(b)) {
        if (!lines.columns.contains(c) || (party && c == QLatin1String("idname"))) continue;
        cols << c;
        if (c == QLatin1String("amount1"))
            values << QStringLiteral("CASE WHEN m.lines = 1 THEN l.amount1 ELSE COALESCE(%1, 0) + m.restQty END")
                          .arg(sqlNumVal(QStringLiteral("l.amount1")));
        else if (c == QLatin1String("summoneny"))
            values << QStringLiteral("CASE WHEN m.lines = 1 THEN l.summoneny ELSE COALESCE(l.summoneny, 0) + "
                                     "m.restWorth END");
        else
            values << QStringLiteral("l.") + c;
    }
    if (party) {
        cols << QStringLiteral("idname");
        values << (lines.partyColumn.isEmpty() ? QStringLiteral("''") : QStringLiteral("l.") + lines.partyColumn);
    }
    main_.run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM stock_move_in m JOIN %4 l ON l.rowid = m.first "
                             "WHERE m.target IS NULL ORDER BY m.first")
                  .arg(stock, cols.join(u','), values.join(u','), lines.table));
    main_.run(QStringLiteral("DELETE FROM stock_move_in"));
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

void StockBook::post(const QList<StockLeg>& legs, const BookedLine& line)
{
    for (const StockLeg& leg : legs) {
        if (!leg.movesCounters) continue;
        const double q = leg.sign * line.qty;
        // A pending leg gives back what the entered line held; its row was there when it was held.
        changeCounters(leg.book, line.barcode, legParty(leg, line.parties), q, -leg.pendingSign * line.qty,
                       leg.pendingSign == 0);
    }
    qint64 previous = 0;
    Book previousBook = Book::Company;
    for (const StockLeg& leg : legs) {
        const QString party = legParty(leg, line.parties);
        const bool numbered = leg.madeRowTakesPreviousNumber && previous && !stockRow(leg.book, line.barcode, party);
        const qint64 moved = move(leg.book, party, line, leg.sign, leg.value, false);
        if (numbered)
            main_.run(QStringLiteral("UPDATE %1 SET no1 = (SELECT no1 FROM %2 WHERE rowid = ?) WHERE rowid = ?")
                          .arg(stockTable(leg.book), stockTable(previousBook)),
                      {previous, moved});
        previous = moved;
        previousBook = leg.book;
    }
}

void StockBook::reverseCounters(const QList<StockLeg>& legs, const BookedLine& row)
{
    // The posting gave the pending quantity back already; only stock moves back.
    for (const StockLeg& leg : legs)
        if (leg.movesCounters)
            changeCounters(leg.book, row.barcode, legParty(leg, row.parties), leg.sign * row.qty, 0, true);
}

void StockBook::reverseStock(const QList<StockLeg>& legs, const BookedLine& row)
{
    for (const StockLeg& leg : legs)
        move(leg.book, legParty(leg, row.parties), row, leg.sign, leg.value, true);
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
