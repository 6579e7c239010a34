/*
 * Turns the typed criteria into one INSERT ... SELECT that refills the window's result table, then
 * sums that table. run() checks the dates, lets fill() build the statement and look up the party,
 * empties and refills inside a transaction, and calls totals() last. Table and column names come
 * from the member and are written into the SQL text; typed values are bound, so conditions and
 * arguments have to be appended in the same order.
 */
#include "finance/statement_service.h"

#include "documents/combined_query.h"
#include "platform/db/database.h"

namespace finance {

namespace {

const QString kSettled = QStringLiteral("是");
// h is the alias fill() gives the head table, so this text works only inside that statement.
const QString kPosted = QStringLiteral("h.flag IN ('是', '冲')");

PartyDetails detailsOf(const QVariantList& row)
{
    // Read by position: parties() has to select name, tele, address in this order.
    return {row.at(0).toString(), row.at(1).toString(), row.at(2).toString()};
}

} // namespace

QString partyPattern(const QString& typed)
{
    QString out = QStringLiteral("%");
    // Escaping goes character by character so the wildcards put in for * and ? are not escaped
    // themselves: "A*1" becomes "%A%1%". Empty text gives "%%", which matches every name that is
    // not NULL.
    for (QChar c : typed)
        out += c == u'*' ? QStringLiteral("%") : c == u'?' ? QStringLiteral("_") : documents::escapeLike(QString(c));
    return out + u'%';
}

QStringList distinctChoices(const QVariantList& values)
{
    QStringList out;
    bool trailingEmpty = false;
    for (const QVariant& v : values) {
        if (v.isNull()) continue;
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) {
            // Only a new value clears this flag, so "a", "", "b" gives "a", "b", while "a", "",
            // "a" gives "a" and an empty entry.
            trailingEmpty = true;
        } else if (!out.contains(t)) {
            out << t;
            trailingEmpty = false;
        }
    }
    if (trailingEmpty) out << QString();
    return out;
}

StatementService::StatementService(db::Database& main, const StatementMember& member) : db_(main), member_(member) {}

void StatementService::clearResult()
{
    db_.run(QStringLiteral("DELETE FROM %1").arg(member_.resultTable()));
}

namespace {

QVariantList firstColumn(const std::vector<QVariantList>& rows)
{
    QVariantList out;
    for (const auto& r : rows) out << r.at(0);
    return out;
}

} // namespace

QStringList StatementService::numberChoices()
{
    const QString order = member_.listsInTableOrder ? QStringLiteral("rowid") : QStringLiteral("\"table\"");
    return distinctChoices(
        firstColumn(db_.rows(QStringLiteral("SELECT \"table\" FROM %1 ORDER BY %2").arg(member_.settlement->paymentTable, order))));
}

QStringList StatementService::partyChoices()
{
    if (!member_.hasParty()) return {};
    const auto& p = member_.settlement->kind->party;
    const QString order = member_.listsInTableOrder ? p.key : p.name;
    return distinctChoices(firstColumn(db_.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(p.name, p.table, order))));
}

// A name equal to a party's name means that party alone; otherwise every
// party whose name contains the text.
QString StatementService::partyCondition(const QString& text, QVariantList& args)
{
    const auto& p = member_.settlement->kind->party;
    // With parties "A" and "AB", the text "A" finds only "A", while "B" finds "AB" by pattern.
    // Either way the returned condition has one placeholder and one value joins args.
    const bool exact =
        db_.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(p.table, p.name), {text}).toInt() > 0;
    args << (exact ? text : partyPattern(text));
    return exact ? p.name + QStringLiteral(" = ?") : p.name + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

std::vector<PartyDetails> StatementService::parties(const QString& condition, const QVariantList& args)
{
    // Two rows are enough to tell a single match from several, hence the limit in the query.
    const auto& p = member_.settlement->kind->party;
    std::vector<PartyDetails> out;
    for (const auto& r : db_.rows(QStringLiteral("SELECT %1, tele, address FROM %2 WHERE %3 ORDER BY %1 LIMIT 2")
                                      .arg(p.name, p.table, condition),
                                  args))
        out.push_back(detailsOf(r));
    return out;
}

