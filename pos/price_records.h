// The price records for the tills without widgets: Bar_Temp, which the POS
// server sends to the shops, filled with whole rows of the price list by
// criteria, totalled, and its discounts changed. Every change that rewrites
// more than one row is one transaction, so the server never reads a
// half-written table.
//
// Bar_Temp stays in the file for the server, so it cannot be a private copy:
// every emptying marks this program as the one whose records it holds
// (db::markFilledHere). A window's opening keeps another program's records,
// and a change of the records is refused, changing nothing, once another
// program's query has replaced them. The server sends only the records a
// 传输 approved, as they were then (pos::approvePriceRecords).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace pos {

// The criteria as typed; each is trimmed and an empty one sets no condition.
// Values compare as stored text ("12" does not match "12.00"), letter case
// aside as the tables compare it.
struct PriceCriteria {
    QString name, barcode, price, costPrice;
    QStringList barcodes; // the barcode list: any one of them
};

struct PriceTotals {
    double money = 0; // the sale prices of the rows, one piece each
    int count = 0;
};

class PriceRecords {
public:
    explicit PriceRecords(db::Database& product) : product_(product) {}

    // What a change of the records came to.
    enum class Change { Done, Replaced };
    // What the clerk is told when another program's query replaced the
    // records his window shows.
    static QString replacedMessage();

    // The window's opening: empties Bar_Temp unless another program's
    // records are in it, which stay for the server. True when emptied.
    bool open();
    // Empties Bar_Temp and copies the distinct rows of bar that meet every
    // criterion into it; returns the number of rows copied.
    int fill(const PriceCriteria& criteria);
    // Whether the rows are those this program filled last.
    bool ours();
    PriceTotals totals();
    // Multiplies every row's discount by the factor's leading number, in
    // single precision as the tills keep rates, and stores it "0.00"
    // (a Null or empty discount counts 0).
    Change multiplyDiscounts(const QString& factor);
    // Sets one row's discount to the typed text, unchanged.
    Change setDiscount(qint64 rowid, const QString& discount);
    // 传输: approves the records for the tills while they are still this
    // program's; the server sends only the records the last approval saw.
    Change approve();
    // Runs the grid's write of a row in one transaction, while the records
    // are still this program's; committed when it returns true.
    Change writeRow(const std::function<bool()>& write);
    // The distinct values of a column of bar, ascending (the criteria lists).
    QStringList distinctValues(const QString& column);

    // The order clause of a sort caption ("售价升序↑" -> " order by price asc");
    // none for any other text, which keeps the clause the window has.
    static std::optional<QString> sortClause(const QString& caption);
    static const QStringList& sortCaptions();

private:
    db::Database& product_;
};

} // namespace pos
