#include "queries/line_query.h"

#include "platform/db/database.h"
#include "platform/report/feed.h"
#include "shell/formats.h"
#include "shell/procedures.h"

#include <QHash>

namespace queries {

const QList<SortItem>& sortItems()
{
    static const QList<SortItem> items{
        {QStringLiteral("价格升序↑"), QStringLiteral("price"), false},
        {QStringLiteral("价格降序↓"), QStringLiteral("price"), true},
        {QStringLiteral("数量升序↑"), QStringLiteral("amount1"), false},
        {QStringLiteral("数量降序↓"), QStringLiteral("amount1"), true},
        {QStringLiteral("金额升序↑"), QStringLiteral("summoneny"), false},
        {QStringLiteral("金额降序↓"), QStringLiteral("summoneny"), true},
        {QStringLiteral("条码升序↑"), QStringLiteral("barcode"), false},
        {QStringLiteral("条码降序↓"), QStringLiteral("barcode"), true},
        {QStringLiteral("日期升序↑"), QString(), false},
        {QStringLiteral("日期降序↓"), QString(), true}};
    return items;
}

namespace {

QHash<QString, quint64>& generations()
{
    static QHash<QString, quint64> g;
    return g;
}

} // namespace

int sortItemIndex(const QString& caption)
{
    const QString t = caption.trimmed();
    for (int i = 0; i < sortItems().size(); ++i)
        if (sortItems().at(i).caption == t) return i;
    return -1;
}

std::optional<int> parseTopN(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 100000) return std::nullopt;
    return n;
}

LineQueryRunner::LineQueryRunner(db::Database& main, const KindSource& source, std::optional<MoneyRule> money)
    : main_(main), source_(source), money_(money.value_or(source.moneyRule()))
{
}

void LineQueryRunner::clearWorkTable() { main_.run(QStringLiteral("DELETE FROM %1").arg(source_.workTable)); }

namespace {

void add(QStringList& where, QVariantList& values, const Condition& c)
{
    if (c.empty()) return;
    where << c.sql;
    values << c.values;
}

QString trimmedColumn(const QString& column) { return QStringLiteral("trim(coalesce(h.%1, ''))").arg(column); }

// The value stamped into the party column of each copied line.
QString partyStampExpression(const KindSource& s)
{
    const auto& p = s.kind->party;
    if (s.partyMode == PartyStamp::HeadId) return trimmedColumn(p.headColumn);
    // The party's name by its id taken as a number; blank or unknown ids give "".
    return QStringLiteral("CASE WHEN %1 = '' THEN '' ELSE coalesce((SELECT trim(p.%2) FROM %3 p WHERE p.%4 = "
                          "CAST(%1 AS REAL)), '') END")
        .arg(trimmedColumn(p.headColumn), p.name, p.table, p.key);
}

// A run's stamps, once per matching head: evaluated per line, the trimmed
// date and the party's name looked up cost more than copying the line.
const QString kHeadStamps = QStringLiteral("temp.line_query_heads");

void makeHeadStampTable(db::Database& main)
{
    main.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS line_query_heads "
                            "(no1 INTEGER PRIMARY KEY, date_stamp, party_stamp)"));
}

} // namespace

