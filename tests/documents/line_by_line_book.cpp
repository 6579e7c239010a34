/*
 * Books document lines one at a time into SQLite tables, in rowid order, so that a later line sees
 * what the earlier ones left. read() turns table rows into Line values; enter, remove and
 * changeParty move only the pending figure of the counter tables, post moves counters and stock
 * rows together, and reverse gives the posted figures back and then holds the lines anew. Posting
 * takes off the pending quantity that entering put on, so a document is expected to be entered
 * before it is posted. The column amount1 means pending pieces in a counter table but booked
 * pieces in a stock table. No method here begins or commits a transaction, so a group of calls is
 * atomic only if the caller makes it so.
 */
#include "line_by_line_book.h"

#include "platform/db/database.h"
#include "shell/formats.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <stdexcept>

namespace documents::linewise {

namespace {

// Columns a stock row takes over from the line that causes it to be made. The names are spliced
// into the SQL as they stand.
const QStringList kAttributes{"m_huohao", "m_year",  "m_month",   "m_type",    "m_ling",
                              "m_sehao",  "m_chima", "m_define1", "m_define2", "m_define3"};

// Spaces alone count as blank here; orZero relies on this to book a price of ' ' as 0.
bool blank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
// Stricter than blank: a cell holding ' ' is not empty, so filled still copies it into a new row.
bool empty(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The average cost is handed on as text of at most 15 significant digits.
double fifteenDigits(double x) { return QString::number(x, 'g', 15).toDouble(); }

// The two tables that make up one book; the posting code moves them side by side.
struct Tables {
    // In stock a row carries price, amount1 and summoneny; in counter it carries amountkc (posted)
    // and amount1 (pending).
    QString stock, counter;
};
// The company's tables are searched by barcode alone, without a party; the other two books add
// idname.
const Tables kCompany{"company_kc_body", "company_amount"};
const Tables kCounter{"zhuangui_kc_body", "zhuangui_amount"};
const Tables kDistributor{"saler_kc_body", "saler_amount"};

} // namespace

// Reads a cell as a number whatever type SQLite handed back, since a column may hold text among
// its numbers. Null, and the invalid value of a column that is not there, give 0; text goes
// through numVal.
double figure(const QVariant& v)
{
    if (v.isNull()) return 0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toDouble();
    default:
        return numVal(v.toString());
    }
}

// One document line with its figures already parsed. Rows made from a line copy cells, while the
// arithmetic uses the parsed fields, so code that changes one has to change the other, as reverse
// does.
struct LineByLineBook::Line {
    qint64 rowid = 0;
    // Keyed by column name. Asking for a column the table lacks gives an invalid QVariant, which
    // the helpers above treat like Null.
    QVariantMap cells;
    // Not trimmed: each lookup decides for itself whether leading and trailing blanks count.
    QString barcode; // as stored
    double qty = 0, price = 0, money = 0;
    // Role 0 is the only party or the sender, role 1 the receiver. A role that was not read comes
    // back from party() as a null string.
    QStringList parties; // by role

