// The three members of the opening-stock entry design.
#include "stock/opening_stock_member.h"

namespace stock {

// Built on the first call and kept until the program ends, so windows and services can hold the
// reference. Designated initializers must follow the order of the fields in the struct.
const OpeningStockMember& company_in_kc()
{
    // With queryNeedsBarcode set, a query with a blank barcode is refused instead of listing
    // everything.
    static const OpeningStockMember m{.window = "company_in_kc", .caption = "公司期初库存值设置",
                                      .book = Book::Company, .importKind = "companyqc", .importTip = "导入库存",
                                      .editRefused = "库存中没有该条码的记录，不能修改！",
                                      .saveError = "错误，检查数据是否输入正确", .queryEmpty = "没有查询条码的记录！",
                                      .queryNeedsBarcode = true, .priceFormat = "￥##0.00"};
    return m;
}

const OpeningStockMember& zhuangui_init_kc()
{
    // queryNeedsBarcode keeps its default of false, so a query may name the party alone, the
    // barcode alone or neither.
    static const OpeningStockMember m{.window = "zhuangui_init_kc", .caption = "专柜期初库存值设置",
                                      .book = Book::Counter, .importKind = "zhuanguiqc", .importTip = "导入到库存",
                                      .editRefused = "库存记录中没有此记录，你不能修改！",
                                      .saveError = "错误，检查数据是输入正确", .queryEmpty = "没有查询记录！",
                                      .priceFormat = "￥#,##0.00"};
    return m;
}

const OpeningStockMember& saler_init_kc()
{
    static const OpeningStockMember m{.window = "saler_init_kc", .caption = "经销商期初库存值设置",
                                      .book = Book::Distributor, .importKind = "salerqc", .importTip = "导入到库存",
                                      .editRefused = "库存记录中没有此记录，你不能修改！",
                                      .saveError = "错误，检查数据是输入正确", .queryEmpty = "没有查询记录！",
                                      .priceFormat = "￥#,##0.00"};
    return m;
}

const QList<OpeningStockMemberOf>& openingStockMembers()
{
    // Holds the functions, not their descriptors. registerOpeningStockWindows walks this list, so
    // a new member gets its window by being added here.
    static const QList<OpeningStockMemberOf> members{company_in_kc, zhuangui_init_kc, saler_init_kc};
    return members;
}

} // namespace stock
