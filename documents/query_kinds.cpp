#include "documents/query_kinds.h"

namespace documents {

// The combined query over a kind source: its own work table, and its totals
// show the sign before the currency whatever the line queries do.
QueryKind combinedQueryOver(const KindSource& source, const QString& workTable)
{
    QueryKind k;
    k.source = source;
    k.source.workTable = workTable;
    k.source.signAfterCurrency = false;
    k.noHeadMessage = QStringLiteral("没有查询记录！");
    return k;
}

namespace {

// A grid column's format, where this design shows it otherwise.
void setFormat(QList<GridColumn>& grid, const QString& field, CellFormat format)
{
    for (auto& c : grid)
        if (c.field == field) c.format = format;
}

QueryKind makePurchaseQueryKind()
{
    QueryKind k = combinedQueryOver(companyPurchaseSource(), QStringLiteral("cg_query"));
    k.window = QStringLiteral("query_form");
    k.caption = QStringLiteral("公司进货记录查询");
    k.title = QStringLiteral("公司进货单综合查询");
    k.reportTemplate = QStringLiteral("sql.rpt");
    k.dateLabel = QStringLiteral("进货日期");
    k.partyBox = QStringLiteral("namecom");
    return k;
}

QueryKind makeDeliveryQueryKind()
{
    QueryKind k = combinedQueryOver(counterDeliverySource(), QStringLiteral("query_zhuangui"));
    k.window = QStringLiteral("zhuangui_query");
    k.caption = QStringLiteral("专柜进货记录查询");
    k.title = QStringLiteral("专柜进货单综合查询");
    k.endMessageOnlyWhenEmpty = true;
    k.reportTemplate = QStringLiteral("sql.rpt");
    k.dateLabel = QStringLiteral("进货日期");
    k.partyBox = QStringLiteral("idcom");
    return k;
}

} // namespace

const QueryKind& purchaseQueryKind()
{
    static const QueryKind kind = makePurchaseQueryKind();
    return kind;
}

const QueryKind& deliveryQueryKind()
{
    static const QueryKind kind = makeDeliveryQueryKind();
    return kind;
}

namespace {

// The delivery query's frame over the sales lines: each line shows its
// list price beside the price charged.
QueryKind makeCounterSaleQueryKind()
{
    QueryKind k = deliveryQueryKind();
    k.source = combinedQueryOver(counterSaleSource(), QStringLiteral("query_zhuangui_sale")).source;
    k.window = QStringLiteral("zhuanguisalerquery");
    k.caption = QStringLiteral("专柜销售查询");
    k.title = QStringLiteral("专柜销售单综合查询");
    k.reportTemplate = QStringLiteral("sql_sale.rpt");
    k.dateLabel = QStringLiteral("购买日期");
    return k;
}

// The delivery query over the distributors' documents: the same criteria
// and grid, the panel under the counter boxes' names; it has no print.
QueryKind makeDistributorDeliveryQueryKind()
{
    QueryKind k = deliveryQueryKind();
    k.source = combinedQueryOver(distributorDeliverySource(), QStringLiteral("query_saler")).source;
    k.source.panel = reboxedPanel(k.source.panel, QStringLiteral("zhuangui"));
    k.window = QStringLiteral("sale_query");
    k.caption = QStringLiteral("经销商进货记录查询");
    k.title = QStringLiteral("经销商进货单综合查询");
    k.reportTemplate.clear();
    return k;
}

} // namespace

const QueryKind& counterSaleQueryKind()
{
    static const QueryKind kind = makeCounterSaleQueryKind();
    return kind;
}

const QueryKind& distributorDeliveryQueryKind()
{
    static const QueryKind kind = makeDistributorDeliveryQueryKind();
    return kind;
}

namespace {

// No party: no party criterion, stamp or panel. The lines are stamped with
// the purchase date in buydate, and each line's money enters the total
// rounded to cents.
QueryKind makeEmployeePurchaseQueryKind()
{
    QueryKind k = combinedQueryOver(employeePurchaseSource(), QStringLiteral("query_work"));
    k.source.dateStamp = k.source.dateSort = QStringLiteral("buydate");
    k.source.roundLineMoney = true;
    setFormat(k.source.grid, QStringLiteral("price"), CellFormat::Price);
    for (auto& c : k.source.grid)
        if (c.field == QLatin1String("rkdate")) c.field = QStringLiteral("buydate");
    k.window = QStringLiteral("work_query");
    k.caption = QStringLiteral("员购查询");
    k.title = QStringLiteral("员购单综合查询");
    k.barcodeMatch = QueryKind::BarcodeMatch::Equals;
    k.reportTemplate = QStringLiteral("sql_sale.rpt");
    k.dateLabel = QStringLiteral("销售日期");
    return k;
}

// The supplier's name replaces the id each copied line brings; the panel
// finds the supplier through each line's document.
QueryKind makeCompanyReturnQueryKind()
{
    QueryKind k = combinedQueryOver(companyReturnSource(), QStringLiteral("query_company_back"));
    k.source.panel = partyPanel(k.source.kind->party, QStringLiteral("no1"), QStringLiteral("supplier"));
    k.source.panel.throughHead = true;
    k.window = QStringLiteral("company_query_form");
    k.caption = QStringLiteral("公司退货查询");
    k.title = QStringLiteral("公司退货单综合查询");
    k.noHeadMessage = QStringLiteral("没有查询条件的记录！");
    k.reportTemplate = QStringLiteral("sql_back.rpt");
    k.dateLabel = QStringLiteral("退货日期");
    k.partyBox = QStringLiteral("idcom");
    k.fromBox = QStringLiteral("backdatecom");
    k.toBox = QStringLiteral("backtocombo");
    // The return dates print in backdate/backto; the purchase-date slots,
    // which this window has no boxes for, print empty.
    k.printHeader = {{"table1", QueryField::Number},   {"Company_in", QueryField::Colour},
                     {"Tel_in", QueryField::Empty},    {"Fax_in", QueryField::Empty},
                     {"Address_in", QueryField::Size}, {"Company_out", QueryField::Name},
                     {"Tel_out", QueryField::Party},   {"fax_out", QueryField::Barcode},
                     {"address_out", QueryField::Posted}, {"backdate", QueryField::From},
                     {"backto", QueryField::To}};
    return k;
}

} // namespace

const QueryKind& employeePurchaseQueryKind()
{
    static const QueryKind kind = makeEmployeePurchaseQueryKind();
    return kind;
}

const QueryKind& companyReturnQueryKind()
{
    static const QueryKind kind = makeCompanyReturnQueryKind();
    return kind;
}

namespace {

// The counter sales query over the distributors' sales: the same criteria,
// grid and print; each line is stamped with its distributor's id.
QueryKind makeDistributorSaleQueryKind()
{
    QueryKind k = counterSaleQueryKind();
    k.source = combinedQueryOver(distributorSaleSource(), QStringLiteral("query_saler_sale")).source;
    k.source.panel = reboxedPanel(k.source.panel, QStringLiteral("zhuangui"));
    k.window = QStringLiteral("quersaler_saleform");
    k.caption = QStringLiteral("经销商销售查询");
    k.title = QStringLiteral("经销商销售单综合查询");
    k.dateLabel = QStringLiteral("销售日期");
    return k;
}

// The company return's query over a party's returns: the head's party id
// is stamped over each line's idname, which the panel reads; "查询结束！"
// comes only when no line was found.
QueryKind partyReturnQueryKind(const KindSource& source, const QString& workTable)
{
    QueryKind k = companyReturnQueryKind();
    k.source = combinedQueryOver(source, workTable).source;
    k.source.partyStamp = QStringLiteral("idname");
    setFormat(k.source.grid, QStringLiteral("price"), CellFormat::Price);
    k.noHeadMessage = QStringLiteral("没有查询记录！");
    k.endMessageOnlyWhenEmpty = true;
    return k;
}

QueryKind makeCounterReturnQueryKind()
{
    QueryKind k = partyReturnQueryKind(counterReturnSource(), QStringLiteral("query_zhuangui_back"));
    k.window = QStringLiteral("zhuangui_back_query_form");
    k.caption = QStringLiteral("专柜退货查询");
    k.title = QStringLiteral("专柜退货单综合查询");
    k.toBox = QStringLiteral("backtocom");
    k.toPicker = QStringLiteral("backtocombo1");
    return k;
}

QueryKind makeDistributorReturnQueryKind()
{
    QueryKind k = partyReturnQueryKind(distributorReturnSource(), QStringLiteral("query_saler_back"));
    k.source.panel.labels = {QStringLiteral("经销商编号"), QStringLiteral("名称"), QStringLiteral("联系电话"),
                             QStringLiteral("地址")};
    k.window = QStringLiteral("saler_back_query_form");
    k.caption = QStringLiteral("经销商退货查询");
    k.title = QStringLiteral("经销商退货单综合查询");
    return k;
}

} // namespace

const QueryKind& distributorSaleQueryKind()
{
    static const QueryKind kind = makeDistributorSaleQueryKind();
    return kind;
}

const QueryKind& counterReturnQueryKind()
{
    static const QueryKind kind = makeCounterReturnQueryKind();
    return kind;
}

const QueryKind& distributorReturnQueryKind()
{
    static const QueryKind kind = makeDistributorReturnQueryKind();
    return kind;
}

} // namespace documents
