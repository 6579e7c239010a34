/*
 * Runs a ranking query and prepares what surrounds it: the entries of the criteria lists, the
 * texts for the print head and the signal given at the end. rankingRequest turns the typed
 * criteria into a request, runRanking carries it out on the work table inside one transaction, and
 * endSignal turns the outcome into a message. The sort order lives with the caller, who passes the
 * previous one in and takes the next from the outcome.
 */
#include "queries/ranking.h"

#include "platform/db/database.h"

namespace queries {

// KeepAll keeps blanks and duplicates, a null as an empty text. The other forms drop nulls and
// repeats, and only Plain admits a blank. Under Plain, "A", "", "B", "A" gives "A", "B": B
// replaces the blank, which survives only if no new value follows it.
QStringList fillList(const QVariantList& values, ListFill form)
{
    QStringList out;
    for (const QVariant& v : values) {
        const QString t = v.toString().trimmed();
        if (form == ListFill::KeepAll) {
            out << t;
            continue;
        }
        if (v.isNull()) continue;
        if (t.isEmpty()) {
            if (form == ListFill::Plain && !out.contains(QString())) out << QString();
            continue;
        }
        if (out.contains(t)) continue;
        // The blank entry, always the last, is taken over by the next new value.
        if (!out.isEmpty() && out.last().isEmpty()) out.last() = t;
        else out << t;
    }
    return out;
}

QStringList listFromTable(db::Database& db, const QString& table, const QString& column, ListFill form)
{
    QVariantList values;
    for (const auto& row : db.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(column, table)))
        values << row.at(0);
    return fillList(values, form);
}

namespace {

bool isPostingItem(const QString& text)
{
    const QString t = text.trimmed();
    return t == QStringLiteral("全部") || t == QStringLiteral("已记帐") || t == QStringLiteral("未记帐");
}

// Collar, style, year and season, each equal to its text when one is given.
Condition segmentCondition(const RankingCriteria& c)
{
    // Conditions and values are added in step, so each ? meets its own value: ling "A" and year
    // "05" give "l.m_ling = ? AND l.m_year = ?" with "A", "05". With no text given, sql stays
    // empty.
    Condition out;
    const std::pair<const char*, QString> segments[] = {
        {"m_ling", c.ling}, {"m_type", c.type}, {"m_year", c.year}, {"m_month", c.month}};
    QStringList parts;
    for (const auto& [column, text] : segments) {
        if (text.trimmed().isEmpty()) continue;
        parts << QStringLiteral("l.%1 = ?").arg(QLatin1String(column));
        out.values << text.trimmed();
    }
    out.sql = parts.join(QStringLiteral(" AND "));
    return out;
}

bool isTransfer(const RankingMember& m) { return !m.party1Label.isEmpty(); }

QString partiesText(const RankingMember& m, const RankingCriteria& c)
{
    if (!isTransfer(m)) return m.partyLabel.isEmpty() ? QString() : c.party.trimmed();
    QString out;
    if (!c.party.trimmed().isEmpty()) out = m.sendingWord + c.party.trimmed();
    if (!c.party1.trimmed().isEmpty()) out += QStringLiteral("    ") + m.receivingWord + c.party1.trimmed();
    return out;
}

} // namespace

RunRequest rankingRequest(const RankingMember& m, const RankingCriteria& c)
{
    RunRequest r;
    r.criterion = Criterion::NumberAndName;
    r.texts = {c.number, c.name};
    // Where the member accepts only the three posting texts, anything else typed counts as 全部
    // instead of reaching the query.
    r.posting = m.onlyKnownPostingTexts && !isPostingItem(c.posting) ? QStringLiteral("全部") : c.posting;
    r.more = {{Criterion::Colour, {c.colour}},
              {Criterion::Size, {c.size}},
              {Criterion::BarcodePrefix, {c.barcode}},
              {Criterion::DateRange, {c.from, c.to}}};
    if (isTransfer(m)) r.more.append({Criterion::TransferParties, {c.party, c.party1}});
    else if (!m.partyLabel.isEmpty()) r.more.append({Criterion::Party, {c.party}});
    if (m.segmentCriteria) r.extraLine = segmentCondition(c);
    return r;
}

