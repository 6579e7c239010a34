// The record view's queries over the product database, without widgets: the
// sale lines by barcode, name, shop and day; the VIP sales by card and shop
// joined to their sale lines in one statement; and the operator's own
// condition. Each query opens its own read-only connection, so a condition
// typed by the operator can change nothing, and binds every value.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace pos {

// A ticked box with its text; nullopt when the box is not ticked.
struct SaleCriteria {
    std::optional<QString> barcode, name, shop, date, cardNo;
};

// One grid row: column 0 empty, then 分店号, 流水号, 条码, 名称, 单价, 数量,
// 折率, 小计, 日期 ("2026/12/16"). Kept as one text with the columns'
// bounds: a hundred thousand rows then cost one allocation each, not ten.
class GridRow {
public:
    static constexpr int kColumns = 10;
    void append(QStringView column);
    QString column(int c) const { return text_.mid(bounds_[c], bounds_[c + 1] - bounds_[c]); }

private:
    QString text_;
    std::array<int, kColumns + 1> bounds_{};
    int filled_ = 1; // column 0 is empty
};

struct SaleQueryResult {
    enum class Status { Ok, CannotOpen, Rejected };
    Status status = Status::Ok;
    QString error; // the database's words, or why the input was refused
    std::vector<GridRow> rows; // one per line
};

// 销售记录: `Sale` rows matching the ticked boxes whose text is not empty.
SaleQueryResult querySales(const QString& dbPath, const SaleCriteria& c);
// VIP销售: for each `Sale_VIP` row with the card and shop (a ticked box
// counts even when empty), its sale lines (same number and shop) matching
// the barcode, name and date boxes.
SaleQueryResult queryVipSales(const QString& dbPath, const SaleCriteria& c);
// The `Sale` rows where the operator's condition holds; one statement
// only, on a connection that cannot write.
SaleQueryResult customSaleQuery(const QString& dbPath, const QString& condition);

// "2026-12-16 10:20:00" → "2026/12/16"; other text unchanged.
QString gridDate(const QString& stored);

} // namespace pos