LineQueryRunner::Selection LineQueryRunner::selection(const RunRequest& request)
{
    const auto conditions = criterionConditions(main_, source_, request.criterion, request.texts);
    QStringList headWhere{QStringLiteral("1=1")};
    QVariantList headValues;
    add(headWhere, headValues, conditions.head);
    QList<CriterionConditions> moreConditions;
    for (const auto& more : request.more) {
        moreConditions << criterionConditions(main_, source_, more.criterion, more.texts);
        add(headWhere, headValues, moreConditions.last().head);
    }
    add(headWhere, headValues, postingCondition(request.posting));
    const QString heads = headWhere.join(QStringLiteral(" AND "));

    QStringList where{heads};
    QVariantList values = headValues;
    add(where, values, conditions.line);
    for (const auto& c : moreConditions) add(where, values, c.line);
    add(where, values, request.extraLine);

    const bool stampsParty = source_.partyMode != PartyStamp::None;
    const QString dateStamp = trimmedColumn(source_.kind->dateColumn);
    const QString partyStamp = stampsParty ? partyStampExpression(source_) : QStringLiteral("NULL");
    // Every line of the matching heads: their stamps are worked out once per
    // head and the stamped heads are the heads visited. Some lines only: each
    // copied line takes its head's stamps itself, and the planner may come
    // to the lines by their own index.
    Selection s;
    s.stamped = where.size() == 1;
    if (s.stamped) {
        makeHeadStampTable(main_);
        s.heads = {QStringLiteral("INSERT INTO %1 SELECT h.no1, %2, %3 FROM %4 h WHERE %5")
                       .arg(kHeadStamps, dateStamp, partyStamp, source_.kind->headTable, heads),
                   headValues};
    } else {
        s.heads = {QStringLiteral("SELECT count(*) FROM %1 h WHERE %2").arg(source_.kind->headTable, heads), headValues};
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
    if (s.stamped)
        s.copy = {into + QStringLiteral("%1 h CROSS JOIN %2 l ON %3 ORDER BY h.no1, l.rowid")
                             .arg(kHeadStamps, source_.kind->lineTable, linesOfHead()),
                  {}};
    else
        s.copy = {into + QStringLiteral("%1 h JOIN %2 l ON %3 WHERE %4 ORDER BY h.no1, l.rowid")
                             .arg(source_.kind->headTable, source_.kind->lineTable, linesOfHead(),
                                  where.join(QStringLiteral(" AND "))),
                  values};
    return s;
}

int LineQueryRunner::run(const RunRequest& request)
{
    db::Transaction tx(main_);
    clearWorkTable();
    const Selection s = selection(request);
    const QString clearStamps = QStringLiteral("DELETE FROM ") + kHeadStamps;
    if (s.stamped) main_.run(clearStamps);
    const int headCount = s.stamped ? main_.run(s.heads.sql, s.heads.values).rowsAffected
                                    : main_.value(s.heads.sql, s.heads.values).toInt();
    if (headCount > 0) main_.run(s.copy.sql, s.copy.values);
    if (s.stamped) main_.run(clearStamps); // the stamps are of no use after the run
    tx.commit();
    return headCount;
}

QString LineQueryRunner::orderBy(const View& view) const
{
    if (view.sort < 0) return QStringLiteral("row_");
    const SortItem& item = sortItems().at(qMin(view.sort, int(sortItems().size()) - 1));
    const QString column = item.column.isEmpty() ? source_.dateSort : item.column;
    return column + (item.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

Condition LineQueryRunner::viewSource(const View& view) const
{
    const QString cols = source_.workColumns().join(u',');
    const QString all = QStringLiteral("(SELECT rowid AS row_, %1 FROM %2)").arg(cols, source_.workTable);
    if (view.topN <= 0) return {all, {}};
    // In copy order nothing ties: exactly N rows.
    if (view.sort < 0)
        return {QStringLiteral("(SELECT rowid AS row_, %1 FROM %2 ORDER BY rowid LIMIT ?)").arg(cols, source_.workTable),
                {view.topN}};
    const Condition within = view.within ? *view.within : topNWithin(view);
    if (within.empty()) return {all, {}};
    return {QStringLiteral("(SELECT rowid AS row_, %1 FROM %2 WHERE %3)").arg(cols, source_.workTable, within.sql),
            within.values};
}

// The first N rows and every row tied with the N-th are the rows on the
// N-th's side of its value (Null sorts first). Reading that value keeps only
// N rows in one pass, so counting, summing and showing the rows need no sort
// of the whole table. Empty: every row is shown.
Condition LineQueryRunner::topNWithin(const View& view) const
{
    const SortItem& item = sortItems().at(qMin(view.sort, int(sortItems().size()) - 1));
    const QString column = item.column.isEmpty() ? source_.dateSort : item.column;
    const auto nth = main_.first(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1 OFFSET ?")
                                     .arg(column, source_.workTable, orderBy(view)),
                                 {view.topN - 1});
    if (!nth) return {}; // fewer rows than N
    const QVariant value = nth->value(0);
    if (value.isNull() && item.descending) return {};
    if (value.isNull()) return {column + QStringLiteral(" IS NULL"), {}};
    if (item.descending) return {column + QStringLiteral(" >= ?"), {value}};
    return {QStringLiteral("(%1 IS NULL OR %1 <= ?)").arg(column), {value}};
}

View LineQueryRunner::fixed(View view) const
{
    if (view.topN <= 0 || view.sort < 0 || view.within) return view;
    try {
        view.within = topNWithin(view);
    } catch (const db::DbError&) {
        // Each reader reads the bound itself and reports the failure where it shows.
    }
    return view;
}

QString LineQueryRunner::viewOrder(const View& view) const
{
    return view.sort < 0 ? orderBy(view) : orderBy(view) + QStringLiteral(", row_");
}

Condition LineQueryRunner::viewSelect(const View& view) const
{
    const Condition from = viewSource(view);
    return {QStringLiteral("SELECT row_, %1 FROM %2 ORDER BY %3")
                .arg(source_.workColumns().join(u','), from.sql, viewOrder(view)),
            from.values};
}

// Counts, sums and the print read the shown rows without their order: a
// sort of a million rows would cost more than the run.
int LineQueryRunner::shownRows(const View& view)
{
    const Condition v = viewSource(view);
    return main_.value(QStringLiteral("SELECT count(*) FROM %1").arg(v.sql), v.values).toInt();
}

documents::Totals LineQueryRunner::totals(const View& view)
{
    const QString money = money_.roundLines ? sqlRoundHalfAway(sqlNumVal(QStringLiteral("summoneny")), 2)
                                                 : sqlNumVal(QStringLiteral("summoneny"));
    const Condition v = viewSource(view);
    const auto r = main_.first(QStringLiteral("SELECT total(%1), total(%2) FROM %3")
                                   .arg(sqlNumVal(QStringLiteral("amount1")), money, v.sql),
                               v.values);
    documents::Totals t;
    t.quantity = r->value(0).toDouble();
    t.money = r->value(1).toDouble();
    t.quantityText = fmtQty(t.quantity);
    t.moneyText = money_.signAfterCurrency ? QStringLiteral("￥") + fmtAmount(t.money) : fmtMoney(t.money);
    return t;
}

void LineQueryRunner::fillPrintTables(const View& view, Criterion criterion, const CriterionTexts& texts,
                                      const QString& posting, const QString& sortText, const documents::Totals& shown)
{
    HeadSlots head;
    const QStringList names = printSlots(criterion);
    const QStringList slotTexts = printSlotTexts(criterion, texts);
    for (int i = 0; i < names.size(); ++i) head.append({names.at(i), slotTexts.value(i)});
    head.append({QStringLiteral("Address_out"), posting.trimmed()});
    head.append({sortTextSlot(criterion), sortText.trimmed()});
    fillPrintTables(view, head, shown);
}

void LineQueryRunner::fillPrintTables(const View& view, const HeadSlots& head, const documents::Totals& shown)
{
    const Condition v = viewSource(view);
    HeadSlots withTotals = head;
    withTotals.append({QStringLiteral("Num"), shown.quantityText});
    withTotals.append({QStringLiteral("Moneny"), shown.moneyText});
    report::feedPrint(main_, {v.sql, v.values, QStringLiteral("row_")}, withTotals);
}

quint64 bumpWorkTable(const QString& workTable) { return ++generations()[workTable]; }
quint64 workTableGeneration(const QString& workTable) { return generations().value(workTable); }

} // namespace queries
