#include "documents/document_service.h"

#include "documents/document_hooks.h"
#include "documents/entry_limits.h"
#include "documents/layouts.h"
#include "documents/segments.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/module1.h"
#include "shell/procedures.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace documents {

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A value the user or a stored row gives as an empty text is stored as Null.
QVariant orNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

} // namespace

bool parsePrice(const QString& input, double* value)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = input.trimmed();
    if (!form.match(t).hasMatch()) return false;
    if (value) *value = t.toDouble();
    return true;
}

DocumentService::DocumentService(db::Database& main, db::Database& product, const DocumentKind& kind)
    : main_(main), product_(product), kind_(kind)
{
}

// ---------------------------------------------------------------------------
// Numbers

QString DocumentService::documentNumber(const QString& prefix, qint64 no1)
{
    return prefix + QStringLiteral("%1").arg(no1, 5, 10, QLatin1Char('0'));
}

QString DocumentService::vGetBaseDocumentNumber(const QString& number)
{
    const QString t = number.trimmed();
    const qsizetype bar = t.indexOf(u'_');
    return bar < 0 ? t : t.left(bar);
}

QString DocumentService::nextReversalNumber(const QString& number)
{
    const QString base = vGetBaseDocumentNumber(number);
    const QString stem = base + u'_';
    // substr keeps "_" and "%" literal, where LIKE would take them as wildcards.
    const auto numbers = main_.rows(QStringLiteral("SELECT table1 FROM %1 WHERE substr(table1, 1, ?) = ?")
                                        .arg(kind_.headTable),
                                    {stem.size(), stem});
    qint64 highest = 0;
    for (const auto& r : numbers) {
        bool ok = false;
        const qint64 n = r.at(0).toString().trimmed().mid(stem.size()).toLongLong(&ok);
        if (ok && n > highest) highest = n;
    }
    return stem + QString::number(highest + 1);
}

// ---------------------------------------------------------------------------
// Reading

Head DocumentService::readHead(const QSqlRecord& r) const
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
    return h;
}

std::vector<Head> DocumentService::heads(HeadFilter filter)
{
    QString where;
    if (filter == HeadFilter::Posted) where = QStringLiteral(" WHERE flag IS NOT NULL");
    if (filter == HeadFilter::Unposted) where = QStringLiteral(" WHERE flag IS NULL");
    auto q = main_.exec(QStringLiteral("SELECT no1, table1, %2, %3, name, flag, w_moneny, f_moneny, memo FROM %1%4 "
                                       "ORDER BY no1")
                            .arg(kind_.headTable, kind_.dateColumn, kind_.party.headColumn, where));
    std::vector<Head> out;
    while (q.next()) out.push_back(readHead(q.record()));
    return out;
}

std::optional<Head> DocumentService::head(qint64 no1)
{
    const auto r = main_.first(
        QStringLiteral("SELECT no1, table1, %2, %3, name, flag, w_moneny, f_moneny, memo FROM %1 WHERE no1 = ?")
            .arg(kind_.headTable, kind_.dateColumn, kind_.party.headColumn),
        {no1});
    if (!r) return std::nullopt;
    return readHead(*r);
}

std::vector<Line> DocumentService::readLines(const QString& table, const QString& where, const QVariantList& args)
{
    auto q = main_.exec(QStringLiteral("SELECT rowid, no1, barcode, idname, price, amount1, summoneny FROM %1%2 "
                                       "ORDER BY rowid")
                            .arg(table, where),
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
        out.push_back(l);
    }
    return out;
}

std::vector<Line> DocumentService::lines(qint64 no1)
{
    return readLines(kind_.lineTable, QStringLiteral(" WHERE no1 = ?"), {QString::number(no1)});
}

