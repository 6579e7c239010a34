// The line query's data work without widgets: one run copies the matching
// lines of a kind into its work table with their stamps; the shown rows
// are that table in one of ten orders, optionally the top N with ties;
// totals are summed in SQL over exactly the shown rows; the print feeder
// fills report_head/report_body from the same rows.
#pragma once

#include "documents/document_types.h"
#include "queries/criteria.h"
#include "queries/kind_source.h"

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

struct RunRequest {
    Criterion criterion = Criterion::BarcodePrefix;
    CriterionTexts texts;
    QString posting = QStringLiteral("全部");
};

// What the grid shows: the work table in a sort order, all rows or the top
// N (rows tied with the N-th included), in copy order within equal keys.
struct View {
    int sort = 0;  // index into sortItems()
    int topN = 0;  // 0 = every row
};

class LineQueryRunner {
public:
    // Totals follow `money`, by default the kind source's rule.
    LineQueryRunner(db::Database& main, const KindSource& source, std::optional<MoneyRule> money = {});

    void clearWorkTable();
    // One transaction: empties the work table and copies the matching lines
    // of the matching heads (by no1) with their stamps. Returns the number of
    // heads matched; 0 leaves the work table empty.
    int run(const RunRequest& request);

    // The shown rows: the SELECT (row_ = copy order, then the work columns)
    // and its bound values.
    Condition viewSelect(const View& view) const;
    // The same as the parts a chunked grid model takes: the source with its
    // bound values (row_ among its columns) and the order.
    Condition viewSource(const View& view) const;
    QString viewOrder(const View& view) const;
    int shownRows(const View& view);
    documents::Totals totals(const View& view);

    // report_body := the shown rows by barcode; report_head := one row with
    // the criterion slots, posting and sort texts and the shown totals. One
    // transaction.
    void fillPrintTables(const View& view, Criterion criterion, const CriterionTexts& texts, const QString& posting,
                         const QString& sortText, const documents::Totals& shown);

private:
    QString orderBy(const View& view) const;

    db::Database& main_;
    const KindSource& source_;
    MoneyRule money_;
};

} // namespace queries
