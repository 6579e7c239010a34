/*
 * Reads and writes the documents of one kind: heads, their lines, the stock the lines hold as
 * pending, and the values of the printed header. Table names, columns, party roles, stock legs and
 * messages come from the kind's descriptor, and the SQL is assembled from them. An entry passes
 * checkEntry and entryQuestion before writeLine or overwriteLine, which open a transaction, read
 * the head again and test it before they store anything. Each change of a line's quantity or party
 * goes with a matching change in the stock book inside that transaction, so the two have to stay
 * together.
 */
#include "documents/document_service.h"

#include "documents/document_hooks.h"
#include "documents/entry_limits.h"
#include "documents/layouts.h"
#include "documents/line_writer.h"
#include "platform/db/database.h"
#include "platform/report/feed.h"
#include "shell/changed_elsewhere.h"
#include "shell/formats.h"
#include "documents/stock_book.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace documents {

namespace {

// Throws its own type, so that a stock or article test that fails while saving can be told from
// the refusals raised through require.
void requireStock(const Guard& g)
{
    if (!g.pass) throw StockTakenMeanwhile(g);
}

// Null and empty text come out alike, so the callers need only test isEmpty().
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A value the user or a stored row gives as an empty text is stored as Null.
QVariant orNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// A column of an absent party role reads as Null.
QString columnOrNull(const QString& column) { return column.isEmpty() ? QStringLiteral("NULL") : column; }

// The last column is the kind's highest no1, of the same read as the rows.
QString headSelect(const DocumentKind& k)
{
    // readHead takes these columns by position, so the order here and there must change together.
    // The max(no1) subselect has no condition of its own: it gives the highest number of the whole
    // head table even when the outer query is filtered.
    return QStringLiteral("SELECT no1, table1, %2, %3, name, flag, w_moneny, f_moneny, memo, %4, "
                          "(SELECT max(no1) FROM %1) FROM %1")
        .arg(k.headTable, k.dateColumn, columnOrNull(k.party.headColumn), columnOrNull(k.party1.headColumn));
}

// Columns 3 and 9 are the parties of role 0 and role 1. A role the kind lacks was selected as NULL
// and arrives as an empty text.
Head readHead(const QSqlRecord& r)
{
    Head h;
    h.no1 = r.value(0).toLongLong();
    h.table1 = text(r.value(1));
    h.date = text(r.value(2));
    h.party = text(r.value(3));
    h.name = text(r.value(4));
    h.flag = text(r.value(5));
    h.w_moneny = text(r.value(6));
    h.f_moneny = text(r.value(7));
    h.memo = text(r.value(8));
    h.party1 = text(r.value(9));
    h.listedUpTo = r.value(10).toLongLong();
    return h;
}

} // namespace

// Accepts digits with at most one point and no sign: "12", "12." and ".5" pass, while "-1", "1e3",
// "1,5" and a blank fail. On failure *value is left untouched, so callers set it beforehand. A
// null value pointer asks for the test alone.
bool parsePrice(const QString& input, double* value)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = input.trimmed();
    if (!form.match(t).hasMatch()) return false;
    if (value) *value = t.toDouble();
    return true;
}

// Documents, lines and parties are read from main, articles (table bar) from product. The
// transactions opened in this class are on main.
DocumentService::DocumentService(db::Database& main, db::Database& product, const DocumentFormMember& kind)
    : main_(main), product_(product), kind_(kind)
{
}

// ---------------------------------------------------------------------------
// Numbers

QString DocumentService::documentNumber(const QString& prefix, qint64 no1)
{
    // Five digits is the least width, not a limit: 42 gives the prefix and "00042", while 123456
    // is written in full.
    return prefix + QStringLiteral("%1").arg(no1, 5, 10, QLatin1Char('0'));
}

// Cuts at the first "_", so "A00042" and "A00042_2" both give "A00042". Reversing a reversal
// therefore counts on under the same base instead of growing a second suffix.
QString DocumentService::vGetBaseDocumentNumber(const QString& number)
{
    const QString t = number.trimmed();
    const qsizetype bar = t.indexOf(u'_');
    return bar < 0 ? t : t.left(bar);
}

// Finds the highest numeric suffix in use and returns the next one: with "A00042_1" and "A00042_3"
// stored the result is "A00042_4", so gaps are not filled. With none stored it is "A00042_1".
// Nothing reserves the number here; it is taken only once a head with it is inserted.
QString DocumentService::nextReversalNumber(const QString& number, qint64* newestReversal)
{
    const QString base = vGetBaseDocumentNumber(number);
    const QString stem = base + u'_';
    // The range seeks the number index (its case folded, "`" the character
    // after "_"); the exact, case-sensitive prefix test then keeps the
    // stem's other spellings out. substr keeps "_" and "%" literal, where
    // LIKE would take them as wildcards.
    const auto numbers = main_.rows(QStringLiteral("SELECT table1, no1, flag FROM %1 WHERE table1 >= ? AND table1 < ? "
                                                   "AND substr(table1, 1, ?) = ? COLLATE BINARY")
                                        .arg(kind_.headTable),
                                    {stem, base + u'`', stem.size(), stem});
    qint64 highest = 0;
    if (newestReversal) *newestReversal = 0;
    for (const auto& r : numbers) {
        bool ok = false;
        // A suffix that is not a whole number sets ok to false and does not count towards the
        // highest.
        const qint64 n = r.at(0).toString().trimmed().mid(stem.size()).toLongLong(&ok);
        if (ok && n > highest) highest = n;
        // The newest reversal is the one with the highest no1, whatever its suffix says. It stays
        // 0 when no row of this stem carries the reversal flag.
        if (newestReversal && r.at(2).toString().trimmed() == kReversal)
            *newestReversal = std::max(*newestReversal, r.at(1).toLongLong());
    }
    return stem + QString::number(highest + 1);
}

