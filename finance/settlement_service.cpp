#include "finance/settlement_service.h"

#include "platform/db/database.h"
#include "shell/formats.h"

namespace finance {

namespace {

const QString kSettled = QStringLiteral("是");

} // namespace

bool isSettledFlag(const QVariant& flag)
{
    return flag.toString().trimmed() == kSettled;
}

QString baseNumber(const QString& table1)
{
    const qsizetype cut = table1.indexOf(u'_');
    return cut < 0 ? table1 : table1.left(cut);
}

SettlementService::SettlementService(db::Database& main, const SettlementMember& member)
    : db_(main), member_(member)
{
    const QString cond = groupCondition();
    const QString perHead = QStringLiteral("(SELECT %1 FROM %2 x WHERE x.no1 = CAST(h.no1 AS TEXT))");
    const QString heads = QStringLiteral("SELECT h.no1, %1%2 FROM %3 h WHERE %4 ORDER BY h.table1")
                              .arg(perHead.arg(centsSumSql(QStringLiteral("summoneny")), member_.kind->lineTable));
    dueSql_ = heads.arg(QString(), headTable(), cond);
    totalsSql_ = heads.arg(QStringLiteral(", ") + perHead.arg(centsSumSql(QStringLiteral("y_moneny")), member_.paymentTable),
                           headTable(), cond);
    // One statement marks every head of the group, whole or not at all.
    settleSql_ = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4")
                     .arg(headTable(), member_.settledColumn, member_.markColumn, cond);
    paymentColumns_ = QStringList{QStringLiteral("\"table\""), QStringLiteral("y_moneny"), QStringLiteral("moneny"),
                                  QStringLiteral("date"),        QStringLiteral("type"),     QStringLiteral("TableName"),
                                  QStringLiteral("memo")};
}

QString SettlementService::headTable() const
{
    return member_.kind->headTable;
}

QString SettlementService::postedCondition() const
{
    return QStringLiteral("(flag = '是' OR flag = '冲')");
}

QStringList SettlementService::documentColumns() const
{
    return {member_.settledColumn, QStringLiteral("table1"), member_.kind->dateColumn, member_.markColumn};
}

QStringList SettlementService::hiddenColumns() const
{
    QStringList hidden{QStringLiteral("no1")};
    if (member_.hasParty()) hidden << member_.kind->party.headColumn;
    return hidden;
}

Source SettlementService::documentList(ListOption option) const
{
    QString where;
    switch (option) {
    case ListOption::All: where = postedCondition(); break;
    case ListOption::Unsettled:
        where = postedCondition() + QStringLiteral(" AND (%1 IS NULL OR %1 = '')").arg(member_.settledColumn);
        break;
    case ListOption::Settled: where = QStringLiteral("%1 = '是'").arg(member_.settledColumn); break;
    }
    return {documentColumns(), headTable() + QStringLiteral(" WHERE ") + where, {}, QStringLiteral("table1")};
}

// The range test on table1 lets the number index narrow the scan; the
// exact, case-sensitive test then keeps GSJH000120 and gsjh00012 out.
QString SettlementService::groupCondition() const
{
    return postedCondition()
           + QStringLiteral(" AND table1 >= ? AND table1 < ? AND (table1 = ? COLLATE BINARY"
                            " OR substr(table1, 1, ?) = ? COLLATE BINARY)");
}

void SettlementService::addGroupArgs(const QString& base, QVariantList& args)
{
    args << base << base + u'`' << base << int(base.size()) + 1 << base + u'_';
}

QStringList SettlementService::group(const QString& table1)
{
    return totals(table1).no1s;
}

// The group's heads, each with the cents of its lines and of its payments,
// in one statement: settling reads them in the transaction that marks the
// group. The heads' cents are added here in 64 bits.
GroupTotals SettlementService::totals(const QString& table1)
{
    return readGroup(totals_, totalsSql_, table1, true);
}

// The heads of the group in number order with the cents of their lines
// and, `withPaid`, of their payments (the third column of `sql`). The values (those of
// addGroupArgs) are bound as they are stored and the rows stepped: around
// a statement of a few microseconds, values and rows of QVariants cost as
// much again.
GroupTotals SettlementService::readGroup(std::optional<db::Statement>& kept, const QString& sql, const QString& table1,
                                         bool withPaid)
{
    if (!kept) kept.emplace(db_, sql);
    db::Statement& s = *kept;
    const QString base = baseNumber(table1);
    QByteArray key = base.toUtf8();
    const auto bindKey = [&](int i) { s.bind(i, std::string_view(key.constData(), size_t(key.size()))); };
    for (int i : {1, 3}) base.isNull() ? s.bindNull(i) : bindKey(i); // a head without a number has no group
    s.bind(4, int(base.size()) + 1);
    key.append('`');
    bindKey(2);
    key.back() = '_';
    bindKey(5);
    GroupTotals t;
    while (s.step()) {
        t.no1s << s.string(0);
        t.due += s.integer(1);
        if (withPaid) t.paid += s.integer(2);
    }
    return t;
}

QString SettlementService::paymentsSql(qsizetype heads) const
{
    QString values = QStringLiteral("?");
    for (qsizetype i = 1; i < heads; ++i) values += QLatin1String(",?");
    return QStringLiteral("SELECT %1,rowid,%2 FROM %3 WHERE no1 IN (%4) ORDER BY rowid")
        .arg(paymentColumns_.join(u','), centsSql(QStringLiteral("y_moneny")), member_.paymentTable, values);
}

// The rows leave out their last column, the payment's cents, which are
// added to `paid` as totals() adds them.
std::vector<QVariantList> SettlementService::payments(const QStringList& no1s, Cents& paid)
{
    if (no1s.isEmpty()) return {};
    if (no1s.size() > 1) {
        std::vector<QVariantList> rows = db_.rows(paymentsSql(no1s.size()), QVariantList(no1s.begin(), no1s.end()));
        for (QVariantList& r : rows) paid += r.takeLast().toLongLong();
        return rows;
    }
    if (!paymentsOfOne_) paymentsOfOne_.emplace(db_, paymentsSql(1));
    db::Statement& s = *paymentsOfOne_;
    const int shown = int(paymentColumns_.size()) + 1; // and rowid
    s.bind(1, no1s.front());
    std::vector<QVariantList> rows;
    while (s.step()) {
        rows.push_back(s.row(shown));
        paid += s.integer(shown);
    }
    return rows;
}

// The payments' cents come with their rows, so the group's statement reads
// only its heads and lines: a choice reads each payment once.
Choice SettlementService::choose(const QString& table1)
{
    db::Transaction snapshot(db_, db::Transaction::Lock::Read);
    Choice c;
    c.totals = readGroup(due_, dueSql_, table1, false);
    c.payments = payments(c.totals.no1s, c.totals.paid);
    snapshot.commit();
    return c;
}

// The head keeps the party's key as text; the key is a number, so " 7" and
// "7" find the same party, and a blank or non-numeric id finds none.
QString SettlementService::partyName(const QString& partyId)
{
    bool numeric = false;
    const qlonglong key = partyId.trimmed().toLongLong(&numeric);
    if (!member_.hasParty() || !numeric) return {};
    const auto& p = member_.kind->party;
    return db_.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(p.name, p.table, p.key), {key}).toString();
}

