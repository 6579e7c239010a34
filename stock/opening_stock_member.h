// The opening-stock entry design (opening_stock_form): the staging list of
// one side, typed or imported, and its carry into stock. One descriptor per
// member; the texts that differ between members are fields, not branches.
#pragma once

#include "stock/kucun_sides.h"

#include <QList>
#include <QString>

namespace stock {

struct OpeningStockMember {
    QString window{}, caption{};
    Book book = Book::Company;
    QString importKind{}; // companyqc (adds to the list), zhuanguiqc / salerqc (replace it)
    QString importTip{};  // "导入库存" / "导入到库存"
    QString editRefused{}; // edit of a row that is not there
    QString saveError{};   // any failure of a save
    QString queryEmpty{};  // a query that finds nothing
    bool queryNeedsBarcode = false; // company: "条码未选！"
    QString priceFormat{}; // the grid's price column
    const Side& side() const { return stock::side(book); }
};

using OpeningStockMemberOf = const OpeningStockMember& (*)();
const OpeningStockMember& company_in_kc();
const OpeningStockMember& zhuangui_init_kc();
const OpeningStockMember& saler_init_kc();
const QList<OpeningStockMemberOf>& openingStockMembers();

} // namespace stock