// ---------------------------------------------------------------------------
// Reading

std::vector<Head> listHeads(db::Database& main, const DocumentKind& kind, const QString& where, const QVariantList& args)
{
    // The condition comes without the word WHERE and goes into the SQL as it stands, so values
    // belong in args, in the order of their question marks.
    auto q = main.exec(headSelect(kind) + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
                           QStringLiteral(" ORDER BY no1"),
                       args);
    std::vector<Head> out;
    while (q.next()) out.push_back(readHead(q.record()));
    return out;
}

// Posted or not is told by Null alone. insertHead stores an empty flag as Null, which is what lets
// a new head be found as unposted.
std::vector<Head> DocumentService::heads(HeadFilter filter)
{
    QString where;
    if (filter == HeadFilter::Posted) where = QStringLiteral("flag IS NOT NULL");
    if (filter == HeadFilter::Unposted) where = QStringLiteral("flag IS NULL");
    return listHeads(main_, kind_, where);
}

std::optional<Head> DocumentService::head(qint64 no1)
{
    const auto r = main_.first(headSelect(kind_) + QStringLiteral(" WHERE no1 = ?"), {no1});
    if (!r) return std::nullopt;
    return readHead(*r);
}

// Here, unlike in listHeads, the condition must bring its own leading " WHERE", because it is
// joined directly to the table name. The cells are read by position, and figures pass through
// text() so that a Null reaches numVal as an empty text.
std::vector<Line> DocumentService::readLines(const QString& table, const QString& where, const QVariantList& args)
{
    auto q = main_.exec(QStringLiteral("SELECT rowid, no1, barcode, %3, price, amount1, summoneny, %4 FROM %1%2 "
                                       "ORDER BY rowid")
                            .arg(table, where, columnOrNull(kind_.party.lineColumn),
                                 columnOrNull(kind_.party1.lineColumn)),
                        args);
    std::vector<Line> out;
    while (q.next()) {
        Line l;
        l.rowid = q.value(0).toLongLong();
        l.no1 = text(q.value(1));
        l.barcode = text(q.value(2));
        l.idname = text(q.value(3));
        l.price = numVal(text(q.value(4)));
        l.amount1 = numVal(text(q.value(5)));
        l.summoneny = numVal(text(q.value(6)));
        l.idname1 = text(q.value(7));
        out.push_back(l);
    }
    return out;
}

std::vector<Line> DocumentService::lines(qint64 no1)
{
    // Queries on the line table bind no1 as text, those on the head table as a number. Keep to
    // this in new queries.
    return readLines(kind_.lineTable, QStringLiteral(" WHERE no1 = ?"), {QString::number(no1)});
}

namespace {
// Each line's amount counts rounded to cents, as the total label shows it.
Totals sumLines(const std::vector<QVariantList>& rows)
{
    Totals t;
    for (const auto& r : rows) {
        // Rounding comes before adding, so the total equals the sum of the rounded lines: three
        // lines of 0.125 give 0.13 each and 0.39 together, where rounding the plain sum 0.375
        // would give 0.38. Quantities are added as they are.
        t.money += roundHalfAway(numVal(text(r.at(0))), 2);
        t.quantity += numVal(text(r.at(1)));
    }
    t.quantityText = fmtQty(t.quantity);
    t.moneyText = fmtMoney(t.money);
    return t;
}
} // namespace

Totals DocumentService::totals(qint64 no1)
{
    return sumLines(main_.rows(QStringLiteral("SELECT summoneny, amount1 FROM %1 WHERE no1 = ?").arg(kind_.lineTable),
                               {QString::number(no1)}));
}

// There is no join to the heads, so a line whose head no longer exists is counted too.
Totals DocumentService::totalsOfAllLines()
{
    return sumLines(main_.rows(QStringLiteral("SELECT summoneny, amount1 FROM %1").arg(kind_.lineTable)));
}

// Gives a stored line back in the form of an entry, for correction. Columns the kind does not have
// are selected as NULL and come back empty. The price is the charged one, the same column
// overwriteLine writes.
std::optional<LineEntry> DocumentService::storedLine(qint64 rowid)
{
    const QString discount = kind_.lineDiscount() ? QStringLiteral("discount") : QStringLiteral("NULL");
    const QString memo = kind_.lineMemo ? QStringLiteral("memo") : QStringLiteral("NULL");
    const auto r = main_.first(QStringLiteral("SELECT barcode, %3, amount1, %2, %4 FROM %1 WHERE rowid = ?")
                                   .arg(kind_.lineTable, discount, chargedPriceColumn(), memo),
                               {rowid});
    if (!r) return std::nullopt;
    // The members are filled by position. The two empty ones are not part of this read; the others
    // must keep the order of the SELECT.
    return LineEntry{QString(), text(r->value(0)), text(r->value(1)), text(r->value(2)), text(r->value(3)), QString(),
                     text(r->value(4))};
}

// The rowid is put before the requested fields, so field i stands at position i + 1 of each row. A
// no1 of 0 asks for the lines of all documents.
std::vector<QVariantList> DocumentService::lineGridRows(qint64 no1, const QStringList& fields)
{
    const QString select = QStringLiteral("SELECT rowid, %1 FROM %2").arg(fields.join(u','), kind_.lineTable);
    if (no1 == 0) return main_.rows(select + QStringLiteral(" ORDER BY rowid"));
    return main_.rows(select + QStringLiteral(" WHERE no1 = ? ORDER BY rowid"), {QString::number(no1)});
}

