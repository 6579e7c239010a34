// The stocktaking of the stock window design without widgets: the book
// quantities of the last statistics run written beside the counted pieces,
// set-wise, then the marks and the totals.
#pragma once

#include "stock/stock_window_member.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

namespace db {
class Database;
}

namespace stock {

struct TakingFigures {
    bool filled = false; // false: no statistics rows, nothing was written
    double counted = 0, book = 0;
    QString heading{};     // "盘盈"/"盘赢" when counted > book, else "盘亏"
    double difference = 0;
    // The counts are another program's: its start or import emptied the
    // table after this program filled it. Nothing was written.
    bool replaced = false;
};

class Stocktaking {
public:
    Stocktaking(db::Database& main, const StockFormMember& member);

    // The start: the counted pieces of an earlier stocktaking go, and the
    // table's counts are this program's from now on.
    void start();
    // "刷新" and the import's callback: one transaction. progress(done,
    // total) is asked between its steps; answering false rolls it back and
    // returns figures that are not filled.
    TakingFigures refresh(const std::function<bool(int, int)>& progress = {});
    // What the window says when the counts are another program's.
    static QString replacedMessage();

private:
    struct Step {
        QString sql;
        QVariantList args;
    };
    // True when no statistics row's barcode has blanks around it.
    bool trimmedBarcodes(const QString& stats);
    // The statements that write each counted barcode's book quantity and add
    // the booked barcodes nobody counted.
    std::vector<Step> bookSteps(bool trimmed);

    db::Database& main_;
    const StockFormMember& m_;
};

} // namespace stock
