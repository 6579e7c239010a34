#include "documents/line_runner.h"

#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/procedures.h"

namespace documents {

Condition allOf(const QList<Condition>& conditions)
{
    Condition out;
    QStringList parts;
    for (const auto& c : conditions) {
        if (c.empty()) continue;
        parts << c.sql;
        out.values << c.values;
    }
    out.sql = parts.join(QStringLiteral(" AND "));
    return out;
}

Condition equalsCondition(const QString& column, const QString& text)
{
    if (text.isEmpty()) return {};
    return {column + QStringLiteral(" = ?"), {text}};
}

Condition postingCondition(const QString& postingText)
{
    const QString t = postingText.trimmed();
    if (t == QStringLiteral("全部")) return {};
    // An empty flag is stored by some imports for "not posted".
    if (t == QStringLiteral("已记帐")) return {QStringLiteral("(h.flag IS NOT NULL AND h.flag <> '')"), {}};
    return {QStringLiteral("(h.flag IS NULL OR h.flag = '')"), {}};
}

Condition dateRangeCondition(const QString& column, const QString& from, const QString& to)
{
    // Dates are text "yyyy-mm-dd" and compare as text, both ends included.
    const QString f = from.trimmed(), t = to.trimmed();
    const QString col = QStringLiteral("h.") + column;
    if (f.isEmpty() && t.isEmpty()) return {};
    if (t.isEmpty()) return {col + QStringLiteral(" >= ?"), {f}};
    if (f.isEmpty()) return {col + QStringLiteral(" <= ?"), {t}};
    return {QStringLiteral("%1 >= ? AND %1 <= ?").arg(col), {f, t}};
}

QString escapeLike(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

QString partyConditionByName(db::Database& main, const QString& table, const QString& key, const QString& text)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(key, table);
    QVariantList args;
    if (!text.isEmpty()) {
        sql += QStringLiteral(" WHERE name LIKE ? ESCAPE '\\'");
        args << QStringLiteral("%") + escapeLike(text) + QStringLiteral("%");
    }
    const auto rows = main.rows(sql + QStringLiteral(" ORDER BY name LIMIT 2"), args);
    if (rows.empty()) return QStringLiteral("-2");
    if (rows.size() == 1) return rows.front().at(0).toString();
    return {};
}

QString prefixPattern(const QString& text) { return escapeLike(text) + u'%'; }

Condition prefixCondition(const QString& column, const QString& text)
{
    if (text.isEmpty()) return {};
    return {column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {prefixPattern(text)}};
}

LineRunner::LineRunner(db::Database& main, const KindSource& source, std::optional<MoneyRule> money)
    : main_(main), source_(source), money_(money.value_or(source.moneyRule()))
{
}

void LineRunner::clearWorkTable() { main_.run(QStringLiteral("DELETE FROM %1").arg(source_.workTable)); }

namespace {

QString trimmedColumn(const QString& column) { return QStringLiteral("trim(coalesce(h.%1, ''))").arg(column); }

// The party stamps' name where a copy of lines joins them.
const QString kPartyAlias = QStringLiteral("party_");

// The value stamped into the party column of each copied line, `joined`
// from the run's party stamps as kPartyAlias or looked up.
QString partyStampExpression(const KindSource& s, bool joined)
{
    const auto& p = s.kind->party;
    if (s.partyMode == PartyStamp::HeadId) return trimmedColumn(p.headColumn);
    // The party's name by its id taken as a number; blank or unknown ids give "".
    const QString blank = trimmedColumn(p.headColumn) + QStringLiteral(" = ''");
    if (joined) {
        // The join takes the id as it stands (a number read from text skips
        // the spaces around it), a blank or missing id coming to key 0 or to
        // no party: only a line joined to party 0 needs its id trimmed to
        // tell a blank id from a text that reads as 0. Trimming every line's
        // id, and every line's party name, cost more than the rest of the
        // stamp; the names come trimmed from the run's party stamps.
        return QStringLiteral("CASE WHEN %1.party_key = 0 AND %2 THEN '' ELSE coalesce(%1.party_stamp, '') END")
            .arg(kPartyAlias, blank);
    }
    return QStringLiteral("CASE WHEN %1 THEN '' ELSE coalesce((SELECT trim(p.%2) FROM %3 p WHERE p.%4 = CAST(%5 AS REAL)), '') END")
        .arg(blank, p.name, p.table, p.key, trimmedColumn(p.headColumn));
}

// A run's stamps, once per matching head: evaluated per line, the trimmed
// date and the party's name looked up cost more than copying the line.
const QString kHeadStamps = QStringLiteral("temp.line_query_heads");

void makeHeadStampTable(db::Database& main)
{
    main.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS line_query_heads "
                            "(no1 INTEGER PRIMARY KEY, date_stamp, party_stamp)"));
}