// Builds the list in key order, in one of two forms. A box of names gets each non-blank name once,
// which comboPartyId later turns back into a key; any other box gets "id|name", from which the id
// is cut directly.
QStringList DocumentService::partyItems(int r)
{
    const Party& p = role(r);
    if (!p.present()) return {};
    QStringList items;
    for (const auto& row : main_.rows(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(p.key, p.name, p.table))) {
        const QString name = text(row.at(1)).trimmed();
        if (p.comboHoldsNames) {
            if (!name.isEmpty() && !items.contains(name)) items << name;
        } else {
            items << text(row.at(0)).trimmed() + u'|' + name;
        }
    }
    return items;
}

QString DocumentService::partyName(const QString& id, int r)
{
    // The key is a number; a blank id matches no party.
    const Party& p = role(r);
    // A text that is not a whole number ends here with an empty name, without a query.
    bool ok = false;
    const qint64 key = id.trimmed().toLongLong(&ok);
    if (!ok) return {};
    return text(main_.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(p.name, p.table, p.key), {key}))
        .trimmed();
}

// A head that holds names is shown as stored, so the name appears even if the party has since left
// its table. A head that holds ids is looked up and shows nothing when the party is gone. Any r
// other than 0 reads party1.
QString DocumentService::shownParty(const Head& h, int r)
{
    const QString held = (r == 0 ? h.party : h.party1).trimmed();
    return role(r).headHoldsName ? held : partyName(held, r);
}

QString DocumentService::comboPartyId(const QString& comboText, int r)
{
    const Party& p = role(r);
    const QString t = comboText.trimmed();
    if (!p.present() || t.isEmpty()) return {};
    // A text with a bar is read as "id|name" even where the box lists names, so both forms are
    // understood. Only a bare text in a box of names goes on to the look-up by name.
    if (t.contains(u'|') || !p.comboHoldsNames) return keyBeforeBar(t);
    // Names are matched exactly; of two parties with one name the first is taken.
    return text(main_.value(QStringLiteral("SELECT %1 FROM %2 WHERE trim(%3) = ? ORDER BY %1 LIMIT 1")
                                .arg(p.key, p.table, p.name),
                            {t}))
        .trimmed();
}

// ---------------------------------------------------------------------------
// Heads

qint64 DocumentService::insertHead(const Head& h)
{
    db::Transaction tx(main_);
    // no1 is left out of the columns because the database assigns it. The values below follow the
    // same order, and each party role adds to both lists together.
    QStringList cols{kind_.dateColumn, QStringLiteral("name"), QStringLiteral("flag"), QStringLiteral("w_moneny"),
                     QStringLiteral("f_moneny"), QStringLiteral("memo")};
    QVariantList values{orNull(h.date), orNull(h.name), orNull(h.flag), orNull(h.w_moneny), orNull(h.f_moneny),
                        orNull(h.memo)};
    if (kind_.party.present()) cols << kind_.party.headColumn, values << orNull(h.party);
    if (kind_.party1.present()) cols << kind_.party1.headColumn, values << orNull(h.party1);
    // One mark per column: six fixed columns and one party make seven, "?," six times and a
    // closing "?".
    const QString marks = QStringLiteral("?,").repeated(cols.size() - 1) + QStringLiteral("?");
    auto q = main_.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kind_.headTable, cols.join(u','), marks),
                       values);
    const qint64 no1 = q.lastInsertId.toLongLong();
    // The number is formed from the no1 the row was given, in the same
    // transaction, unless the caller brings its own (a reversal number).
    const QString number = h.table1.isEmpty() ? documentNumber(kind_.prefix, no1) : h.table1;
    main_.run(QStringLiteral("UPDATE %1 SET table1 = ? WHERE no1 = ?").arg(kind_.headTable), {number, no1});
    tx.commit();
    return no1;
}

// Only the date is filled in. The rest is stored as Null, so the new document is unposted, has no
// party and gets its number from its no1.
qint64 DocumentService::vNewDocument(const QDate& date)
{
    Head h;
    h.date = isoDate(date);
    return insertHead(h);
}

// Returns false when the text names no party and nothing was written; a document that may not be
// edited is refused through require instead. With "7|North" the key is 7 and the name North.
bool DocumentService::setParty(qint64 no1, const QString& comboText, int r)
{
    // Only an item of the list ("id|name") holds an id; a shown name does
    // not, unless the box holds names, where it is looked up.
    const Party& p = role(r);
    const QString t = comboText.trimmed();
    if (!p.present() || t.isEmpty()) return false;
    QString name, key;
    if (t.contains(u'|')) {
        key = keyBeforeBar(t, &name);
        name = name.trimmed();
    } else {
        if (!p.comboHoldsNames) return false;
        key = comboPartyId(t, r);
        if (key.isEmpty()) return false; // a name no party has writes nothing
        name = t;
    }
    db::Transaction tx(main_);
    require(guardEdit(headStill(no1), kind_.messages));
    const QString no = QString::number(no1);
    // Both updates run inside the callback because movePending must see the old parties before
    // them and the new ones after. The head gets the name or the key as its kind demands, but the
    // lines' party column gets the key in either case.
    movePending(no1, r, key, [&] {
        main_.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE no1 = ?").arg(kind_.headTable, p.headColumn),
                  {p.headHoldsName ? name : key, no1});
        main_.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE no1 = ?").arg(kind_.lineTable, p.lineColumn), {key, no});
        if (!p.lineName.isEmpty())
            main_.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE no1 = ?").arg(kind_.lineTable, p.lineName), {name, no});
    });
    tx.commit();
    return true;
}