LineQueryRunner::HeadSlots lastRunCriteria(const RankingMember& m, const RankingCriteria& c)
{
    // The slot names don't tell their content: Tel_in and Fax_in carry the two ends of the date
    // range, Address_in the size.
    LineQueryRunner::HeadSlots slotTexts{{QStringLiteral("table1"), c.number.trimmed()},     {QStringLiteral("Company_in"), c.colour.trimmed()},
            {QStringLiteral("Tel_in"), c.from.trimmed()},       {QStringLiteral("Fax_in"), c.to.trimmed()},
            {QStringLiteral("Address_in"), c.size.trimmed()},   {QStringLiteral("Company_out"), c.name.trimmed()},
            {QStringLiteral("Tel_out"), partiesText(m, c)},     {QStringLiteral("Fax_out"), c.barcode.trimmed()},
            {QStringLiteral("Address_out"), c.posting.trimmed()}, {QStringLiteral("sort"), c.sort.trimmed()}};
    // An empty criterion prints as an empty text, not as Null.
    for (auto& slot : slotTexts)
        if (slot.second.isNull()) slot.second = QStringLiteral("");
    return slotTexts;
}

RankingOutcome runRanking(db::Database& main, LineQueryRunner& runner, const RankingMember& m,
                          const RankingCriteria& c, const std::optional<QString>& topN, int previousSort)
{
    RankingOutcome out;
    out.sort = previousSort;
    const std::optional<int> n = topN ? parseTopN(*topN) : std::nullopt;
    const bool badN = topN && !n;
    // An unreadable N ends here before the work table is touched. Both exits for a bad N leave
    // out.end at its initial value, as nothing in this function assigns BadTopN.
    if (badN && m.topNTestWhenEmpty) return out;

    db::Transaction tx(main, db::Transaction::Lock::Read);
    const int heads = runner.run(rankingRequest(m, c));
    // A run without heads, or a sort text that is no known item, keeps the previous order.
    if (heads > 0 && sortItemIndex(c.sort) >= 0) out.sort = sortItemIndex(c.sort);
    // With orderUnderTopNOnly and a sort of 2, no N gives the view -1, 0, while an N of 10 gives
    // 2, 10.
    const bool ordered = n || !m.orderUnderTopNOnly;
    out.view = runner.fixed({ordered ? out.sort : -1, n.value_or(0)});
    out.rows = heads > 0 ? runner.shownRows(out.view) : 0;
    // A bad N matters here only if there are rows to cut; otherwise the run ends as NoHead or
    // Empty. The rollback brings back the work table's earlier rows, so the sort returns to its
    // earlier value too.
    if (badN && out.rows > 0) {
        tx.rollback();
        out.view.within.reset(); // read from the rows as they were
        out.sort = previousSort;
        out.rows = 0;
        return out;
    }
    tx.commit();
    out.end = heads == 0 ? RankingEnd::NoHead : out.rows == 0 ? RankingEnd::Empty : RankingEnd::Rows;
    return out;
}

RankingEndSignal endSignal(const RankingMember& m, RankingEnd end)
{
    switch (end) {
    case RankingEnd::BadTopN: return {{}, QStringLiteral("请输入要统计的位数！"), false};
    case RankingEnd::NoHead: return {{QStringLiteral("decline")}, m.noHeadMessage, false};
    case RankingEnd::Empty:
    case RankingEnd::Rows:
        // A member's alwaysMessage covers Rows and Empty alike, so it must be tested before the
        // two are told apart.
        if (!m.alwaysMessage.isEmpty()) return {{QStringLiteral("restpose")}, m.alwaysMessage, false};
        if (end == RankingEnd::Rows) return {{QStringLiteral("restpose")}, {}, true};
        return {{QStringLiteral("decline")}, m.emptyMessage, false};
    }
    return {};
}

} // namespace queries