namespace {
// Each line's amount counts rounded to cents, as the total label shows it.
Totals sumLines(const std::vector<QVariantList>& rows)
{
    Totals t;
    for (const auto& r : rows) {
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

Totals DocumentService::totalsOfAllLines()
{
    return sumLines(main_.rows(QStringLiteral("SELECT summoneny, amount1 FROM %1").arg(kind_.lineTable)));
}

std::optional<LineEntry> DocumentService::storedLine(qint64 rowid)
{
    const QString discount = kind_.lineDiscount ? QStringLiteral("discount") : QStringLiteral("NULL");
    const auto r = main_.first(
        QStringLiteral("SELECT barcode, price, amount1, %2 FROM %1 WHERE rowid = ?").arg(kind_.lineTable, discount),
        {rowid});
    if (!r) return std::nullopt;
    return LineEntry{QString(), text(r->value(0)), text(r->value(1)), text(r->value(2)), text(r->value(3))};
}

std::vector<QVariantList> DocumentService::lineGridRows(qint64 no1, const QStringList& fields)
{
    const QString select = QStringLiteral("SELECT rowid, %1 FROM %2").arg(fields.join(u','), kind_.lineTable);
    if (no1 == 0) return main_.rows(select + QStringLiteral(" ORDER BY rowid"));
    return main_.rows(select + QStringLiteral(" WHERE no1 = ? ORDER BY rowid"), {QString::number(no1)});
}

QStringList DocumentService::partyItems()
{
    const Party& p = kind_.party;
    QStringList items;
    for (const auto& r : main_.rows(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(p.key, p.name, p.table)))
        items << text(r.at(0)).trimmed() + u'|' + text(r.at(1)).trimmed();
    return items;
}

QString DocumentService::partyName(const QString& id)
{
    // The key is a number; a blank id matches no party.
    const Party& p = kind_.party;
    bool ok = false;
    const qint64 key = id.trimmed().toLongLong(&ok);
    if (!ok) return {};
    return text(main_.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(p.name, p.table, p.key), {key}))
        .trimmed();
}

// ---------------------------------------------------------------------------
// Heads

qint64 DocumentService::insertHead(const Head& h)
{
    db::Transaction tx(main_);
    auto q = main_.run(QStringLiteral("INSERT INTO %1 (%2, %3, name, flag, w_moneny, f_moneny, memo) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)")
                            .arg(kind_.headTable, kind_.dateColumn, kind_.party.headColumn),
                        {orNull(h.date), orNull(h.party), orNull(h.name), orNull(h.flag), orNull(h.w_moneny),
                         orNull(h.f_moneny), orNull(h.memo)});
    const qint64 no1 = q.lastInsertId.toLongLong();
    // The number is formed from the no1 the row was given, in the same
    // transaction, unless the caller brings its own (a reversal number).
    const QString number = h.table1.isEmpty() ? documentNumber(kind_.prefix, no1) : h.table1;
    main_.run(QStringLiteral("UPDATE %1 SET table1 = ? WHERE no1 = ?").arg(kind_.headTable), {number, no1});
    tx.commit();
    return no1;
}

qint64 DocumentService::vNewDocument(const QDate& date)
{
    Head h;
    h.date = isoDate(date);
    return insertHead(h);
}

bool DocumentService::setParty(qint64 no1, const QString& comboText)
{
    // Only an item of the list ("id|name") holds an id; a shown name does not.
    const QString t = comboText.trimmed();
    if (t.isEmpty() || !t.contains(u'|')) return false;
    const QString key = keyBeforeBar(t);
    db::Transaction tx(main_);
    main_.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE no1 = ?").arg(kind_.headTable, kind_.party.headColumn),
               {key, no1});
    main_.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE no1 = ?").arg(kind_.lineTable, kind_.party.lineColumn),
               {key, QString::number(no1)});
    tx.commit();
    return true;
}

void DocumentService::setDate(qint64 no1, const QDate& date)
{
    main_.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE no1 = ?").arg(kind_.headTable, kind_.dateColumn),
               {isoDate(date), no1});
}

// ---------------------------------------------------------------------------
// Lines