// Wraps a change of party so that the pending stock follows it: release under the old parties, run
// the change, hold under the new ones. It opens no transaction, so the caller's must already be
// open; otherwise a failure midway could leave goods released but not held.
void DocumentService::movePending(qint64 no1, int r, const QString& party, const std::function<void()>& change)
{
    // Each line holds its pending quantity under its own party (a
    // re-issued copy keeps other parties' lines), else the head's: it is
    // given back from there before the change and held again after it.
    // Where every line is the party's already, nothing moves.
    QList<StockLeg> moved;
    // Asks whether any line counts under a party other than the new one, taking the head's party
    // for a blank line. With head party 5, new party 7 and lines '' and 7, the blank line counts
    // as 5, so the stock moves. If both lines were 7 it would not, but the change itself still
    // runs.
    const QString no = QString::number(no1);
    const bool otherParty = main_.first(QStringLiteral("SELECT 1 FROM %1 WHERE no1 = ? AND COALESCE(NULLIF(%2, ''), ?) "
                                                       "<> ? LIMIT 1")
                                            .arg(kind_.lineTable, sqlTrim(role(r).lineColumn)),
                                        {no, headParties(no).value(r), party})
                                .has_value();
    // Only legs with a pending sign that follow the changed role are moved. Legs of the other role
    // keep their party and must not be released here.
    for (const StockLeg& leg : kind_.legs)
        if (otherParty && leg.pendingSign && leg.role == r) moved << leg;
    StockBook book(main_, product_);
    // headParties is called anew for the hold below, since the head has changed in between.
    // Keeping the first result would hold blank lines under the old party again.
    if (!moved.isEmpty()) book.release(moved, booked(kind_.lineTable, headParties(no), no));
    change();
    if (!moved.isEmpty()) book.hold(moved, booked(kind_.lineTable, headParties(no), no));
}

void DocumentService::setMemo(qint64 no1, const QString& memo)
{
    db::Transaction tx(main_);
    require(guardEdit(headStill(no1), kind_.messages));
    main_.run(QStringLiteral("UPDATE %1 SET memo = ? WHERE no1 = ?").arg(kind_.headTable), {orNull(memo), no1});
    tx.commit();
}

void DocumentService::setDate(qint64 no1, const QDate& date)
{
    db::Transaction tx(main_);
    require(guardEdit(headStill(no1), kind_.messages));
    main_.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE no1 = ?").arg(kind_.headTable, kind_.dateColumn),
               {isoDate(date), no1});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Lines

const StockLeg* DocumentService::sourceLeg() const
{
    // The first leg with a pending sign decides the stock an entry is tested against, so the order
    // of the legs in the descriptor matters. The result is null for a kind that holds nothing
    // pending.
    for (const StockLeg& leg : kind_.legs)
        if (leg.pendingSign) return &leg;
    return nullptr;
}

// Falls back to role 0 both when there is no source leg and when the leg's role is negative, so
// the result can be used as an index.
int DocumentService::lineFiguresRole() const
{
    const StockLeg* leg = sourceLeg();
    return leg ? std::max(leg->role, 0) : 0;
}

// 0 means either an empty stock or a kind without a source leg. Callers that must tell them apart
// ask sourceLeg() first, as checkArticle and stockLabels do.
double DocumentService::sourceStock(const QString& barcode, const QStringList& parties)
{
    const StockLeg* leg = sourceLeg();
    return leg ? StockBook(main_, product_).quantity(leg->book, barcode, StockBook::legParty(*leg, parties)) : 0;
}

// A kind without hooks gets one shared default object, so callers need no null test.
const DocumentHooks& DocumentService::hooks() const
{
    static const DocumentHooks none;
    return kind_.hooks ? *kind_.hooks : none;
}

// The first test that fails decides the message, so the order is what the user sees: parties,
// barcode, article, price, quantity, range of the money, stock. The stock comes last because it
// needs a quantity that has already been tested. A loadedRowid other than 0 means a stored line is
// being corrected.
Guard DocumentService::checkEntry(const LineEntry& e, qint64 no1, qint64 loadedRowid)
{
    const Messages& m = kind_.messages;
    const auto refuse = [&m](const QString& t) { return Guard::refuse(t, m.refusalIcon(t)); };
    const QString barcode = e.barcode.trimmed();
    if (kind_.party.present() && e.party.trimmed().isEmpty()) return Guard::refuse(m.lineNoParty);
    if (const Guard g = checkParty1(e); !g.pass) return g;
    if (barcode.isEmpty()) return refuse(m.lineNoBarcode);
    const auto h = no1 ? head(no1) : std::nullopt;
    // With no document yet (no1 of 0) the list of parties is empty, and the later tests run
    // without one.
    const QStringList parties = h ? partyIds(*h) : QStringList{};
    if (const Guard g = checkArticle(barcode, parties); !g.pass) return g;
    if (e.price.trimmed().isEmpty()) return Guard::refuse(QStringLiteral("价格不能为空！"));
    if (!parsePrice(e.price, nullptr)) return Guard::refuse(QStringLiteral("价格输入有误！"));
    if (e.quantity.trimmed().isEmpty() || numVal(e.quantity) == 0) return refuse(m.lineNoQuantity);
    if (const Guard g = checkMoneyRange(main_, kind_.lineTable, e, no1, loadedRowid); !g.pass) return g;
    // For a correction the quantity already stored goes along, since the line itself holds that
    // much. A new line passes 0 and false.
    return checkSourceStock(barcode, parties, numVal(e.quantity), loadedQuantity(loadedRowid), loadedRowid != 0);
}