AmountCheck SettlementService::checkAmounts(const QString& due, const QString& paid)
{
    const double paidValue = numVal(paid);
    if (paidValue == 0) return AmountCheck::Zero;
    return numVal(due) < paidValue ? AmountCheck::OverDue : AmountCheck::Ok;
}

bool SettlementService::addComplete(const NewPayment& p)
{
    return !p.table.trimmed().isEmpty() && !p.entry.type.trimmed().isEmpty() && !p.entry.date.isEmpty();
}

bool SettlementService::changeComplete(const PaymentEntry& e)
{
    return !e.type.isEmpty() && !e.date.isEmpty();
}

namespace {

Cents amountOf(const QString& text)
{
    const auto cents = parseCents(text);
    if (!cents) throw db::DbError(QStringLiteral("not an amount: ") + text, db::Cause::Entry);
    return *cents;
}

} // namespace

void SettlementService::refuseSettled(const QString& table, const QString& refusal)
{
    if (documentSettled(table).value_or(false)) throw ChangedMeanwhile(refusal);
}

qint64 SettlementService::addPayment(const NewPayment& p)
{
    const Cents due = amountOf(p.due);
    const Cents paid = amountOf(p.entry.paid);
    const QVariant party = member_.hasParty() ? QVariant(p.partyId) : QVariant();
    db::Transaction tx(db_);
    const auto settled = documentSettled(p.table);
    if (!settled) throw ChangedMeanwhile(QStringLiteral("您没有记录可增加"));
    if (*settled) throw ChangedMeanwhile(QStringLiteral("你不能增加已经记帐的数据！"));
    // Two clerks proposed the same open amount: the second pays against what is open now.
    if (const Cents open = totals(p.table).open(); open != due) throw OpenChanged(open);
    const auto w = db_.run(QStringLiteral("INSERT INTO %1 (no1, Name, \"table\", moneny, memo, type, date, y_moneny)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(member_.paymentTable),
                           {p.headNo1, party, p.table, centsToAmount(due), p.entry.memo.trimmed(), p.entry.type,
                            p.entry.date, centsToAmount(paid)});
    tx.commit();
    return w.lastInsertId.toLongLong();
}

void SettlementService::refuseChangedPayment(qint64 rowid, const PaymentRow& read, const QString& refusal,
                                             const QString& settledRefusal)
{
    const auto row = payment(rowid);
    if (!row) throw ChangedMeanwhile(refusal);
    refuseSettled(row->table, settledRefusal);
    if (!(*row == read)) throw ChangedMeanwhile(refusal);
}

void SettlementService::changePayment(qint64 rowid, const PaymentRow& read, const PaymentEntry& e)
{
    const Cents paid = amountOf(e.paid);
    db::Transaction tx(db_);
    refuseChangedPayment(rowid, read, member_.editFailure, QStringLiteral("你不能修改已经记帐的数据！"));
    db_.run(QStringLiteral("UPDATE %1 SET memo = ?, type = ?, date = ?, y_moneny = ? WHERE rowid = ?")
                .arg(member_.paymentTable),
            {e.memo.trimmed(), e.type, e.date, centsToAmount(paid), rowid});
    tx.commit();
}

void SettlementService::deletePayment(qint64 rowid, const PaymentRow& read)
{
    db::Transaction tx(db_);
    refuseChangedPayment(rowid, read, kNoPaymentToDelete, QStringLiteral("你不能删除已经记帐的数据！"));
    db_.run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(member_.paymentTable), {rowid});
    tx.commit();
}