Guard DocumentService::checkEntry(const LineEntry& e, qint64 no1, qint64 loadedRowid)
{
    if (e.party.trimmed().isEmpty()) return Guard::refuse(kind_.messages.lineNoParty);
    if (e.barcode.trimmed().isEmpty()) return Guard::refuse(kind_.messages.lineNoBarcode);
    if (const Guard g = kind_.hooks->checkBarcode(main_, product_, e.barcode.trimmed()); !g.pass) return g;
    if (e.price.trimmed().isEmpty()) return Guard::refuse(QStringLiteral("价格不能为空！"));
    if (!parsePrice(e.price, nullptr)) return Guard::refuse(QStringLiteral("价格输入有误！"));
    if (e.quantity.trimmed().isEmpty() || numVal(e.quantity) == 0) return Guard::refuse(kind_.messages.lineNoQuantity);
    if (const Guard g = checkMoneyRange(main_, kind_.lineTable, e, no1, loadedRowid); !g.pass) return g;
    // The member's stock test, for kinds whose lines take goods out.
    const auto h = no1 ? head(no1) : std::nullopt;
    const double oldQty = loadedQuantity(loadedRowid);
    const QString refusal = kind_.hooks->checkLine(main_, h ? h->party.trimmed() : QString(), e.barcode.trimmed(),
                                                   numVal(e.quantity), oldQty);
    if (!refusal.isEmpty()) return Guard::refuse(refusal);
    return Guard::ok();
}

double DocumentService::loadedQuantity(qint64 rowid)
{
    if (!rowid) return 0;
    return numVal(
        text(main_.value(QStringLiteral("SELECT amount1 FROM %1 WHERE rowid = ?").arg(kind_.lineTable), {rowid})));
}

QString DocumentService::entryQuestion(const LineEntry& e, qint64 loadedRowid)
{
    return kind_.hooks->entryQuestion(main_, e.barcode.trimmed(), numVal(e.quantity), loadedQuantity(loadedRowid));
}

QPair<QString, QString> DocumentService::stockLabels(qint64 no1, const QString& barcode)
{
    const auto h = no1 ? head(no1) : std::nullopt;
    return kind_.hooks->stockLabels(main_, h ? h->party.trimmed() : QString(), barcode.trimmed());
}

void DocumentService::writeSegments(qint64 rowid, const QString& barcode)
{
    // The structure is read again for every line: the settings window may
    // have changed it since the window opened.
    vLoadBarcodeStructure(main_);
    const Module1& m = module1();
    QStringList sets{QStringLiteral("m_huohao = ?")};
    QVariantList values{vFindNameFromBarcode(product_, barcode).trimmed()};
    for (const auto& s : segmentColumns()) {
        if (m.*s.start == 0) continue;
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(s.column));
        values << vFindSegmentMemo(main_, barcode, s.table, m.*s.start, m.*s.length).trimmed();
    }
    values << rowid;
    main_.run(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(kind_.lineTable, sets.join(u',')), values);
}