    QVariant operator[](const QString& column) const { return cells.value(column); }
    QString party(int role = 0) const { return parties.value(role); }
};

// Exact, case-sensitive search through a short list. An unknown window throws rather than falling
// back to some kind, because a wrong kind would move the wrong tables.
Kind kindOfWindow(const QString& window)
{
    static const QList<QPair<QString, Kind>> kinds{
        {"cycg_input_form", Kind::Purchase},
        {"zhuangui_form", Kind::CounterDelivery},
        {"zhuanguisaler", Kind::CounterSale},
        {"saler_form", Kind::DistributorDelivery},
        {"saler_saleform", Kind::DistributorSale},
        {"worker_form", Kind::EmployeePurchase},
        {"company_back_form", Kind::CompanyReturn},
        {"zhuangui_back_form", Kind::CounterReturn},
        {"supplier_back_form", Kind::DistributorReturn},
        {"zhuangui_diaohuo", Kind::CounterTransfer},
        {"saler_diaohuo", Kind::DistributorTransfer},
    };
    for (const auto& [w, k] : kinds)
        if (w == window) return k;
    throw std::invalid_argument("no booking kind for window " + window.toStdString());
}

// The date passed in is the one recordAverageCost stamps on its price_table rows.
LineByLineBook::LineByLineBook(db::Database& main, db::Database& product, QDate today)
    : main_(main), product_(product), today_(today)
{
}

std::vector<LineByLineBook::Line> LineByLineBook::read(const QString& table, const QString& no1,
                                                       const QStringList& headParties) const
{
    // A null no1 reads the whole table, while an empty but non-null one still filters by no1 = ''.
    // The rowid order fixes the order of booking, which matters when two lines share a barcode.
    QSqlQuery q = main_.exec(QStringLiteral("SELECT rowid AS line_rowid, * FROM %1%2 ORDER BY rowid")
                                 .arg(table, no1.isNull() ? QString() : QStringLiteral(" WHERE no1 = ?")),
                             no1.isNull() ? QVariantList{} : QVariantList{no1});
    // All lines are collected before any is booked, so the query is not still being stepped while
    // the tables are written.
    std::vector<Line> out;
    while (q.next()) {
        const QSqlRecord r = q.record();
        Line l;
        l.rowid = r.value(0).toLongLong();
        // Column 0 is the added line_rowid, so the table's own columns start at 1.
        for (int i = 1; i < r.count(); ++i) l.cells.insert(r.fieldName(i), r.value(i));
        l.barcode = text(l["barcode"]);
        l.qty = figure(l["amount1"]);
        l.price = figure(l["price"]);
        l.money = figure(l["summoneny"]);
        const QStringList roleColumns{"idname", "idname1"};
        // Exactly as many parties are set as the caller gave for the head. With head parties '1'
        // and '2', a line whose idname is ' ' and idname1 is '3' gets '1' and '3': its own party
        // wins, and a blank one falls back to the head's.
        for (int role = 0; role < headParties.size(); ++role) {
            const QString own = text(l[roleColumns.value(role)]).trimmed();
            l.parties << (own.isEmpty() ? headParties.at(role).trimmed() : own);
        }
        out.push_back(l);
    }
    return out;
}

// --- the shared counter procedures -----------------------------------------

std::optional<LineByLineBook::Row> LineByLineBook::counterRow(const QString& table, const QString& barcode,
                                                              const QString& party)
{
    // Counter rows are searched by the trimmed barcode and party, so ' B0002' finds the row of
    // 'B0002'. An empty party drops the idname condition, as the company's table needs; the lowest
    // rowid wins among duplicates.
    const QString p = party.trimmed();
    QVariantList args{barcode.trimmed()};
    if (!p.isEmpty()) args << p;
    const auto r = main_.first(QStringLiteral("SELECT rowid, amountkc, amount1 FROM %1 WHERE barcode = ?%2 "
                                              "ORDER BY rowid LIMIT 1")
                                   .arg(table, p.isEmpty() ? QString() : QStringLiteral(" AND idname = ?")),
                               args);
    // No row is a normal outcome: the pending movements then do nothing, and addStock makes the
    // row.
    if (!r) return std::nullopt;
    return Row{r->value(0).toLongLong(), {{"amountkc", r->value(1)}, {"amount1", r->value(2)}}};
}

// A counter row that is written keeps both of its figures as the numbers
// they are read as (a Null or '3 pcs' is written back as 0 or 3).
void LineByLineBook::moveCounter(const QString& table, const Row& r, double posted, double pending)
{
    // Writes finished figures worked out from r, not an increment in SQL, so r has to be read
    // after the last write to that row; an older copy would undo a movement. With amountkc 50 and
    // amount1 2, a move of -2 and -2 writes 48 and 0.
    update(table, r.rowid,
           {{"amountkc", figure(r.cells["amountkc"]) + posted}, {"amount1", figure(r.cells["amount1"]) + pending}});
}

// A barcode without a counter row is passed over and no row is made. The quantity may be negative,
// which is how a transfer's receiver is booked.
void LineByLineBook::addPending(const QString& table, const QString& barcode, double qty, const QString& party)
{
    if (const auto r = counterRow(table, barcode, party)) moveCounter(table, *r, 0, qty);
}

// Undoes addPending for the same barcode, party and quantity, with the same silence when there is
// no row.
void LineByLineBook::subPending(const QString& table, const QString& barcode, double qty, const QString& party)
{
    if (const auto r = counterRow(table, barcode, party)) moveCounter(table, *r, 0, -qty);
}

// The posting step: the pieces leave the posted stock, and the pending quantity held for them is
// released. Called with a negative quantity it does the reverse, which a transfer uses for its
// receiver.
void LineByLineBook::subStockAndPending(const QString& table, const QString& barcode, double qty,
                                        const QString& party)
{
    if (const auto r = counterRow(table, barcode, party)) moveCounter(table, *r, -qty, -qty);
}

// Moves the posted figure only, and is the one counter movement that makes a missing row.
void LineByLineBook::addStock(const QString& table, const QString& barcode, double qty, const QString& party)
{
    auto r = counterRow(table, barcode, party);
    if (!r) {
        // The row is made under the same trimmed barcode and party that counterRow searches by, so
        // the second lookup finds it. Without a party idname is left out, matching a search that
        // has no idname condition.
        Cells made{{"barcode", barcode.trimmed()}, {"amountkc", 0.0}, {"amount1", 0.0}};
        if (!party.trimmed().isEmpty()) made.append({"idname", party.trimmed()});
        insert(table, made);
        r = counterRow(table, barcode, party);
    }
    moveCounter(table, *r, qty, 0);
}

// Giving a transfer's posted stock back touches only a counter row that is
// there, as the transfer's posting did.
void LineByLineBook::addPostedOnly(const QString& table, const QString& barcode, double qty, const QString& party)
{
    if (const auto r = counterRow(table, barcode, party)) moveCounter(table, *r, qty, 0);
}

// --- stock rows ------------------------------------------------------------

std::optional<LineByLineBook::Row> LineByLineBook::stockRow(const QString& table, const QString& barcode,
                                                            const std::optional<QString>& party)
{
    // Unlike counterRow this takes the barcode and party exactly as passed, so callers trim where
    // they want to. No party at all drops the idname condition, while an empty one searches for
    // idname = ''.
    QVariantList args{barcode};
    if (party) args << *party;
    QSqlQuery q = main_.exec(QStringLiteral("SELECT rowid AS stock_rowid, * FROM %1 WHERE barcode = ?%2 "
                                            "ORDER BY rowid LIMIT 1")
                                 .arg(table, party ? QStringLiteral(" AND idname = ?") : QString()),
                             args);
    if (!q.next()) return std::nullopt;
    const QSqlRecord r = q.record();
    Row row{r.value(0).toLongLong(), {}};
    // The whole row is kept, as a transfer copies no1 from the sender's row into the receiver's.
    for (int i = 1; i < r.count(); ++i) row.cells.insert(r.fieldName(i), r.value(i));
    return row;
}

// Finds the row or makes it from the given cells; the caller then adds its movement to whatever
// figures the row holds.
LineByLineBook::Row LineByLineBook::stockRowOrMade(const QString& table, const QString& barcode,
                                                   const std::optional<QString>& party, const Cells& made)
{
    if (auto r = stockRow(table, barcode, party)) return *r;
    const qint64 rowid = insert(table, made);
    // Read back by rowid rather than searched again, because the new row may carry another barcode
    // text than the search: a transfer looks for ' B0002' but makes 'B0002'. Columns that were not
    // given come back with the table's defaults.
    QSqlQuery q = main_.exec(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(table), {rowid});
    q.next();
    Row row{rowid, {}};
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) row.cells.insert(r.fieldName(i), r.value(i));
    return row;
}