std::optional<PaymentRow> SettlementService::payment(qint64 rowid)
{
    const auto r = db_.first(QStringLiteral("SELECT \"table\", moneny, y_moneny, type, date, memo FROM %1 WHERE rowid = ?")
                                 .arg(member_.paymentTable),
                             {rowid});
    if (!r) return std::nullopt;
    return PaymentRow{r->value(0).toString(), storedCents(r->value(1)), storedCents(r->value(2)),
                      r->value(3),            r->value(4),              r->value(5)};
}

std::optional<bool> SettlementService::documentSettled(const QString& table)
{
    // The NOCASE test finds the heads through the number index; the exact one keeps gsjh00001 out.
    const QString number = table.trimmed();
    const auto head = db_.first(QStringLiteral("SELECT %1 FROM %2 WHERE table1 = ? AND table1 = ? COLLATE BINARY")
                                    .arg(member_.settledColumn, headTable()),
                                {number, number});
    if (!head) return std::nullopt;
    return isSettledFlag(head->value(0));
}

QString SettlementService::settle(const QString& table1, const std::optional<GroupTotals>& shown)
{
    db::Transaction tx(db_);
    refuseSettled(table1, QStringLiteral("此单据号已经记帐过"));
    // The mark follows the payments as they are now, another program's among
    // them; the clerk agreed to the totals he was shown.
    const GroupTotals stored = totals(table1);
    if (shown && (shown->paid != stored.paid || shown->due != stored.due)) throw TotalsChanged(stored);
    const QString mark = stored.equal() ? QStringLiteral("T") : QStringLiteral("F");
    QVariantList args{kSettled, mark};
    addGroupArgs(baseNumber(table1), args);
    db_.run(settleSql_, args);
    tx.commit();
    return mark;
}

QStringList SettlementService::numberChoices()
{
    QStringList out;
    for (const auto& row : db_.rows(QStringLiteral("SELECT DISTINCT trim(table1) FROM %1 WHERE %2 AND trim(table1) <> ''"
                                                   " ORDER BY no1")
                                        .arg(headTable(), postedCondition())))
        if (!out.contains(row.at(0).toString())) out << row.at(0).toString();
    return out;
}

QStringList SettlementService::partyChoices()
{
    if (!member_.hasParty()) return {};
    const auto& p = member_.kind->party;
    QStringList out;
    for (const auto& row : db_.rows(QStringLiteral("SELECT trim(%1) FROM %2 WHERE trim(%1) <> '' ORDER BY %3")
                                        .arg(p.name, p.table, p.key)))
        if (!out.contains(row.at(0).toString())) out << row.at(0).toString();
    return out;
}

// Number and date match as typed (trimmed); a party name equal to one
// party's name means that party, else every party whose name contains it.
Source SettlementService::query(const QueryCriteria& c)
{
    QStringList terms{postedCondition()};
    QVariantList args;
    if (const QString n = c.number.trimmed(); !n.isEmpty()) {
        terms << QStringLiteral("table1 = ?");
        args << n;
    }
    if (const QString d = c.date.trimmed(); !d.isEmpty()) {
        terms << member_.kind->dateColumn + QStringLiteral(" = ?");
        args << d;
    }
    const QString name = c.party.trimmed();
    if (member_.hasParty() && !name.isEmpty()) {
        const auto& p = member_.kind->party;
        const QString ids = QStringLiteral("SELECT CAST(%1 AS TEXT) FROM %2 WHERE ").arg(p.key, p.table);
        const bool exact = db_.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(p.table, p.name), {name})
                               .toInt() > 0;
        terms << QStringLiteral("%1 IN (%2%3)")
                     .arg(p.headColumn, ids, exact ? p.name + QStringLiteral(" = ?") : QStringLiteral("instr(lower(%1), lower(?)) > 0").arg(p.name));
        args << name;
    }
    return {documentColumns(), headTable() + QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")), args,
            QStringLiteral("table1")};
}

} // namespace finance