Guard DocumentService::checkArticle(const QString& barcode, const QStringList& parties)
{
    const Messages& m = kind_.messages;
    const auto refuse = [&m](const QString& t) { return Guard::refuse(t, m.refusalIcon(t)); };
    // Goods taken from a stock must be articles, and that stock must hold
    // some; the barcode is looked up again rather than trusting the look-up
    // made when the box was left. (A kind without these texts leaves its
    // stock test to its hooks.)
    const bool testsStock = sourceLeg() && !m.noSourceStock.isEmpty();
    if (testsStock) {
        if (!product_.first(QStringLiteral("SELECT 1 FROM bar WHERE Barcode = ?"), {barcode}))
            return Guard::refuse(m.unknownBarcode, msgbox::Icon::Warning);
        // Refuses only a stock of exactly 0. No quantity is known here; comparing one with the
        // stock is left to checkSourceStock.
        if (kind_.stockTestFirst && sourceStock(barcode, parties) == 0) return refuse(m.noSourceStock);
    }
    return hooks().checkBarcode(main_, product_, barcode);
}

// A missing second party is refused only where the kind has a text for it. Otherwise an empty one
// passes and is not compared. Where the parties must differ, "7|North" in both boxes gives key 7
// twice and is refused.
Guard DocumentService::checkParty1(const LineEntry& e) const
{
    const Messages& m = kind_.messages;
    if (!kind_.party1.present()) return Guard::ok();
    const QString second = keyBeforeBar(e.party1);
    if (!m.lineNoParty1.isEmpty() && second.isEmpty()) return Guard::refuse(m.lineNoParty1);
    // The boxes' texts are compared: one party named in both is the same.
    if (kind_.partiesDiffer && !m.samePartyTwice.isEmpty() && !second.isEmpty() &&
        keyBeforeBar(e.party).trimmed() == second.trimmed())
        return Guard::refuse(m.samePartyTwice);
    return Guard::ok();
}

QStringList DocumentService::headPartyIds(qint64 no1) { return headParties(QString::number(no1)); }

// A missing head gives a list with one empty id, not an empty list, so that role 0 still has a
// place which lineParties can fill from the line.
QStringList DocumentService::headParties(const QString& no1)
{
    const auto h = head(no1.trimmed().toLongLong());
    return h ? partyIds(*h) : QStringList{QString()};
}

// A line's own party wins over the head's, role by role: head {5, 9} and line {"", 3} give {5, 3}.
// The length follows the head's list, so a value for a role that list lacks is ignored.
QStringList DocumentService::lineParties(const QString& no1, const QVariantList& own)
{
    QStringList parties = headParties(no1);
    for (int r = 0; r < parties.size(); ++r)
        if (const QString p = text(own.value(r)).trimmed(); !p.isEmpty()) parties[r] = p;
    return parties;
}

// overwriteLine, deleteLine and headOfLine read this record by position: 0 barcode, 1 quantity, 2
// no1, 3 and 4 the parties.
std::optional<QSqlRecord> DocumentService::storedLineParties(qint64 rowid)
{
    return main_.first(QStringLiteral("SELECT barcode, amount1, no1, %2, %3 FROM %1 WHERE rowid = ?")
                           .arg(kind_.lineTable, columnOrNull(kind_.party.lineColumn), columnOrNull(kind_.party1.lineColumn)),
                       {rowid});
}

// The position in the result is the role: one entry, or two where the kind has a second party. An
// id held by the head is returned without a look-up; a name that no party has gives an empty id.
QStringList DocumentService::partyIds(const Head& h)
{
    // A head that holds names gives its party's id through the master table.
    const auto id = [this](const Party& p, const QString& held) {
        const QString v = held.trimmed();
        if (!p.headHoldsName || v.isEmpty()) return v;
        return text(main_.value(QStringLiteral("SELECT %1 FROM %2 WHERE trim(%3) = ? ORDER BY %1 LIMIT 1")
                                    .arg(p.key, p.table, p.name),
                                {v}))
            .trimmed();
    };
    QStringList ids{id(kind_.party, h.party)};
    if (kind_.party1.present()) ids << id(kind_.party1, h.party1);
    return ids;
}

// Describes a document's lines by table and number instead of copying them, so the rows must still
// be stored when the stock book uses the result. The columns and the head's ids are parallel
// lists: each id stands in for a blank in its column.
BookedLines DocumentService::booked(const QString& table, const QStringList& headIds, const QString& no1) const
{
    // A line the import wrote without its party books on the document's.
    QStringList columns{kind_.party.lineColumn}, heads{headIds.value(0)};
    if (kind_.party1.present()) {
        columns << kind_.party1.lineColumn;
        heads << headIds.value(1);
    }
    return {table, kind_.lineColumns, columns, heads, no1};
}

// A rowid of 0 stands for a new line, which holds nothing yet.
double DocumentService::loadedQuantity(qint64 rowid)
{
    if (!rowid) return 0;
    return numVal(
        text(main_.value(QStringLiteral("SELECT amount1 FROM %1 WHERE rowid = ?").arg(kind_.lineTable), {rowid})));
}