qint64 DocumentService::writeLine(qint64 no1, const LineEntry& e)
{
    const QString barcode = e.barcode.trimmed();
    const QString no = QString::number(no1);
    double price = 0;
    parsePrice(e.price, &price);
    const double qty = numVal(e.quantity);

    db::Transaction tx(main_);
    const auto h = head(no1);
    const QString party = h ? h->party.trimmed() : QString();

    // The line of the same key, else a new one at 0 and 0.
    QString where = QStringLiteral("no1 = ?");
    QVariantList args{no};
    for (const QString& c : kind_.mergeKey) {
        where += QStringLiteral(" AND %1 = ?").arg(c);
        args << (c == QLatin1String("barcode") ? barcode : party);
    }
    qint64 rowid = 0;
    double amount = 0, money = 0;
    if (const auto r = main_.first(QStringLiteral("SELECT rowid, amount1, summoneny FROM %1 WHERE %2 ORDER BY rowid "
                                                  "LIMIT 1")
                                       .arg(kind_.lineTable, where),
                                   args)) {
        rowid = r->value(0).toLongLong();
        amount = numVal(text(r->value(1)));
        money = numVal(text(r->value(2)));
    } else {
        auto q = main_.run(QStringLiteral("INSERT INTO %1 (no1, amount1, summoneny) VALUES (?, 0, 0)")
                                .arg(kind_.lineTable),
                            {no});
        rowid = q.lastInsertId.toLongLong();
    }
    amount += qty;
    money += price * qty;
    const double unit = amount == 0 ? 0 : money / amount;
    main_.run(QStringLiteral("UPDATE %1 SET no1 = ?, %2 = ?, barcode = ?, amount1 = ?, summoneny = ?, price = ? "
                              "WHERE rowid = ?")
                   .arg(kind_.lineTable, kind_.party.lineColumn),
               {no, orNull(party), barcode, amount, money, unit, rowid});
    if (kind_.lineDiscount) {
        // The rate of the (averaged) line price to the list price, to cents;
        // an article listed at 0 gets 0 rather than a division by zero.
        const double list = numVal(kind_.hooks->proposedPrice(product_, barcode));
        main_.run(QStringLiteral("UPDATE %1 SET discount = ? WHERE rowid = ?").arg(kind_.lineTable),
                   {list != 0 ? roundHalfAway(unit / list, 2) : 0.0, rowid});
    }
    kind_.hooks->lineEntered(main_, barcode, qty);
    writeSegments(rowid, barcode);
    tx.commit();
    return rowid;
}

void DocumentService::overwriteLine(qint64 rowid, const LineEntry& e)
{
    double price = 0;
    parsePrice(e.price, &price);
    const double qty = numVal(e.quantity);
    db::Transaction tx(main_);
    const auto old = main_.first(QStringLiteral("SELECT barcode, amount1 FROM %1 WHERE rowid = ?").arg(kind_.lineTable),
                                 {rowid});
    if (old) {
        kind_.hooks->lineRemoved(main_, text(old->value(0)), numVal(text(old->value(1))));
        kind_.hooks->lineEntered(main_, text(old->value(0)), qty);
    }
    main_.run(QStringLiteral("UPDATE %1 SET price = ?, amount1 = ?, summoneny = ? WHERE rowid = ?").arg(kind_.lineTable),
               {price, qty, price * qty, rowid});
    if (kind_.lineDiscount)
        main_.run(QStringLiteral("UPDATE %1 SET discount = ? WHERE rowid = ?").arg(kind_.lineTable),
                   {numVal(e.discount), rowid});
    tx.commit();
}

void DocumentService::deleteLine(qint64 rowid)
{
    db::Transaction tx(main_);
    const auto old = main_.first(QStringLiteral("SELECT barcode, amount1 FROM %1 WHERE rowid = ?").arg(kind_.lineTable),
                                 {rowid});
    if (old) kind_.hooks->lineRemoved(main_, text(old->value(0)), numVal(text(old->value(1))));
    main_.run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(kind_.lineTable), {rowid});
    tx.commit();
}

