// The VIP purchase query without widgets: the till's sale lines joined to
// the VIP sales on the numeric value of the sale number, filtered by
// literal, case-insensitive contains, copied distinct into sale_sort with
// shop codes replaced by counter names, and totalled in capital words.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace pos {

struct PurchaseCriteria {
    QString barcode, cardNo, counterName; // blank when empty once trimmed
};

struct PurchaseRun {
    enum class Outcome {
        NoShop,    // the counter name has no shop number: nothing changed
        ManyShops, // it has several: nothing changed
        NoRows,    // nothing found: sale_sort keeps the previous result
        ManyNames, // a shop number of several counter names: the rest keep their codes
        Filled,
    } outcome = Outcome::Filled;
    QString message; // the text to show for the outcomes but Filled and NoRows
};

struct Counter {
    QString name, tele, fax, address;
};

class VipPurchases {
public:
    VipPurchases(db::Database& main, db::Database& product) : main_(main), product_(product) {}

    PurchaseRun run(const PurchaseCriteria& criteria);
    void clear(); // empties sale_sort
    int rowCount();
    // "零元整" without rows, else the words of the total of Sum (the leading
    // number of each trimmed text).
    QString totalCaption();
    // The counter of a shown row's shop: exactly one counter of that name.
    std::optional<Counter> counter(const QString& shop);

    // The criteria lists.
    QStringList barcodes();
    QStringList cardNumbers();
    QStringList counterNames();

private:
    void nameShops(PurchaseRun* run);
    db::Database& main_;
    db::Database& product_;
};

} // namespace pos