// Values are bound, but table and column names go into the text, so they must come from the code
// or the schema. At least one cell is needed, as SQLite accepts no empty column list.
qint64 LineByLineBook::insert(const QString& table, const Cells& cells)
{
    QStringList columns, marks;
    QVariantList args;
    for (const auto& [c, v] : cells) columns << c, marks << QStringLiteral("?"), args << v;
    return main_
        .run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')), args)
        .lastInsertId.toLongLong();
}

void LineByLineBook::update(const QString& table, qint64 rowid, const Cells& cells)
{
    QStringList sets;
    QVariantList args;
    for (const auto& [c, v] : cells) sets << c + QStringLiteral(" = ?"), args << v;
    // The rowid goes last because its mark follows those of the SET list.
    args << rowid;
    main_.run(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(u',')), args);
}

// Makes a stock row from the line itself, taking the columns that both the stock table and the
// line have. The cells keep their stored form, without passing through figure.
void LineByLineBook::copyLine(const QString& stockTable, const Line& line, const Cells& replaced)
{
    Cells cells;
    for (const QString& c : main_.columns(stockTable)) {
        if (!line.cells.contains(c)) continue;
        QVariant v = line[c];
        // A replacement changes the value of a column both sides have; it does not add a column
        // the line lacks. Deliveries use it to put the resolved party in place of a blank idname.
        for (const auto& [rc, rv] : replaced)
            if (rc == c) v = rv;
        cells.append({c, v});
    }
    insert(stockTable, cells);
}

// The barcode's cost: its latest moving average, else its cost price in the
// price list, else 0.
QVariant LineByLineBook::barcodeCost(const QString& barcode)
{
    const QString b = barcode.trimmed();
    // A price_table row settles the matter even when its price is 0 or Null; the price list is
    // asked only for a barcode with no such row. The value is returned as stored, so callers pass
    // it through figure before multiplying.
    if (const auto r = main_.first("SELECT price FROM price_table WHERE barcode = ? ORDER BY no1 DESC LIMIT 1", {b}))
        return r->value(0);
    if (const auto r = product_.first("SELECT costprice FROM bar WHERE Barcode = ?", {b})) return r->value(0);
    return 0.0;
}

// Appends the new moving average and cumulative quantity to price_table and returns the average.
// After 50 pieces at 10, a purchase of 10 at 16 gives (16 * 10 + 10 * 50) / 60 = 11. A negative
// quantity takes a purchase out again: -10 at 16 gives (660 - 160) / 50 = 10.
double LineByLineBook::recordAverageCost(const QString& barcode, double qty, double price)
{
    const QString b = barcode.trimmed();
    // The cumulative quantity is carried to 15 digits as the average is.
    double n = fifteenDigits(qty), average = price;
    if (const auto r = main_.first("SELECT price, amount1 FROM price_table WHERE barcode = ? ORDER BY no1 DESC LIMIT 1",
                                   {b})) {
        const double p = figure(r->value(0)), q = figure(r->value(1));
        n = fifteenDigits(qty + q);
        // A cumulative quantity of 0 would divide by zero; the average is then 0, which the
        // callers take as a sign to use the line's own price.
        average = n != 0 ? (price * qty + p * q) / n : 0;
    }
    average = fifteenDigits(average);
    // Earlier rows stay as a history. The highest no1 is read as the latest and no1 is not set
    // here, so the table has to number its rows upwards.
    main_.exec("INSERT INTO price_table (barcode, price, amount1, date) VALUES (?, ?, ?, ?)",
               {b, average, n, isoDate(today_)});
    return average;
}

