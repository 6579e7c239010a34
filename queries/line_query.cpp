/*
 * Turns a request's criteria into SQL conditions, fills a kind's work table through LineRunner,
 * and builds the SQL that reads it back sorted and cut to N rows. viewSource is the common base:
 * the grid's SELECT, the row count, the totals and the print tables take their rows from it, so
 * they agree on which rows are shown. A top-N bound is a value read from the table's present
 * contents, so a view that holds one must be replaced after a refill. The generation counters at
 * the end let windows notice such a refill.
 */
#include "queries/line_query.h"

#include "platform/db/database.h"
#include "platform/report/feed.h"

#include <QHash>

namespace queries {

const QList<SortItem>& sortItems()
{
    // The date items leave the column empty because its name comes from the kind source; orderBy
    // and topNWithin put source_.dateSort there. Positions matter too: View::sort is an index into
    // this list.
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

// -1 also means copy order in View, so a caller has to test the result before using it as a sort
// index, as vRunLineQuery does.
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
    // Zero is refused because View reads topN 0 as every row. " 25 " gives 25; "", "2.5" and
    // "100001" give nothing.
    if (!ok || n < 1 || n > 100000) return std::nullopt;
    return n;
}

std::pair<Condition, Condition> LineQueryRunner::conditions(const RunRequest& request)
{
    QList<Condition> heads, lines;
    // The request's own criterion is put in front of more, so a single criterion and a ranking's
    // several take the same path.
    for (const CriterionInput& c : QList<CriterionInput>{{request.criterion, request.texts}} + request.more) {
        const auto conditions = criterionConditions(main_, source_, c.criterion, c.texts);
        heads << conditions.head;
        lines << conditions.line;
    }
    heads << postingCondition(request.posting);
    lines << request.extraLine;
    return {allOf(heads), allOf(lines)};
}

LineQueryRunner::Selection LineQueryRunner::selection(const RunRequest& request)
{
    const auto [heads, lines] = conditions(request);
    return LineRunner::selection(heads, lines);
}

int LineQueryRunner::run(const RunRequest& request)
{
    // The parties the criteria name are read in the run's transaction.
    db::Transaction tx(main_, db::Transaction::Lock::Read);
    const auto [heads, lines] = conditions(request);
    const int count = LineRunner::run(heads, lines);
    // A DbError thrown above leaves without this commit.
    tx.commit();
    return count;
}

QString LineQueryRunner::orderBy(const View& view) const
{
    if (view.sort < 0) return QStringLiteral("row_");
    // An index past the end falls back to the last item, so 12 sorts as 9, date descending.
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
    // An unset bound is read now; one that is set but empty was read already and means that no row
    // is cut off.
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
    // The caller must have ruled out a negative sort, which has no item here. With prices 9, 7, 7,
    // 5 and N = 2, descending order reads 7 at offset 1, and price >= 7 keeps three rows: 9, 7, 7.
    const SortItem& item = sortItems().at(qMin(view.sort, int(sortItems().size()) - 1));
    const QString column = item.column.isEmpty() ? source_.dateSort : item.column;
    const auto nth = main_.first(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1 OFFSET ?")
                                     .arg(column, source_.workTable, orderBy(view)),
                                 {view.topN - 1});
    if (!nth) return {}; // fewer rows than N
    const QVariant value = nth->value(0);
    // Descending puts Null last, so a Null at the N-th place means every non-null row comes before
    // it and every Null ties with it: nothing is cut.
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
    // row_ makes the order total; with equal keys left open, rows read chunk by chunk could repeat
    // or go missing.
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
int LineQueryRunner::shownRows(const View& view) { return rowCount(viewSource(view)); }

documents::Totals LineQueryRunner::totals(const View& view) { return LineRunner::totals(viewSource(view)); }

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

// A table not yet bumped counts as 0, and its first bump returns 1; a window that kept 1 and later
// reads 2 knows the table was refilled.
quint64 bumpWorkTable(const QString& workTable) { return ++generations()[workTable]; }
quint64 workTableGeneration(const QString& workTable) { return generations().value(workTable); }

} // namespace queries