// Returns the question to put to the user before saving, or an empty text when there is none.
// Where the kind has a source leg and a text for it, this method decides alone and the hooks are
// not asked.
QString DocumentService::entryQuestion(const LineEntry& e, qint64 no1, qint64 loadedRowid)
{
    const QString barcode = e.barcode.trimmed();
    const double qty = numVal(e.quantity), oldQty = loadedQuantity(loadedRowid);
    const auto h = no1 ? head(no1) : std::nullopt;
    const QStringList parties = h ? partyIds(*h) : QStringList{};
    if (const StockLeg* leg = sourceLeg(); leg && !kind_.messages.pendingOverStock.isEmpty()) {
        // A corrected line moves the pending quantity by the difference only.
        const QString party = StockBook::legParty(*leg, parties);
        StockBook book(main_, product_);
        // Correcting a line from 5 to 8 asks about 3 more, not 8. A new line has an old quantity
        // of 0 and asks about all of it.
        if (book.pendingWouldExceed(leg->book, barcode, party, qty - oldQty, book.quantity(leg->book, barcode, party)))
            return kind_.messages.pendingOverStock;
        return {};
    }
    return hooks().pendingQuestion(main_, parties.value(0), barcode, qty, oldQty);
}

QPair<QString, QString> DocumentService::stockLabels(qint64 no1, const QString& barcode)
{
    const auto h = no1 ? head(no1) : std::nullopt;
    const QStringList parties = h ? partyIds(*h) : QStringList{};
    const QString party = parties.value(0);
    const QString b = barcode.trimmed();
    const Messages& m = kind_.messages;
    if (!sourceLeg() || m.sourceStockLabel.isEmpty()) return hooks().stockLabels(main_, party, b);
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3, and
    // 12.0 as 12.
    const auto shown = [](double v) { return QString::number(v, 'g', 15); };
    const int r = lineFiguresRole();
    return {m.sourceStockLabel + shown(sourceStock(b, parties)),
            m.unpostedLabel + shown(unpostedQuantity(main_, kind_, b, parties.value(r), r))};
}

// An empty result means the barcode is no article, while an article without a price gives "0" or
// "0.00". Callers can thus tell the two apart. The cost price is shown with two decimals, 3.5 as
// "3.50"; the list price stays as stored.
QString DocumentService::proposedPrice(const QString& barcode)
{
    const bool list = kind_.proposedPrice == ProposedPrice::ListPrice;
    const auto r = product_.first(QStringLiteral("SELECT %1 FROM bar WHERE Barcode = ?")
                                      .arg(list ? QStringLiteral("Price") : QStringLiteral("costprice")),
                                  {barcode.trimmed()});
    if (!r) return {}; // not an article
    const QVariant v = r->value(0);
    if (list) {
        // As stored; the discount box starts at 1.
        const QString price = text(v).trimmed();
        return price.isEmpty() ? QStringLiteral("0") : price;
    }
    return QString::number(v.isNull() ? 0.0 : numVal(v.toString()), 'f', 2);
}

double unpostedQuantity(db::Database& main, const DocumentKind& kind, const QString& barcode, const QString& party,
                        int role)
{
    // The party's lines (every party's when the id is empty) less its posted
    // copies (those without a party when the id is empty); 0 without lines.
    // A kind whose pending quantity is every party's reads neither table by party.
    const QString id = kind.pendingOfEveryParty ? QString() : party.trimmed();
    const QString partyColumn = kind.pendingOfEveryParty ? QString() : kind.role(role).lineColumn;
    QString lineSql = QStringLiteral("SELECT amount1 FROM %1 WHERE barcode = ?").arg(kind.lineTable);
    QVariantList args{barcode};
    if (!id.isEmpty() && !partyColumn.isEmpty()) {
        lineSql += QStringLiteral(" AND %1 = ?").arg(partyColumn);
        args << id;
    }
    const auto lines = main.rows(lineSql, args);
    // Without entered lines the answer is 0 even if posted copies exist, so these alone do not
    // make it negative.
    if (lines.empty()) return 0;
    double entered = 0;
    for (const auto& r : lines) entered += numVal(text(r.at(0)));
    double posted = 0;
    if (!kind.postedLineTable.isEmpty()) {
        // A kind without a party counts every posted copy of the barcode.
        QString postedSql = QStringLiteral("SELECT amount1 FROM %1 WHERE barcode = ?").arg(kind.postedLineTable);
        QVariantList postedArgs{barcode};
        if (!partyColumn.isEmpty()) {
            postedSql += QStringLiteral(" AND COALESCE(%1, '') = ?").arg(partyColumn);
            postedArgs << id;
        }
        for (const auto& r : main.rows(postedSql, postedArgs)) posted += numVal(text(r.at(0)));
    }
    // Lines of 10 and 5 with 12 posted leave 3. A kind without a posted table returns everything
    // entered.
    return entered - posted;
}

// Each of the two pairs shares one private method. The confirm forms also test article and stock
// again inside the transaction, because either may have changed since checkEntry ran.
qint64 DocumentService::writeLine(qint64 no1, const LineEntry& e) { return writeLine(no1, e, false); }
qint64 DocumentService::confirmLine(qint64 no1, const LineEntry& e) { return writeLine(no1, e, true); }
void DocumentService::overwriteLine(qint64 rowid, const LineEntry& e) { overwriteLine(rowid, e, false); }
void DocumentService::confirmCorrection(qint64 rowid, const LineEntry& e) { overwriteLine(rowid, e, true); }