// --- entering and removing lines -------------------------------------------

void LineByLineBook::enter(Kind kind, const QString& lineTable, const QString& no1, const QStringList& headParties)
{
    // Touches the pending quantities alone; stock rows and posted figures wait for post.
    for (const Line& l : read(lineTable, no1, headParties)) holdLine(kind, l);
}

// Also called by reverse. A change to a case here needs its mirror in remove, and its release in
// postLine, or pending quantities will be left over.
void LineByLineBook::holdLine(Kind kind, const Line& l)
{
    switch (kind) {
    case Kind::Purchase: break; // a purchase holds nothing
    case Kind::CounterDelivery:
    case Kind::DistributorDelivery:
    case Kind::EmployeePurchase:
    case Kind::CompanyReturn: addPending(kCompany.counter, l.barcode, l.qty, {}); break;
    case Kind::CounterSale:
    case Kind::CounterReturn: addPending(kCounter.counter, l.barcode, l.qty, l.party()); break;
    case Kind::DistributorSale:
    case Kind::DistributorReturn: addPending(kDistributor.counter, l.barcode, l.qty, l.party()); break;
    case Kind::CounterTransfer:
    case Kind::DistributorTransfer: {
        // The sender holds the pieces; the receiver counts them as coming.
        const QString t = kind == Kind::CounterTransfer ? kCounter.counter : kDistributor.counter;
        addPending(t, l.barcode, l.qty, l.party(0));
        // Moving 3 pieces from '1' to '2' makes the pending figure of '1' rise by 3 and that of
        // '2' fall by 3. Posting takes 3 off the first and adds 3 to the second, so both return to
        // where they were.
        addPending(t, l.barcode, -l.qty, l.party(1));
        break;
    }
    }
}

// Takes back what enter held, case by case. The quantities are read from the line table, so the
// lines must still be there, unchanged since they were entered.
void LineByLineBook::remove(Kind kind, const QString& lineTable, const QString& no1, const QStringList& headParties)
{
    for (const Line& l : read(lineTable, no1, headParties)) {
        switch (kind) {
        case Kind::Purchase: break;
        case Kind::CounterDelivery:
        case Kind::DistributorDelivery:
        case Kind::EmployeePurchase:
        case Kind::CompanyReturn: subPending(kCompany.counter, l.barcode, l.qty, {}); break;
        case Kind::CounterSale:
        case Kind::CounterReturn: subPending(kCounter.counter, l.barcode, l.qty, l.party()); break;
        case Kind::DistributorSale:
        case Kind::DistributorReturn: subPending(kDistributor.counter, l.barcode, l.qty, l.party()); break;
        case Kind::CounterTransfer:
        case Kind::DistributorTransfer: {
            const QString t = kind == Kind::CounterTransfer ? kCounter.counter : kDistributor.counter;
            subPending(t, l.barcode, l.qty, l.party(0));
            addPending(t, l.barcode, l.qty, l.party(1));
            break;
        }
        }
    }
}

// Moves pending quantities from the lines' present party to the new one. It writes only counter
// rows, and it has to run while the lines and head parties still name the old party.
void LineByLineBook::changeParty(Kind kind, const QString& lineTable, const QString& no1, const QStringList& headParties,
                                 int role, const QString& party)
{
    // The counter table a role's pending quantity is held on, and its sign.
    QString table;
    double sign = 1;
    switch (kind) {
    case Kind::CounterSale:
    // A sale or return has a single party, so any other role leaves the table empty and the call
    // ends without a write.
    case Kind::CounterReturn: table = role == 0 ? kCounter.counter : QString(); break;
    case Kind::DistributorSale:
    case Kind::DistributorReturn: table = role == 0 ? kDistributor.counter : QString(); break;
    case Kind::CounterTransfer:
    case Kind::DistributorTransfer:
        table = kind == Kind::CounterTransfer ? kCounter.counter : kDistributor.counter;
        // The receiver's pending quantity is held with a minus sign. Changing the receiver of 3
        // pieces from '2' to '3' adds 3 to '2', clearing its -3, and puts -3 on '3'.
        sign = role == 0 ? 1 : -1;
        break;
    default: break; // the company's pending quantity has no party
    }
    const std::vector<Line> lines = read(lineTable, no1, headParties);
    // One line with a different party is enough to start. Lines that already have the new party
    // are then taken off and put on again, with no net change.
    const bool moves = std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.party(role) != party; });
    if (table.isEmpty() || !moves) return;
    for (const Line& l : lines) addPending(table, l.barcode, -sign * l.qty, l.party(role));
    for (const Line& l : lines) addPending(table, l.barcode, sign * l.qty, party);
}

// --- posting ---------------------------------------------------------------

void LineByLineBook::post(Kind kind, const QString& lineTable, const QString& no1, const QStringList& headParties)
{
    for (const Line& l : read(lineTable, no1, headParties)) postLine(kind, l);
}

