// The line query's data work without widgets: the kinds' runner, fed by the
// criterion kinds; the shown rows are its work table in one of ten orders,
// optionally the top N with ties; totals are summed in SQL over exactly the
// shown rows; the print feeder fills report_head/report_body from the same
// rows.
#pragma once

#include "documents/document_types.h"
#include "queries/criteria.h"

#include <QList>
#include <optional>

namespace queries {

struct SortItem {
    QString caption;  // "价格升序↑"
    QString column;   // "" = the kind's date-sort column
    bool descending = false;
};
// The ten sort items in list order; the first is the default.
const QList<SortItem>& sortItems();
// The item with this (trimmed) caption, or -1.
int sortItemIndex(const QString& caption);

// N of "前 N": a whole number 1-100000, else nothing.
std::optional<int> parseTopN(const QString& text);

struct CriterionInput {
    Criterion criterion = Criterion::BarcodePrefix;
    CriterionTexts texts;
};

struct RunRequest {
    Criterion criterion = Criterion::BarcodePrefix;
    CriterionTexts texts;
    QString posting = QStringLiteral("全部");
    // Further criteria joined with AND (a ranking sets several at once) and
    // a line condition of the caller's own.
    QList<CriterionInput> more{};
    Condition extraLine{};
};

// What the grid shows: the work table in a sort order, all rows or the top
// N (rows tied with the N-th included), in copy order within equal keys.
struct View {
    View(int sort = 0, int topN = 0) : sort(sort), topN(topN) {}
    int sort;  // index into sortItems(); -1 = copy order (top N then keeps exactly N)
    int topN;  // 0 = every row
    // The top-N bound on the order column once read (LineQueryRunner::fixed);
    // an empty condition keeps every row.
    std::optional<Condition> within;
};

class LineQueryRunner : public documents::LineRunner {
public:
    using LineRunner::LineRunner;

    // LineRunner's run and selection over the request's criteria.
    int run(const RunRequest& request);
    Selection selection(const RunRequest& request);

    // The shown rows: the SELECT (row_ = copy order, then the work columns)
    // and its bound values.
    Condition viewSelect(const View& view) const;
    // The same as the parts a chunked grid model takes: the source with its
    // bound values (row_ among its columns) and the order.
    Condition viewSource(const View& view) const;
    // The view with its top-N bound read now: counting, summing, showing
    // and printing the rows then read the N-th value no more. A failure
    // leaves the bound to be read by each of them.
    View fixed(View view) const;
    QString viewOrder(const View& view) const;
    int shownRows(const View& view);
    documents::Totals totals(const View& view);

    // report_body := the shown rows by barcode; report_head := one row with
    // the criterion slots, posting and sort texts and the shown totals. One
    // transaction.
    void fillPrintTables(const View& view, Criterion criterion, const CriterionTexts& texts, const QString& posting,
                         const QString& sortText, const documents::Totals& shown);
    // The same with the report_head slots and their texts given in full
    // (Num and Moneny are added from the totals).
    using HeadSlots = QList<std::pair<QString, QString>>;
    void fillPrintTables(const View& view, const HeadSlots& head, const documents::Totals& shown);

private:
    // The request's conditions on heads and on lines.
    std::pair<Condition, Condition> conditions(const RunRequest& request);
    QString orderBy(const View& view) const;
    Condition topNWithin(const View& view) const;
};

// Each load or run of a window bumps its work table's generation, so a
// window knows when another one has refilled the table it printed from.
quint64 bumpWorkTable(const QString& workTable);
quint64 workTableGeneration(const QString& workTable);

} // namespace queries
