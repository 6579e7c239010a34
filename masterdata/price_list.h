// The price list `bar` of the product database, apart from any widget: the
// list in a chosen order or narrowed to one barcode, the save checks against
// the stored barcode length, the "#0.00" price form, delete, and the lookups
// the barcode chooser, the hang tags and the purchase window make.
#pragma once

#include "platform/msgbox/msgbox.h"

#include <QString>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace masterdata {

struct PriceRow {
    QString barcode, name, price, costprice, discount;
    bool operator==(const PriceRow&) const = default;
};

// How the list is read: the whole table in the table's order, ordered by a
// column (a header click), or narrowed to one barcode (the query frame).
struct PriceListQuery {
    enum class Order { Table, Barcode, Name, Price, Discount };
    Order order = Order::Barcode;
    std::optional<QString> barcode; // the query frame's barcode; empty text lists everything
};

// The entry boxes of the price list window.
struct PriceEntry {
    QString barcode, name, costPrice, price;
};

struct PriceRefusal {
    QString message;
    msgbox::Icon icon = msgbox::Icon::None;
    QString focus; // "txtprice", "costPrice", "TxtName", "" for none
};

// "#0.00": "12" -> "12.00", ".5" -> "0.50", "" stays "". A text that does
// not read as a number is returned as it stands.
QString formatPrice(const QString& text);
// True when the text reads wholly as a non-negative decimal number.
bool isPriceText(const QString& text);

// Both name the menu path of the settings window as the main menu has it.
inline const QString kNoStructure = QStringLiteral("请先在“系统”下的“系统设置”中设置条码后，才能添加条码！");
inline const QString kBadLength = QStringLiteral("请检查“系统”下的“系统设置”中”条码位数“的设置是否正确！");

class PriceList {
public:
    PriceList(db::Database& product, db::Database& main) : product_(product), main_(main) {}

    std::vector<PriceRow> rows(const PriceListQuery& q = {});
    qint64 count();
    bool exists(const QString& barcode);

    // Checks an entry and, when nothing refuses it, writes it: a new row,
    // or the row `edited` as the edit read it. Prices are stored "#0.00" and
    // Discount 1. A write the database refuses (a second row with the same
    // barcode) throws db::DbError, an edited row that is no longer stored as
    // read, or an entry the check refuses by then (another program changed
    // the barcode structure), throws RowChangedMeanwhile; neither writes
    // anything.
    std::optional<PriceRefusal> check(const PriceEntry& e);
    void write(const PriceEntry& e, const std::optional<PriceRow>& edited);
    // False when no row had the barcode (another program deleted or renamed it).
    bool remove(const QString& barcode);

    // Hang tags: every condition holds when its text is empty; the price is
    // compared as text in the stored two-decimal form.
    std::vector<PriceRow> tagRows(const QString& barcode, const QString& name, const QString& price);

    // Purchase lines: the cost price of a barcode in the form "#0.00"
    // ("0.00" when it is empty), or nothing when the barcode is not listed.
    std::optional<QString> costPriceFor(const QString& barcode);

private:
    db::Database& product_;
    db::Database& main_;
};

} // namespace masterdata