void DocumentService::deleteDocument(qint64 no1)
{
    db::Transaction tx(main_);
    for (const Line& l : lines(no1)) kind_.hooks->lineRemoved(main_, l.barcode, l.amount1);
    main_.run(QStringLiteral("DELETE FROM %1 WHERE no1 = ?").arg(kind_.lineTable), {QString::number(no1)});
    main_.run(QStringLiteral("DELETE FROM %1 WHERE no1 = ?").arg(kind_.headTable), {no1});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Guards

namespace {
QString flagOf(const std::optional<Head>& h) { return h ? h->flag.trimmed() : QString(); }
} // namespace

Guard DocumentService::guardEdit(const std::optional<Head>& h)
{
    if (!h) return Guard::refuse(QStringLiteral("没有数据，不能修改！"));
    if (flagOf(h) == kPosted) return Guard::refuse(QStringLiteral("已经记帐，不能修改！"));
    if (flagOf(h) == kReversal) return Guard::refuse(QStringLiteral("冲红不能修改！"));
    return Guard::ok();
}

Guard DocumentService::guardDelete(const std::optional<Head>& h)
{
    if (!h) return Guard::silent();
    if (flagOf(h) == kPosted) return Guard::refuse(QStringLiteral("你不能删除已经记帐的单据号"), msgbox::Icon::Information);
    if (flagOf(h) == kReversal) return Guard::refuse(QStringLiteral("冲红不能删除！"));
    return Guard::ok();
}

Guard DocumentService::guardDeleteLine(const std::optional<Head>& h, int lineCount)
{
    if (lineCount == 0) return Guard::refuse(QStringLiteral("没有可以删除的数据行"), msgbox::Icon::Information);
    if (!h) return Guard::silent();
    if (flagOf(h) == kPosted) return Guard::refuse(QStringLiteral("你不能删除已经记帐的数据！"), msgbox::Icon::Information);
    return Guard::ok();
}

Guard DocumentService::guardPost(const std::optional<Head>& h, int lineCount)
{
    if (!h) return Guard::silent();
    if (lineCount == 0) return Guard::refuse(QStringLiteral("空单不能记帐！"));
    if (flagOf(h) == kPosted || flagOf(h) == kReversal)
        return Guard::refuse(QStringLiteral("此单据号已经记帐过"), msgbox::Icon::Information);
    return Guard::ok();
}

Guard DocumentService::guardPostDocument(const std::optional<Head>& h, int lineCount) const
{
    const Guard g = guardPost(h, lineCount);
    if (!g.pass) return g;
    // Kinds that book stock for a party cannot post a document without one.
    if (!kind_.messages.postNoParty.isEmpty() && h->party.trimmed().isEmpty())
        return Guard::refuse(kind_.messages.postNoParty);
    return g;
}

Guard DocumentService::guardReverse(const std::optional<Head>& h, int lineCount, bool right)
{
    if (!right || !h) return Guard::silent();
    if (flagOf(h).isEmpty()) return Guard::refuse(QStringLiteral("未记帐不能冲红！"));
    // Reversing a reversal would book its negative lines back as a purchase.
    if (flagOf(h) == kReversal) return Guard::refuse(QStringLiteral("冲红单不能冲红！"));
    if (lineCount == 0) return Guard::silent();
    return Guard::ok();
}

// ---------------------------------------------------------------------------
// Posting and reversal

void DocumentService::vPostDocument(qint64 no1, const QDate& today)
{
    db::Transaction tx(main_);
    // Flag and bookings stand or fall together; a head posted meanwhile
    // (another user) is not booked twice.
    auto q = main_.run(QStringLiteral("UPDATE %1 SET flag = ? WHERE no1 = ? AND (flag IS NULL OR trim(flag) = '')")
                            .arg(kind_.headTable),
                        {kPosted, no1});
    if (q.rowsAffected != 1) throw db::DbError(QStringLiteral("此单据号已经记帐过"));
    const Head h = *head(no1);
    if (!kind_.messages.postNoParty.isEmpty() && h.party.trimmed().isEmpty())
        throw db::DbError(kind_.messages.postNoParty);
    const QString no = QString::number(no1);
    if (!kind_.postedLineTable.isEmpty())
        main_.run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE no1 = ?").arg(kind_.postedLineTable, kind_.lineTable),
                   {no});
    BookingContext ctx{main_, product_, today, h};
    for (const Line& l : lines(no1)) kind_.hooks->postLine(ctx, l);
    tx.commit();
}

