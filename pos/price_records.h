// The price records for the tills without widgets: Bar_Temp, which the POS
// server sends to the shops, filled with whole rows of the price list by
// criteria, totalled, and its discounts changed. Every change that rewrites
// more than one row is one transaction, so the server never reads a
// half-written table.
#pragma once

#include <QString>
#include <QStringList>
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

    // Empties Bar_Temp (the window does at every load).
    void clear();
    // Empties Bar_Temp and copies the distinct rows of bar that meet every
    // criterion into it; returns the number of rows copied.
    int fill(const PriceCriteria& criteria);
    PriceTotals totals();
    // Multiplies every row's discount by the factor's leading number, in
    // single precision as the tills keep rates, and stores it "0.00"
    // (a Null or empty discount counts 0).
    void multiplyDiscounts(const QString& factor);
    // Sets one row's discount to the typed text, unchanged.
    void setDiscount(qint64 rowid, const QString& discount);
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