StatementFill StatementService::fill(const StatementCriteria& c)
{
    StatementFill f;
    const SettlementMember& s = *member_.settlement;
    QStringList where{QStringLiteral("1 = 1")};
    if (const QString n = c.number.trimmed(); !n.isEmpty()) {
        where << QStringLiteral("p.\"table\" = ?");
        f.args << n;
    }
    if (const QString t = c.party.trimmed(); member_.hasParty() && !t.isEmpty()) {
        QVariantList partyArgs;
        const QString cond = partyCondition(t, partyArgs);
        const auto found = parties(cond, partyArgs);
        // No match or several leave the party boxes empty, but the filter below still applies.
        if (found.size() == 1) f.party = found.front();
        const auto& p = s.kind->party;
        where << QStringLiteral("p.Name IN (SELECT CAST(%1 AS TEXT) FROM %2 WHERE %3)").arg(p.key, p.table, cond);
        // The same condition serves the lookup and the subquery, so its value is bound again here.
        // p.Name holds the party key as text, hence the cast to TEXT.
        f.args << partyArgs;
    }
    // Dates compare as text, which follows the calendar only for zero-padded "yyyy-mm-dd"; both
    // ends are included.
    if (const QString from = c.from.trimmed(); !from.isEmpty()) {
        where << QStringLiteral("p.date >= ?");
        f.args << from;
    }
    if (const QString to = c.to.trimmed(); !to.isEmpty()) {
        where << QStringLiteral("p.date <= ?");
        f.args << to;
    }
    const QString state = c.state.trimmed();
    const QString settled = QStringLiteral("h.") + s.settledColumn;
    if (state == QStringLiteral("全部")) {
        where << kPosted;
    } else if (state == QStringLiteral("已记帐")) {
        where << settled + QStringLiteral(" = ?");
        f.args << kSettled;
    } else if (state == QStringLiteral("未记帐")) {
        where << QStringLiteral("(%1 IS NULL OR %1 <> ?) AND %2").arg(settled, kPosted);
        // The IS NULL test is needed because NULL <> ? is not true in SQL and would drop documents
        // whose settled column holds NULL.
        f.args << kSettled;
    }
    // Each payment joins its head by the number its no1 text reads as.
    f.sql = QStringLiteral("INSERT INTO %1 (Name, Moneny, Y_Moneny, \"Table\", Date, Type)"
                           " SELECT p.Name, p.moneny, p.y_moneny, p.\"table\", p.date, p.type"
                           " FROM %2 p JOIN %3 h ON h.no1 = CAST(p.no1 AS INTEGER) WHERE %4"
                           " ORDER BY p.\"table\" COLLATE BINARY, p.rowid")
                .arg(member_.resultTable(), s.paymentTable, s.kind->headTable, where.join(QStringLiteral(" AND ")));
    return f;
}

StatementRun StatementService::run(const StatementCriteria& c)
{
    StatementRun result;
    const QString from = c.from.trimmed();
    const QString to = c.to.trimmed();
    // Refused only when both ends are given; equal dates pass and cover one day.
    if (!from.isEmpty() && !to.isEmpty() && from > to) {
        result.outcome = StatementRun::Outcome::ReversedRange;
        return result;
    }
    const StatementFill f = fill(c);
    result.party = f.party;
    // Delete and refill commit together. When nothing matches, the delete still stands, so the
    // result table is left empty.
    db::Transaction tx(db_, db::Transaction::Lock::Read);
    clearResult();
    result.rows = db_.run(f.sql, f.args).rowsAffected;
    tx.commit();
    if (result.rows == 0) result.outcome = StatementRun::Outcome::NothingFound;
    result.totals = totals();
    return result;
}

StatementTotals StatementService::totals()
{
    const auto r = db_.first(QStringLiteral("SELECT %1, %2 FROM %3")
                                 .arg(centsSumSql(QStringLiteral("Moneny")), centsSumSql(QStringLiteral("Y_Moneny")),
                                      member_.resultTable()));
    // Covers whatever the result table holds now, so it has to follow the refill; a NULL sum reads
    // as 0.
    return {r->value(0).toLongLong(), r->value(1).toLongLong()};
}

std::optional<PartyDetails> StatementService::partyOf(const QVariant& name)
{
    bool numeric = false;
    // " 12 " gives key 12; empty text, letters or a number too large for 64 bits clear numeric and
    // yield no party.
    const qlonglong key = name.toString().trimmed().toLongLong(&numeric);
    if (!member_.hasParty() || !numeric) return std::nullopt;
    const auto& p = member_.settlement->kind->party;
    const auto found = parties(p.key + QStringLiteral(" = ?"), {key});
    if (found.size() != 1) return std::nullopt;
    return found.front();
}

} // namespace finance