ReversalResult DocumentService::vReverseDocument(qint64 no1, const QDate& today)
{
    db::Transaction tx(main_);
    const Head reversed = *head(no1);
    const QString scratch = kind_.reversalScratch;
    main_.run(QStringLiteral("DELETE FROM %1").arg(scratch));
    main_.run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE no1 = ? ORDER BY rowid").arg(scratch, kind_.lineTable),
               {QString::number(no1)});
    const QString reversalNumber = nextReversalNumber(reversed.table1);

    ReversalResult result;
    for (int pass = 0; pass < 2; ++pass) {
        Head h;
        h.date = reversed.date.trimmed().isEmpty() ? QString() : reversed.date;
        h.party = reversed.party.trimmed().isEmpty() ? QString() : reversed.party;
        h.name = reversed.name.trimmed().isEmpty() ? QString() : reversed.name;
        h.memo = reversed.memo.trimmed().isEmpty() ? QString() : reversed.memo;
        if (pass == 0) {
            h.table1 = reversalNumber;
            h.flag = kReversal;
            h.w_moneny = QString::number(0.0 - numVal(reversed.w_moneny), 'g', 15);
            h.f_moneny = QString::number(0.0 - numVal(reversed.f_moneny), 'g', 15);
        } else {
            // The copy is the document again: its own money, not negated.
            h.w_moneny = reversed.w_moneny;
            h.f_moneny = reversed.f_moneny;
        }
        const qint64 newNo1 = insertHead(h);
        (pass == 0 ? result.reversalNo1 : result.copyNo1) = newNo1;
        h.no1 = newNo1;

        main_.run(QStringLiteral("UPDATE %1 SET no1 = ?, amount1 = -COALESCE(amount1, 0), "
                                  "summoneny = -COALESCE(summoneny, 0)")
                       .arg(scratch),
                   {QString::number(newNo1)});
        const auto rows = readLines(scratch, QString(), {});
        if (rows.empty()) continue;
        BookingContext ctx{main_, product_, today, h};
        for (const Line& r : rows) kind_.hooks->reversalCounters(ctx, pass, r);
        main_.run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY rowid").arg(kind_.lineTable, scratch));
        if (pass == 0) {
            if (!kind_.postedLineTable.isEmpty())
                main_.run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY rowid").arg(kind_.postedLineTable, scratch));
            for (const Line& r : rows) kind_.hooks->reversalStock(ctx, r);
        }
    }
    tx.commit();
    return result;
}

// ---------------------------------------------------------------------------
// Printing

void DocumentService::fillPrintTables(qint64 no1, const Totals& totals, const PrintValues& values)
{
    const auto h = head(no1);
    db::Transaction tx(main_);
    main_.run(QStringLiteral("DELETE FROM report_body"));
    main_.run(QStringLiteral("INSERT INTO report_body (barcode, m_huohao, price, amount1, summoneny) "
                              "SELECT barcode, m_huohao, price, amount1, summoneny FROM %1 WHERE no1 = ? "
                              "ORDER BY barcode ASC")
                   .arg(kind_.lineTable),
               {QString::number(no1)});
    main_.run(QStringLiteral("DELETE FROM report_head"));
    QStringList cols, marks;
    QVariantList args;
    for (const auto& [column, source] : kind_.printHeader) {
        QString v;
        switch (source) {
        case PrintSource::DocumentNumber: v = h ? h->table1.trimmed() : QString(); break;
        case PrintSource::CompanyName: v = values.companyName; break;
        case PrintSource::CompanyTel: v = values.companyTel; break;
        case PrintSource::CompanyFax: v = values.companyFax; break;
        case PrintSource::CompanyAddress: v = values.companyAddress; break;
        case PrintSource::PartyName: v = h ? partyName(h->party) : QString(); break;
        case PrintSource::HeadDate: v = h ? h->date : QString(); break;
        case PrintSource::QuantityTotal: v = totals.quantityText; break;
        case PrintSource::MoneyTotal: v = totals.moneyText; break;
        }
        cols << column;
        marks << QStringLiteral("?");
        args << v;
    }
    main_.run(QStringLiteral("INSERT INTO report_head (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')), args);
    tx.commit();
}

} // namespace documents