// Stores a new line and returns its rowid. The entry's party text is not read here: the line goes
// under the parties of the head, so setParty has to come first.
qint64 DocumentService::writeLine(qint64 no1, const LineEntry& e, bool retestStock)
{
    double price = 0;
    // The result is not looked at, because checkEntry has to have accepted the price already. An
    // unreadable text would leave 0.
    parsePrice(e.price, &price);
    db::Transaction tx(main_);
    const auto h = headStill(no1);
    require(guardTakesLines(h));
    if (retestStock) {
        // Another program may have taken the article off the price list meanwhile.
        requireStock(checkArticle(e.barcode.trimmed(), partyIds(*h)));
        requireStock(checkSourceStock(e.barcode.trimmed(), partyIds(*h), numVal(e.quantity), 0, false));
    }
    LinePiece piece{e.barcode, numVal(e.quantity), price};
    if (kind_.lineMemo) piece.memo = e.memo;
    const qint64 rowid = LineWriter(main_, product_, kind_).write(no1, h ? partyIds(*h) : QStringList{QString()}, piece);
    tx.commit();
    return rowid;
}

// Rewrites price and quantity of a stored line, but not its barcode: the shown one serves only to
// recognise the row, and all stock work uses the stored one.
void DocumentService::overwriteLine(qint64 rowid, const LineEntry& e, bool retestStock)
{
    double price = 0;
    parsePrice(e.price, &price);
    const double qty = numVal(e.quantity);
    db::Transaction tx(main_);
    const auto old = storedLineParties(rowid);
    // Must come before the first use of *old, since headOfLine refuses when the line is gone.
    const auto h = headOfLine(old);
    requireBarcode(*old, e.barcode);
    require(guardEdit(h, kind_.messages));
    if (retestStock) {
        requireStock(checkArticle(text(old->value(0)).trimmed(), partyIds(*h)));
        requireStock(checkSourceStock(text(old->value(0)).trimmed(), partyIds(*h), qty, numVal(text(old->value(1))), true));
    }
    {
        // Release and hold use the same parties and legs, so a change from 5 to 8 leaves 3 more
        // held. The old quantity comes from the record read in this transaction, not from what the
        // window showed.
        const QStringList parties = lineParties(text(old->value(2)), {old->value(3), old->value(4)});
        StockBook book(main_, product_);
        book.release(kind_.legs, text(old->value(0)), parties, numVal(text(old->value(1))));
        book.hold(kind_.legs, text(old->value(0)), parties, qty);
    }
    // A correction rewrites the charged price; a sales line keeps its list price.
    main_.run(QStringLiteral("UPDATE %1 SET %2 = ?, amount1 = ?, summoneny = ? WHERE rowid = ?")
                  .arg(kind_.lineTable, chargedPriceColumn()),
              {price, qty, price * qty, rowid});
    // Only kinds with a memo column may run this; for others the SQL would name a column they do
    // not have.
    if (kind_.lineMemo)
        main_.run(QStringLiteral("UPDATE %1 SET memo = ? WHERE rowid = ?").arg(kind_.lineTable), {e.memo.trimmed(), rowid});
    // Must follow the price update, as it computes from the columns of the row. A list price of
    // 12.5 charged at 10 gives 0.8; 7.5 charged at 5 gives 0.67 where the kind rounds to cents,
    // else 0.666...
    if (kind_.price == PriceModel::ListAndCharged)
        // The rate follows the prices the line now holds; a list price of 0 gives 0.
        main_.run(QStringLiteral("UPDATE %1 SET discount = CASE WHEN ifnull(price, 0) = 0 THEN 0 "
                                 "ELSE %2 END WHERE rowid = ?")
                      .arg(kind_.lineTable, kind_.discountToCents ? sqlRoundHalfAway(QStringLiteral("x_price / price"), 2)
                                                                  : QStringLiteral("x_price / price")),
                  {rowid});
    else if (kind_.lineDiscount() && !(kind_.price == PriceModel::KeptWithRate && e.discount.trimmed().isEmpty()))
        // A kind that keeps its price keeps its rate too when the box is left empty.
        main_.run(QStringLiteral("UPDATE %1 SET discount = ? WHERE rowid = ?").arg(kind_.lineTable),
                   {numVal(e.discount), rowid});
    tx.commit();
}

void DocumentService::deleteLine(qint64 rowid, const QString& shownBarcode)
{
    db::Transaction tx(main_);
    const auto old = storedLineParties(rowid);
    if (old) requireBarcode(*old, shownBarcode);
    // A line whose head is gone (never made) is deleted as before.
    if (const auto h = headOfLine(old)) {
        // The head is tested only when there is one. headOfLine has already refused a line that is
        // gone, so the uses of *old below are reached only with a record.
        require(guardDeleteLine(h, 1));
        if (const QString r = unplacedLinesRefusal(*h, QStringLiteral("rowid = ?"), {rowid}); !r.isEmpty())
            require(Guard::refuse(r));
    }
    StockBook(main_, product_).release(kind_.legs, text(old->value(0)),
                                           lineParties(text(old->value(2)), {old->value(3), old->value(4)}),
                                           numVal(text(old->value(1))));
    main_.run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(kind_.lineTable), {rowid});
    tx.commit();
}

// Only tests and changes nothing. The methods that write test again in their own transaction,
// because the document can change in between.
void DocumentService::requireEditable(qint64 no1) { require(guardTakesLines(headStill(no1))); }

Guard DocumentService::guardTakesLines(const std::optional<Head>& h)
{
    // Has to come first: the party test below dereferences the head.
    if (const Guard g = guardEdit(h, kind_.messages); !g.pass) return g;
    // Held under a party the base no longer knows (deleted or renamed since
    // the head named it), a line's goods would wait on no party's rows.
    if (const QString refusal = missingPartyRefusal(*h); !refusal.isEmpty()) return Guard::refuse(refusal);
    return Guard::ok();
}

// Two absences are kept apart: a missing line is refused, while a line without a head returns
// nullopt and leaves the decision to the caller.
std::optional<Head> DocumentService::headOfLine(const std::optional<QSqlRecord>& line)
{
    // Another program deleted the line (or its document) since the grid showed it.
    if (!line) require(Guard::refuse(shell::kChangedElsewhere, msgbox::Icon::Warning));
    return head(text(line->value(2)).toLongLong());
}