// A run's party names, trimmed once per party rather than once per copied
// line. The party tables are keyed by an INTEGER PRIMARY KEY, and so is
// this one: a line's id finds the same party in either.
const QString kPartyStamps = QStringLiteral("temp.line_query_parties");

void makePartyStampTable(db::Database& main)
{
    main.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS line_query_parties "
                            "(party_key INTEGER PRIMARY KEY, party_stamp)"));
}

} // namespace

LineRunner::Selection LineRunner::selection(const Condition& headCondition, const Condition& lineCondition)
{
    const QString heads = headCondition.empty() ? QStringLiteral("1=1") : QStringLiteral("1=1 AND ") + headCondition.sql;
    const QString where = lineCondition.empty() ? heads : heads + QStringLiteral(" AND ") + lineCondition.sql;
    const QVariantList values = headCondition.values + lineCondition.values;

    const bool stampsParty = source_.partyMode != PartyStamp::None;
    const QString dateStamp = trimmedColumn(source_.kind->dateColumn);
    const QString partyStamp = stampsParty ? partyStampExpression(source_, !lineCondition.empty()) : QStringLiteral("NULL");
    // Every line of the matching heads: their stamps are worked out once per
    // head and the stamped heads are the heads visited. Some lines only: each
    // copied line takes its head's stamps itself, and the planner may come
    // to the lines by their own index.
    Selection s;
    s.stamped = lineCondition.empty();
    if (s.stamped) {
        makeHeadStampTable(main_);
        s.heads = {QStringLiteral("INSERT INTO %1 SELECT h.no1, %2, %3 FROM %4 h WHERE %5")
                       .arg(kHeadStamps, dateStamp, partyStamp, source_.kind->headTable, heads),
                   headCondition.values};
    } else {
        // Without a condition the count is of the table itself, which SQLite
        // takes from its smallest index without reading a row; "WHERE 1=1"
        // reads every head.
        s.heads = {headCondition.empty() ? QStringLiteral("SELECT count(*) FROM %1").arg(source_.kind->headTable)
                                         : QStringLiteral("SELECT count(*) FROM %1 h WHERE %2").arg(source_.kind->headTable, heads),
                   headCondition.values};
    }

    // Each work column takes its line column unless a stamp of that name replaces it.
    QStringList selected;
    for (const auto& c : source_.workColumns()) {
        if (c == source_.dateStamp) selected << (s.stamped ? QStringLiteral("h.date_stamp") : dateStamp);
        else if (c == source_.partyStamp && stampsParty) selected << (s.stamped ? QStringLiteral("h.party_stamp") : partyStamp);
        else selected << QStringLiteral("l.") + c;
    }
    // Heads are visited by no1, lines in entry order.
    const QString into = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM ")
                             .arg(source_.workTable, source_.workColumns().join(u','), selected.join(u','));
    // Each copied line's party name comes by a join on the party's key (a
    // primary key: one row or none), the name the lookup by id would give:
    // a subquery for each line cost a twentieth of a run copying 10,000.
    QString partyJoin;
    if (!s.stamped && source_.partyMode == PartyStamp::NameById) {
        const auto& p = source_.kind->party;
        makePartyStampTable(main_);
        s.parties = {QStringLiteral("INSERT INTO %1 SELECT %2, coalesce(trim(%3), '') FROM %4")
                         .arg(kPartyStamps, p.key, p.name, p.table),
                     {}};
        partyJoin = QStringLiteral(" LEFT JOIN %1 %2 ON %2.party_key = CAST(h.%3 AS REAL)")
                        .arg(kPartyStamps, kPartyAlias, p.headColumn);
    }
    // The stamped heads lead and each one's lines come by their number's
    // index. A line whose number is its head's number as text reads back as
    // that number anyway: casting every line's number back as well (the
    // join both ways round, linesOfHead) took a tenth of the run.
    if (s.stamped)
        s.copy = {into + QStringLiteral("%1 h CROSS JOIN %2 l ON l.no1 = CAST(h.no1 AS TEXT) ORDER BY h.no1, l.rowid")
                             .arg(kHeadStamps, source_.kind->lineTable),
                  {}};
    else
        s.copy = {into + QStringLiteral("%1 h JOIN %2 l ON %3%4 WHERE %5 ORDER BY h.no1, l.rowid")
                             .arg(source_.kind->headTable, source_.kind->lineTable, linesOfHead(), partyJoin, where),
                  values};
    return s;
}

