// The counter transfer reference ("专柜调货参考表"): for one barcode, every
// counter that took part in the article's movement with what posted
// deliveries brought it (进), what its sales lines hold (销), what posted
// returns took back (退) and what it holds (存). The result is the work
// table zhuangui_reference, which the window shows and reference.rpt prints.
#pragma once

#include <QString>
#include <QVariantList>
#include <vector>

namespace db {
class Database;
}

namespace documents {

class ReferenceTable {
public:
    explicit ReferenceTable(db::Database& main);

    // vClearReferenceTable.
    void clear();
    // vBuildReferenceTable's data work in one transaction: the table
    // emptied and refilled for the barcode (an empty one selects nothing).
    void build(const QString& barcode);
    // The rows as the grid shows them: barcode, counter id, name, 进, 销,
    // 退, 存, rows without a barcode first.
    std::vector<QVariantList> rows();

private:
    db::Database& main_;
};

} // namespace documents