// Moves the counters first, then the stock rows. Counters are matched by the trimmed barcode,
// stock rows by the barcode as stored, except in leaveCompanyAtCost.
void LineByLineBook::postLine(Kind kind, const Line& l)
{
    const QString& b = l.barcode;
    const double q = l.qty, p = l.price;
    // The line's columns that hold a value, for a row made field by field.
    const auto filled = [&](const QStringList& columns) {
        Cells cells;
        for (const QString& c : columns)
            if (!empty(l[c])) cells.append({c, l[c]});
        return cells;
    };
    // Only a blank cell becomes 0; other text is stored as it is, and figure reads the number from
    // it for the money.
    const auto orZero = [&](const QString& c) { return blank(l[c]) ? QVariant(0.0) : l[c]; };
    // Goods leaving the company's book for a party's: the company row of the
    // trimmed barcode, made at the barcode's cost when missing.
    const auto leaveCompanyAtCost = [&] {
        if (const auto r = stockRow(kCompany.stock, b.trimmed())) {
            // The money is worked out afresh from the row's own price, not the line's: 50 pieces
            // at 10 less 2 become 48 pieces worth 480.
            const double amount = figure(r->cells["amount1"]) - q;
            update(kCompany.stock, r->rowid, {{"amount1", amount}, {"summoneny", figure(r->cells["price"]) * amount}});
            return;
        }
        Cells made = filled(QStringList{"no1", "barcode"} + kAttributes);
        const QVariant price = barcodeCost(b);
        made.append({"price", price});
        // A missing row starts below zero: 2 pieces at a cost of 10 give -2 and -20. Written as 0
        // - q, a zero quantity stays plain 0, where -q would give -0.
        made.append({"amount1", 0 - q});
        made.append({"summoneny", figure(price) * (0 - q)});
        insert(kCompany.stock, made);
    };

    switch (kind) {
    case Kind::Purchase: {
        addStock(kCompany.counter, b, q, {});
        // Comes before the stock row is written, because the average it returns becomes that row's
        // price.
        const double average = recordAverageCost(b, q, p);
        if (const auto r = stockRow(kCompany.stock, b)) {
            // The whole row is revalued, not just the new pieces: 50 in stock and 10 bought with
            // an average of 11 give 60 pieces worth 660. An average of 0 falls back to the line's
            // price.
            const double price = average != 0 ? average : p, amount = figure(r->cells["amount1"]) + q;
            update(kCompany.stock, r->rowid, {{"price", price}, {"amount1", amount}, {"summoneny", price * amount}});
        } else {
            // The first row of a barcode is the line itself, at the line's price rather than the
            // average.
            copyLine(kCompany.stock, l);
        }
        break;
    }
    case Kind::CounterDelivery: {
        const QString c = l.party();
        addStock(kCounter.counter, b, q, c);
        // The company loses both the posted pieces and the pending quantity that entering the
        // delivery held there.
        subStockAndPending(kCompany.counter, b, q, {});
        if (const auto r = stockRow(kCounter.stock, b, c)) {
            const double amount = figure(r->cells["amount1"]) + q;
            // The counter's entire stock is valued at this line's price: 50 pieces plus 2 at a
            // price of 12 give 52 * 12 = 624.
            update(kCounter.stock, r->rowid, {{"amount1", amount}, {"summoneny", p * amount}});
        } else {
            copyLine(kCounter.stock, l, {{"idname", c}});
        }
        leaveCompanyAtCost();
        break;
    }
    case Kind::DistributorDelivery: {
        const QString c = l.party();
        addStock(kDistributor.counter, b, q, c);
        subStockAndPending(kCompany.counter, b, q, {});
        // Here the money moves by the line alone, unlike the counter's revaluation: 500 plus 2
        // pieces at 12 gives 524.
        if (const auto r = stockRow(kDistributor.stock, b, c))
            update(kDistributor.stock, r->rowid,
                   {{"amount1", figure(r->cells["amount1"]) + q}, {"summoneny", figure(r->cells["summoneny"]) + q * p}});
        else
            copyLine(kDistributor.stock, l, {{"idname", c}});
        leaveCompanyAtCost();
        break;
    }
    case Kind::CounterSale: {
        const QString c = l.party();
        subStockAndPending(kCounter.counter, b, q, c);
        if (const auto r = stockRow(kCounter.stock, b, c)) {
            const double amount = figure(r->cells["amount1"]) - q;
            // What remains is valued at the line's price: 50 less 2 at a price of 9 gives 48
            // pieces and 432.
            update(kCounter.stock, r->rowid, {{"amount1", amount}, {"summoneny", p * amount}});
        } else {
            Cells made = filled(QStringList{"no1", "barcode"} + kAttributes);
            made.append({"idname", c});
            made.append({"price", orZero("price")});
            made.append({"discount", orZero("discount")});
            made.append({"amount1", 0 - q});
            made.append({"summoneny", 0 - figure(orZero("price")) * q});
            insert(kCounter.stock, made);
        }
        break;
    }
    case Kind::DistributorSale: {
        const QString c = l.party();
        subStockAndPending(kDistributor.counter, b, q, c);
        if (const auto r = stockRow(kDistributor.stock, b, c)) {
            update(kDistributor.stock, r->rowid,
                   {{"amount1", figure(r->cells["amount1"]) - q}, {"summoneny", figure(r->cells["summoneny"]) - q * p}});
        } else {
            Cells made = filled(QStringList{"no1", "barcode"} + kAttributes);
            made.append({"price", orZero("price")});
            made.append({"x_price", orZero("x_price")});
            made.append({"discount", orZero("discount")});
            made.append({"idname", c});
            made.append({"amount1", -q});
            made.append({"summoneny", -q * figure(orZero("x_price"))});
            insert(kDistributor.stock, made);
        }
        break;
    }
    case Kind::EmployeePurchase: {
        subStockAndPending(kCompany.counter, b, q, {});
        if (const auto r = stockRow(kCompany.stock, b)) {
            const double amount = figure(r->cells["amount1"]) - q;
            update(kCompany.stock, r->rowid, {{"amount1", amount}, {"summoneny", figure(r->cells["price"]) * amount}});
        } else {
            Cells made{{"no1", l["no1"]}, {"barcode", b}};
            // The attributes are copied even when Null, where filled would leave them out and let
            // the table's defaults apply.
            for (const QString& c : kAttributes) made.append({c, l[c]});
            const QVariant price = barcodeCost(b);
            made.append({"price", price});
            made.append({"amount1", 0 - q});
            made.append({"summoneny", (0 - q) * figure(price)});
            insert(kCompany.stock, made);
        }
        break;
    }
    case Kind::CompanyReturn: {
        subStockAndPending(kCompany.counter, b, q, {});
        if (const auto r = stockRow(kCompany.stock, b)) {
            // Money falls by quantity times the line's price; the row's own price plays no part.
            update(kCompany.stock, r->rowid,
                   {{"amount1", figure(r->cells["amount1"]) - q}, {"summoneny", figure(r->cells["summoneny"]) - q * p}});
        } else {
            Cells made = filled(QStringList{"no1", "barcode"} + kAttributes);
            made.append({"price", orZero("price")});
            made.append({"amount1", 0 - q});
            made.append({"summoneny", 0 - q * figure(orZero("price"))});
            insert(kCompany.stock, made);
        }
        break;
    }
    case Kind::CounterReturn:
    case Kind::DistributorReturn: {
        const Tables& party = kind == Kind::CounterReturn ? kCounter : kDistributor;
        const QString c = l.party();
        subStockAndPending(party.counter, b, q, c);
        // The goods come back into the company's book: a new row is this
        // line's figures and the columns the return's company row keeps.
        if (const auto r = stockRow(kCompany.stock, b)) {
            const double amount = figure(r->cells["amount1"]) + q;
            // A counter's return revalues the whole company row at the line's price, while a
            // distributor's adds only its own q * p. For 50 pieces worth 500 and a return of 2 at
            // 12, that is 624 against 524.
            update(kCompany.stock, r->rowid,
                   {{"amount1", amount},
                    {"summoneny", kind == Kind::CounterReturn ? p * amount : figure(r->cells["summoneny"]) + q * p}});
        } else {
            Cells made;
            // Inside this loop c is a column name and hides the party c declared above.
            for (const char* c : {"no1", "barcode", "m_huohao", "m_year", "m_sehao", "m_month", "m_type", "m_ling",
                                  "m_chima", "amount1", "price", "summoneny", "idname"})
                made.append({c, l[c]});
            insert(kCompany.stock, made);
        }
        if (const auto r = stockRow(party.stock, b, c)) {
            const double amount = figure(r->cells["amount1"]) - q;
            update(party.stock, r->rowid, {{"amount1", amount}, {"summoneny", amount * p}});
        } else {
            Cells made = filled(QStringList{"no1", "barcode"} + kAttributes + QStringList{"price", "discount"});
            // filled leaves out an empty price, so this checks whether one was copied and adds 0
            // if not; adding it blindly would name the column twice.
            bool priced = false;
            for (const auto& [col, v] : made) priced = priced || col == "price";
            if (!priced) made.append({"price", 0.0});
            made.append({"idname", c});
            made.append({"amount1", 0 - q});
            // Both forms give the same amount; they differ only for a zero product, -0 against 0.
            made.append({"summoneny", kind == Kind::CounterReturn ? -(q * p) : 0 - q * p});
            insert(party.stock, made);
        }
        break;
    }
    case Kind::CounterTransfer:
    case Kind::DistributorTransfer: {
        const Tables& t = kind == Kind::CounterTransfer ? kCounter : kDistributor;
        const QString sender = l.party(0), receiver = l.party(1);
        // A row made for either side starts at nothing, under the trimmed
        // barcode, with the line's price, discount and attributes.
        Cells made{{"barcode", b.trimmed()}, {"price", l["price"]}, {"discount", l["discount"]}};
        for (const QString& c : kAttributes) made.append({c, l[c]});

        subStockAndPending(t.counter, b, q, sender);
        Cells sent = made;
        sent.append({"no1", l["no1"]});
        sent.append({"idname", sender});
        sent.append({"amount1", 0.0});
        sent.append({"summoneny", 0.0});
        const Row from = stockRowOrMade(t.stock, b, sender, sent);
        // Written before the receiver's row is looked up. If both sides are the same party, that
        // lookup then sees the reduced figures: 50 less 3 is 47, and adding 3 returns it to 50.
        // Reading both rows first would leave 53.
        update(t.stock, from.rowid,
               {{"amount1", figure(from.cells["amount1"]) - q}, {"summoneny", figure(from.cells["summoneny"]) - q * p}});

        // The negated quantity adds to the receiver's posted stock and lifts its negative pending
        // figure: 0 and -3 become 3 and 0.
        subStockAndPending(t.counter, b, -q, receiver);
        Cells received = made;
        // A row made for the receiver takes no1 from the sender's stock row, not from the line.
        // The amount and money are left to the table's defaults and set by the update below, where
        // Null counts as 0.
        received.append({"no1", from.cells["no1"]});
        received.append({"idname", receiver});
        const Row to = stockRowOrMade(t.stock, b, receiver, received);
        update(t.stock, to.rowid,
               {{"amount1", figure(to.cells["amount1"]) + q}, {"summoneny", figure(to.cells["summoneny"]) + q * p}});
        break;
    }
    }
}