int LineRunner::run(const Condition& heads, const Condition& lines)
{
    db::Transaction tx(main_, db::Transaction::Lock::Read);
    clearWorkTable();
    const Selection s = selection(heads, lines);
    const QString clearStamps = QStringLiteral("DELETE FROM ") + kHeadStamps;
    if (s.stamped) main_.run(clearStamps);
    const int headCount = s.stamped ? main_.run(s.heads.sql, s.heads.values).rowsAffected
                                    : main_.value(s.heads.sql, s.heads.values).toInt();
    const QString clearParties = QStringLiteral("DELETE FROM ") + kPartyStamps;
    if (headCount > 0 && !s.parties.empty()) {
        main_.run(clearParties);
        main_.run(s.parties.sql, s.parties.values);
    }
    if (headCount > 0) main_.run(s.copy.sql, s.copy.values);
    if (s.stamped) main_.run(clearStamps); // the stamps are of no use after the run
    if (headCount > 0 && !s.parties.empty()) main_.run(clearParties);
    tx.commit();
    return headCount;
}

int LineRunner::rowCount(const Condition& rows)
{
    const QString from = rows.empty() ? source_.workTable : rows.sql;
    return main_.value(QStringLiteral("SELECT count(*) FROM %1").arg(from), rows.values).toInt();
}

Totals LineRunner::totals(const Condition& rows)
{
    // Summed where the rows are: a work table can hold a million lines. The
    // stored figures are numbers but for an odd imported one; only a text
    // figure among them has every figure read by numVal.
    const QString quantity = QStringLiteral("amount1"), money = QStringLiteral("summoneny");
    const int cents = money_.roundLines ? 2 : -1;
    const QString from = rows.empty() ? source_.workTable : rows.sql;
    auto sums = main_.rows(QStringLiteral("SELECT %1, %2 FROM %3")
                               .arg(sqlNumbersTotal(quantity), sqlNumbersTotal(money, cents), from),
                           rows.values);
    if (sums.front().at(0).isNull() || sums.front().at(1).isNull())
        sums = main_.rows(QStringLiteral("SELECT total(%1), total(%2) FROM %3")
                              .arg(sqlNumVal(quantity), cents < 0 ? sqlNumVal(money) : sqlRoundedNumVal(money, cents), from),
                          rows.values);
    Totals t;
    t.quantity = sums.front().at(0).toDouble();
    t.money = sums.front().at(1).toDouble();
    t.quantityText = fmtQty(t.quantity);
    t.moneyText = money_.signAfterCurrency ? QStringLiteral("￥") + fmtAmount(t.money) : fmtMoney(t.money);
    return t;
}

QStringList partyPanelValues(db::Database& main, const PartyPanel& panel, const QString& id)
{
    bool ok = false;
    const qlonglong key = id.trimmed().toLongLong(&ok);
    if (!ok || !panel.present()) return {};
    const auto r = main.first(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(panel.fields.join(u','), panel.table, panel.key), {key});
    if (!r) return {};
    QStringList out;
    for (int i = 0; i < panel.fields.size(); ++i) out << r->value(i).toString().trimmed();
    return out;
}

QString headPartyId(db::Database& main, const KindSource& source, const QString& no1)
{
    const QString column = source.kind->party.headColumn;
    bool ok = false;
    const qint64 n = no1.trimmed().toLongLong(&ok);
    if (column.isEmpty() || !ok) return {};
    return main
        .value(QStringLiteral("SELECT trim(coalesce(%1, '')) FROM %2 WHERE no1 = ?").arg(column, source.kind->headTable),
               {n})
        .toString();
}

} // namespace documents
