/*
 * Keeps stock figures in step with documents: it moves counter rows, sums stock rows, carries the
 * moving average cost and sets the order in which a posting or reversal runs. Single-row calls
 * pick their row through choose and write through changeCounters; whole documents are loaded once,
 * then book their counters, then their stock rows. The free functions at the end wrap a
 * short-lived StockBook around the main database. The class holds its databases by reference, so
 * they must outlive it.
 */
#include "documents/stock_book.h"
#include "documents/stock_sql.h"

#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "shell/formats.h"

#include <algorithm>

namespace documents {

namespace {

// The counter row a change works on: the first of the barcode and, when a
// party id is given, of that party.
struct RowChoice {
    QString where;
    QVariantList args;
};

// A blank party leaves the barcode as the sole condition, so the row found may belong to any
// party. (" 690 ", "12") gives "barcode = ? AND idname = ?" with 690 and 12.
RowChoice choose(const QString& barcode, const QString& party)
{
    RowChoice c{QStringLiteral("barcode = ?"), {barcode.trimmed()}};
    if (const QString p = party.trimmed(); !p.isEmpty()) {
        c.where += QStringLiteral(" AND idname = ?");
        c.args << p;
    }
    return c;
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

// The arguments are spliced into the SQL, so they must be expressions such as column names, not
// raw values. The company book ignores the party. On either path a barcode without a row yields
// NULL.
QString StockBook::firstStockRow(Book b, const QString& barcode, const QString& party)
{
    if (b == Book::Company)
        return db::filled("(SELECT min(rowid) FROM {stock} WHERE barcode = {barcode})",
                          {{"stock", stockTable(b)}, {"barcode", barcode}});
    // The index's first entry of the barcode and party is its first row:
    // read so, not through min(), whose aggregate costs a third of the look-up.
    return db::filled("(SELECT rowid FROM {stock} WHERE barcode = {barcode} AND idname = {party} ORDER BY rowid LIMIT 1)",
                      {{"stock", stockTable(b)}, {"barcode", barcode}, {"party", party}});
}

double StockBook::quantity(Book b, const QString& barcode, const QString& party)
{
    QString sql = db::filled("SELECT amount1 FROM {stock} WHERE barcode = ?", {{"stock", stockTable(b)}});
    QVariantList args{barcode};
    if (const QString p = party.trimmed(); !p.isEmpty()) {
        sql += QStringLiteral(" AND idname = ?");
        args << p;
    }
    double sum = 0;
    // Summed here and not by SQL, so that each stored amount is read by numVal; no matching row
    // leaves 0.
    for (const auto& r : main_.rows(sql, args)) sum += numVal(r.at(0).toString());
    return sum;
}

void StockBook::changeCounters(Book b, const QString& barcode, const QString& party, double stockDelta,
                               double pendingDelta, bool createMissing)
{
    const QString t = counterTable(b);
    const RowChoice c = choose(barcode, party);
    // The deltas come first because their ? marks stand in SET, ahead of those of the row
    // condition.
    QVariantList args{stockDelta, pendingDelta};
    args << c.args;
    // The inner SELECT confines the change to one row even where several match. The affected count
    // then tells whether a row was there, without a separate look-up.
    const bool changed = main_
                             .run(db::filled("UPDATE {table} SET amountkc = {kc} + ?, amount1 = {pend} + ? "
                                             "WHERE rowid = (SELECT rowid FROM {table} WHERE {row} ORDER BY rowid LIMIT 1)",
                                             {{"table", t},
                                              {"kc", booking::sqlFigure(QStringLiteral("amountkc"))},
                                              {"pend", booking::sqlFigure(QStringLiteral("amount1"))},
                                              {"row", c.where}}),
                                  args)
                             .rowsAffected > 0;
    if (changed || !createMissing) return;
    // No row yet: the new row starts at 0 and 0 and takes the stock change at once.
    const QString p = party.trimmed();
    // A blank party is stored as NULL, not as empty text. Adding 0.0 turns a negative zero into
    // plain 0.
    main_.run(db::filled("INSERT INTO {table} (barcode, idname, amountkc, amount1) VALUES (?, ?, ?, 0)", {{"table", t}}),
              {barcode.trimmed(), p.isEmpty() ? QVariant() : QVariant(p), stockDelta + 0.0});
}

// Looks at the same first row that changeCounters would move. With 4 pending and qty 3, a limit of
// 6 gives true and a limit of 7 gives false, as reaching the limit is allowed. A missing row gives
// false whatever the quantity.
bool StockBook::pendingWouldExceed(Book b, const QString& barcode, const QString& party, double qty, double limit)
{
    const RowChoice c = choose(barcode, party);
    const auto r = main_.first(db::filled("SELECT amount1 FROM {table} WHERE {row} ORDER BY rowid LIMIT 1",
                                          {{"table", counterTable(b)}, {"row", c.where}}),
                               c.args);
    return r && numVal(r->value(0).toString()) + qty > limit;
}

// The fallback depends on a row being there, not on its value: a latest price of 0 is returned as
// the cost, and the product database is not asked.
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

// With a latest row of price 10 and quantity 4, booking 6 at 20 gives (20 * 6 + 10 * 4) / 10 = 16
// and a cumulative quantity of 10. Taking those 6 back with qty -6 gives (-120 + 160) / 4 = 10
// again. A cumulative quantity of 0 gives an average of 0 instead of a division; the barcode's
// first row takes the price itself.
double StockBook::recordAverageCost(const QString& barcode, double qty, double price)
{
    const QString b = barcode.trimmed();
    const auto latest = main_.first(
        QStringLiteral("SELECT price, amount1 FROM price_table WHERE barcode = ? ORDER BY no1 DESC LIMIT 1"), {b});
    // The cumulative quantity is carried as the average is, before it
    // divides: 0.1 and 0.2 taken back leave 0, not a remainder of 1e-17
    // that an average is divided by.
    double cumulative = booking::carriedCost(qty);
    double average = price;
    if (latest) {
        const double p = numVal(latest->value(0).toString());
        const double q = numVal(latest->value(1).toString());
        cumulative = booking::carriedCost(qty + q);
        average = cumulative != 0 ? (price * qty + p * q) / cumulative : 0;
    }
    average = booking::carriedCost(average);
    // A new row is added and the older ones stay; the next look-up finds it by the highest no1.
    // The average is rounded before this, so the stored and the returned figure agree.
    main_.run(QStringLiteral("INSERT INTO price_table (barcode, price, amount1, date) VALUES (?, ?, ?, ?)"),
              {b, average, cumulative, isoDate(today_)});
    return average;
}

// A role outside the list, negative ones included, counts as no party, which makes choose search
// by barcode alone.
QString StockBook::legParty(const StockLeg& leg, const QStringList& parties)
{
    if (leg.role < 0 || leg.role >= parties.size()) return {};
    return parties.at(leg.role).trimmed();
}

// For qty 5, a leg with pendingSign 1 adds 5 to the pending quantity and one with 0 is skipped. No
// row is made, so a barcode without a counter row holds nothing.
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

// loadLines must run first: bookCounters reads the loaded lines from stock_lines, not from the
// document.
void StockBook::post(const QList<StockLeg>& legs, const BookedLines& lines)
{
    loadLines(lines, legs, CounterPass::Posting, true);
    bookCounters(legs, CounterPass::Posting);
    bookStock(legs, lines, false);
}

// The rows are already negated, so the legs keep their posting signs: a line that added 5 to the
// stock counter comes back as -5 and takes 5 off. The pending quantity stays, as posting gave it
// back.
void StockBook::reverse(const QList<StockLeg>& legs, const BookedLines& rows, const std::function<void()>& copy)
{
    loadLines(rows, legs, CounterPass::Reversal, true, true);
    bookCounters(legs, CounterPass::Reversal);
    // Must hold a callable: an empty std::function throws here, after the counters have moved.
    copy();
    bookStock(legs, rows, true);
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

// Takes the quantity off both columns of one row: stock 10 and pending 4 with "3" become 7 and 1.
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

// Tests the pending quantity plus qty against the limit; the stock column amountkc is not read.
bool bStockWouldGoNegative(db::Database& main, StockCounter table, const QString& barcode, const QString& qty,
                           const QString& limit, const QString& partyId)
{
    return book(main).pendingWouldExceed(bookOf(table), barcode, partyId, numVal(qty), numVal(limit));
}