// --- reversing -------------------------------------------------------------

void LineByLineBook::reverse(Kind kind, const QString& lineTable, const QString& no1, const QStringList& headParties,
                             qint64 reversalNo1)
{
    // These stay as read, for holding again at the end; only the copy is negated.
    const std::vector<Line> lines = read(lineTable, no1, headParties);
    // Pass 0: each line re-keyed to the reversal document and negated.
    std::vector<Line> rows = lines;
    // Fields and cells are changed together: the movements use the fields, while rows made on the
    // way copy no1 from the cells and so carry the reversal's number. Posted 2 pieces worth 18
    // become -2 and -18.
    for (Line& l : rows) {
        l.qty = 0 - l.qty;
        l.money = 0 - l.money;
        l.cells["no1"] = QString::number(reversalNo1);
        l.cells["amount1"] = l.qty;
        l.cells["summoneny"] = l.money;
    }
    for (const Line& l : rows) reverseCounters(kind, l);
    // Gets all lines at once because it finishes one side of the document for every line before it
    // starts the other.
    reverseStock(kind, rows);
    // Pass 1: the copy's lines, negated back, hold their pending quantities.
    for (const Line& l : lines) holdLine(kind, l);
}

// The reversal document gives back what posting moved on the posted-stock
// counters (the pending quantities are the re-issued copy's to hold again).
// The scratch row holds the line negated: l.qty is minus the posted pieces.
void LineByLineBook::reverseCounters(Kind kind, const Line& l)
{
    // With 2 posted pieces q is -2, so passing -q gives 2 back and passing q takes 2 away. A
    // delivery thus returns 2 to the company and removes 2 from the party. Where addStock is used
    // a missing counter row is made.
    const QString& b = l.barcode;
    const double q = l.qty;
    switch (kind) {
    case Kind::Purchase: addStock(kCompany.counter, b, q, {}); break;
    case Kind::CounterDelivery:
        addStock(kCompany.counter, b, -q, {});
        addStock(kCounter.counter, b, q, l.party());
        break;
    case Kind::DistributorDelivery:
        addStock(kCompany.counter, b, -q, {});
        addStock(kDistributor.counter, b, q, l.party());
        break;
    case Kind::EmployeePurchase:
    case Kind::CompanyReturn: addStock(kCompany.counter, b, -q, {}); break;
    case Kind::CounterSale:
    case Kind::CounterReturn: addStock(kCounter.counter, b, -q, l.party()); break;
    case Kind::DistributorSale:
    case Kind::DistributorReturn: addStock(kDistributor.counter, b, -q, l.party()); break;
    case Kind::CounterTransfer:
    case Kind::DistributorTransfer: {
        const QString t = kind == Kind::CounterTransfer ? kCounter.counter : kDistributor.counter;
        addPostedOnly(t, b, -q, l.party(0));
        addPostedOnly(t, b, q, l.party(1));
        break;
    }
    }
}