// SQLite can give the rowid of a deleted row to a new one, so the rowid alone does not prove that
// this is the line the user saw. The barcode is compared without regard to case, and an empty one
// skips the test.
void DocumentService::requireBarcode(const QSqlRecord& line, const QString& shownBarcode)
{
    const QString shown = shownBarcode.trimmed();
    if (!shown.isEmpty() && text(line.value(0)).trimmed().compare(shown, Qt::CaseInsensitive) != 0)
        require(Guard::refuse(shell::kChangedElsewhere, msgbox::Icon::Warning));
}

// The guards ask only whether a document has lines: one look-up, not a count of them all.
bool DocumentService::hasLines(qint64 no1)
{
    return main_.value(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE no1 = ?)").arg(kind_.lineTable),
                       {QString::number(no1)})
        .toBool();
}

// A no1 of 0 means no document yet and returns nullopt without a refusal; any other number must
// still have its head. With shown given, the head the user was looking at is tested too.
std::optional<Head> DocumentService::headStill(qint64 no1, const Head* shown)
{
    auto h = head(no1);
    if (no1 != 0 && !h) require(Guard::refuse(shell::kChangedElsewhere, msgbox::Icon::Warning));
    if (shown) require(guardShown(*shown));
    return h;
}

// Deleting by number checks only that the document still exists and may go. Deleting by head also
// passes the head as it was shown, so guardShown can refuse.
void DocumentService::deleteDocument(qint64 no1) { deleteDocument(no1, nullptr); }
void DocumentService::deleteDocument(const Head& shown) { deleteDocument(shown.no1, &shown); }

void DocumentService::deleteDocument(qint64 no1, const Head* shown)
{
    db::Transaction tx(main_);
    const auto h = headStill(no1, shown);
    require(guardDelete(h, kind_.messages));
    const QString no = QString::number(no1);
    if (const QString r = unplacedLinesRefusal(*h, QStringLiteral("no1 = ?"), {no}); !r.isEmpty()) require(Guard::refuse(r));
    // Each line gives back what it holds, under its own parties.
    StockBook(main_, product_).release(kind_.legs, booked(kind_.lineTable, headParties(no), no));
    // The deletes come after the release because that finds the lines by table and number, and the
    // party of a blank line through the head. With either gone first, the goods would stay held.
    main_.run(QStringLiteral("DELETE FROM %1 WHERE no1 = ?").arg(kind_.lineTable), {QString::number(no1)});
    main_.run(QStringLiteral("DELETE FROM %1 WHERE no1 = ?").arg(kind_.headTable), {no1});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Printing

void DocumentService::fillPrintTables(qint64 no1, const Totals& totals, const PrintValues& values)
{
    const auto h = head(no1);
    // The contacts are read in the transaction that prints the lines beside them.
    db::Transaction tx(main_);
    // A party's contact column, found by the id the head's party resolves to.
    const QStringList ids = h ? partyIds(*h) : QStringList{};
    // The member pointer picks telephone, fax or address, so one query serves all three for both
    // roles. A missing role or an id that is not a number prints as blank.
    const auto contact = [&](int r, QString Party::*column) {
        const Party& p = role(r);
        bool ok = false;
        const qint64 key = ids.value(r).toLongLong(&ok);
        if (!p.present() || !ok) return QString();
        return text(main_.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(p.*column, p.table, p.key), {key}))
            .trimmed();
    };
    report::HeadSlots slotTexts;
    // The descriptor lists which print column takes which value. A slot is appended even when its
    // text is empty, so a document without a head still fills each listed column, with blanks
    // where the value comes from the head.
    for (const auto& [column, source] : kind_.printHeader) {
        QString v;
        switch (source) {
        case PrintSource::DocumentNumber: v = h ? h->table1.trimmed() : QString(); break;
        case PrintSource::CompanyName: v = values.companyName; break;
        case PrintSource::CompanyTel: v = values.companyTel; break;
        case PrintSource::CompanyFax: v = values.companyFax; break;
        case PrintSource::CompanyAddress: v = values.companyAddress; break;
        case PrintSource::PartyName: v = h ? shownParty(*h, 0) : QString(); break;
        case PrintSource::HeadDate: v = h ? h->date : QString(); break;
        // The totals are the caller's and are not recomputed here, so they must belong to the same
        // no1 as the lines fed below.
        case PrintSource::QuantityTotal: v = totals.quantityText; break;
        case PrintSource::MoneyTotal: v = totals.moneyText; break;
        case PrintSource::Party1Name: v = h ? shownParty(*h, 1) : QString(); break;
        case PrintSource::PartyTel: v = contact(0, &Party::tel); break;
        case PrintSource::PartyFax: v = contact(0, &Party::fax); break;
        case PrintSource::PartyAddress: v = contact(0, &Party::address); break;
        case PrintSource::Party1Tel: v = contact(1, &Party::tel); break;
        case PrintSource::Party1Fax: v = contact(1, &Party::fax); break;
        case PrintSource::Party1Address: v = contact(1, &Party::address); break;
        }
        slotTexts.append({column, v});
    }
    // The lines are given as a table name with its condition and the bound number. The call stands
    // before the commit, so that header texts and lines are written in one transaction.
    report::feedPrint(main_, {kind_.lineTable + QStringLiteral(" WHERE no1 = ?"), {QString::number(no1)}, {}}, slotTexts);
    tx.commit();
}

} // namespace documents