// Each movement looks its row up afresh, so several lines of one barcode add up, and a row made
// for the first line is there for the next one that searches by the same barcode text.
void LineByLineBook::reverseStock(Kind kind, const std::vector<Line>& rows)
{
    // A row made by a reversal copies these of the scratch row's columns.
    const auto from = [](const Line& l, const QStringList& columns) {
        // Null cells are copied too, and no1 is the reversal's number.
        Cells cells;
        for (const QString& c : columns) cells.append({c, l[c]});
        return cells;
    };
    const QStringList identity = QStringList{"no1", "barcode"} + kAttributes;
    // A party's row: the quantity and money come back (sign -1) or go (+1)
    // by the line's own figures.
    const auto partyByMoney = [&](const Tables& t, const Line& l, const QString& party, const QString& barcode,
                                  const QStringList& copied, int sign) {
        // The quantity in l is already negated, so sign -1 adds to the row: a sale of 2 worth 18
        // arrives as -2 and -18 and raises the row by 2 and 18. The money is the line's own
        // summoneny, not quantity times price.
        Cells made = from(l, copied);
        made.append({"idname", party});
        const Row r = stockRowOrMade(t.stock, barcode, party, made);
        update(t.stock, r.rowid,
               {{"amount1", figure(r.cells["amount1"]) + sign * l.qty},
                {"summoneny", figure(r.cells["summoneny"]) + sign * l.money}});
    };
    // The company's row valued at its price, made at the barcode's cost.
    const auto companyAtCost = [&](const Line& l, const QString& barcode) {
        Cells made = from(l, identity);
        // The cost is looked up for each line but takes effect only when the row has to be made;
        // an existing row keeps its price.
        made.append({"price", barcodeCost(l.barcode)});
        const Row r = stockRowOrMade(kCompany.stock, barcode, std::nullopt, made);
        // Subtracting the negated quantity brings the pieces back: 48 - (-2) = 50, valued at the
        // row's price.
        const double amount = figure(r.cells["amount1"]) - l.qty;
        update(kCompany.stock, r.rowid, {{"amount1", amount}, {"summoneny", figure(r.cells["price"]) * amount}});
    };
    const auto companyByMoney = [&](const Line& l, int sign) {
        // A sign of -1 returns goods the company had sent back; +1 takes out again what a party
        // had returned to it.
        const Row r = stockRowOrMade(kCompany.stock, l.barcode.trimmed(), std::nullopt,
                                     from(l, identity + QStringList{"price"}));
        update(kCompany.stock, r.rowid,
               {{"amount1", figure(r.cells["amount1"]) + sign * l.qty},
                {"summoneny", figure(r.cells["summoneny"]) + sign * l.money}});
    };
    const QStringList priced = identity + QStringList{"price", "discount"};

    switch (kind) {
    case Kind::Purchase:
        for (const Line& l : rows) {
            // The row is secured first, by the trimmed barcode; its price need not be given,
            // because the update below sets it.
            const Row r = stockRowOrMade(kCompany.stock, l.barcode.trimmed(), std::nullopt,
                                         from(l, identity + QStringList{"idname"}));
            // The negated quantity takes the purchase out of the moving average through a new
            // price_table row. If nothing is left the average is 0, and the line's price is used.
            const double average = recordAverageCost(l.barcode, l.qty, l.price);
            const double price = average != 0 ? average : l.price, amount = figure(r.cells["amount1"]) + l.qty;
            update(kCompany.stock, r.rowid, {{"price", price}, {"amount1", amount}, {"summoneny", price * amount}});
        }
        break;
    case Kind::CounterDelivery:
        // The counter's row as posting found it; the company's by the trimmed
        // barcode, the row posting took the goods from.
        for (const Line& l : rows) partyByMoney(kCounter, l, l.party(), l.barcode, priced, +1);
        for (const Line& l : rows) companyAtCost(l, l.barcode.trimmed());
        break;
    case Kind::DistributorDelivery:
        // The party's row is searched by the trimmed barcode here, where the counter delivery
        // above uses the barcode as stored.
        for (const Line& l : rows) partyByMoney(kDistributor, l, l.party(), l.barcode.trimmed(), priced, +1);
        for (const Line& l : rows) companyAtCost(l, l.barcode.trimmed());
        break;
    case Kind::CounterSale:
    case Kind::DistributorSale:
        for (const Line& l : rows)
            partyByMoney(kind == Kind::CounterSale ? kCounter : kDistributor, l, l.party(), l.barcode.trimmed(),
                         identity + QStringList{"price", "x_price", "discount"}, -1);
        break;
    case Kind::EmployeePurchase:
        for (const Line& l : rows) companyAtCost(l, l.barcode.trimmed());
        break;
    case Kind::CompanyReturn:
        for (const Line& l : rows) companyByMoney(l, -1);
        break;
    case Kind::CounterReturn:
    case Kind::DistributorReturn:
        for (const Line& l : rows)
            partyByMoney(kind == Kind::CounterReturn ? kCounter : kDistributor, l, l.party(), l.barcode.trimmed(),
                         priced, -1);
        // Runs after the party has its goods back and takes the same pieces and money out of the
        // company's row.
        for (const Line& l : rows) companyByMoney(l, +1);
        break;
    case Kind::CounterTransfer:
    case Kind::DistributorTransfer: {
        const Tables& t = kind == Kind::CounterTransfer ? kCounter : kDistributor;
        // The sender regains the pieces and the receiver then gives them up. For a line within one
        // party the two movements cancel out, since the second reads what the first wrote.
        for (const Line& l : rows) partyByMoney(t, l, l.party(0), l.barcode.trimmed(), priced, -1);
        for (const Line& l : rows) partyByMoney(t, l, l.party(1), l.barcode.trimmed(), priced, +1);
        break;
    }
    }
}

} // namespace documents::linewise
