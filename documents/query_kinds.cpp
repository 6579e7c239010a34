#include "documents/query_kinds.h"

#include "documents/company_return.h"
#include "documents/counter_return.h"
#include "documents/counter_sale.h"
#include "documents/delivery.h"
#include "documents/distributor_return.h"
#include "documents/employee_purchase.h"
#include "documents/layouts.h"
#include "documents/purchase.h"
#include "documents/segments.h"

namespace documents {

namespace {

using F = GridColumn::Format;

QueryKind makePurchaseQueryKind()
{
    QueryKind k;
    k.window = QStringLiteral("query_form");
    k.caption = QStringLiteral("公司进货记录查询");
    k.title = QStringLiteral("公司进货单综合查询");
    k.kind = &purchaseKind();
    k.workTable = QStringLiteral("cg_query");
    k.dateStamp = QStringLiteral("rkdate");
    k.partyStamp = QStringLiteral("supplier_name");
    k.barcodeMatch = QueryKind::BarcodeMatch::BeginsWith;
    k.noHeadMessage = QStringLiteral("没有查询记录！");
    k.reportTemplate = QStringLiteral("sql.rpt");
    k.numberLabel = QStringLiteral("进货单号");
    k.dateLabel = QStringLiteral("进货日期");
    k.partyLabel = QStringLiteral("供应商");
    k.partyBox = QStringLiteral("namecom");
    // Article and segment columns as in the purchase window's line grid.
    k.grid = purchaseKind().lineGrid.mid(0, 11);
    k.grid += QList<GridColumn>{{"price", QStringLiteral("价格"), F::Price},
                                {"amount1", QStringLiteral("数量"), F::Quantity},
                                {"summoneny", QStringLiteral("小计"), F::Money},
                                {"rkdate", QStringLiteral("入库日期")},
                                {"supplier_name", QStringLiteral("供应商")}};
    return k;
}

} // namespace

const QueryKind& purchaseQueryKind()
{
    static const QueryKind kind = makePurchaseQueryKind();
    return kind;
}

namespace {

QueryKind makeDeliveryQueryKind()
{
    QueryKind k;
    k.window = QStringLiteral("zhuangui_query");
    k.caption = QStringLiteral("专柜进货记录查询");
    k.title = QStringLiteral("专柜进货单综合查询");
    k.kind = &deliveryKind();
    k.workTable = QStringLiteral("query_zhuangui");
    k.dateStamp = QStringLiteral("buydate");
    // Each copied line carries its document's counter id.
    k.partyStamp = QStringLiteral("zhuangui_id");
    k.partyStampIsId = true;
    // The total adds each line's amount as the grid shows it, to cents.
    k.roundLineMoney = true;
    k.barcodeMatch = QueryKind::BarcodeMatch::BeginsWith;
    k.noHeadMessage = QStringLiteral("没有查询记录！");
    k.endMessageOnlyWhenEmpty = true;
    k.reportTemplate = QStringLiteral("sql.rpt");
    k.numberLabel = QStringLiteral("进货单号");
    k.dateLabel = QStringLiteral("进货日期");
    k.partyLabel = QStringLiteral("专柜");
    k.partyBox = QStringLiteral("idcom");
    k.grid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
             segmentGridColumns() +
             QList<GridColumn>{{"price", QStringLiteral("价格"), F::Money},
                               {"discount", QStringLiteral("扣率"), F::Percent},
                               {"amount1", QStringLiteral("数量"), F::Quantity},
                               {"summoneny", QStringLiteral("小计"), F::Money},
                               {"buydate", QStringLiteral("购买日期")}};
    k.partyPanel = {{"zhuanguiidtxt", "zhuangui_id", QStringLiteral("专柜编号")},
                    {"zhuanguinametxt", "name", QStringLiteral("专柜名称")},
                    {"zhuanguiteletxt", "tele", QStringLiteral("联系电话")},
                    {"zhuanguiaddrtxt", "address", QStringLiteral("专柜地址")}};
    return k;
}

} // namespace

const QueryKind& deliveryQueryKind()
{
    static const QueryKind kind = makeDeliveryQueryKind();
    return kind;
}

namespace {

QueryKind makeCounterSaleQueryKind()
{
    // The delivery query's frame over the sales lines: each line shows its
    // list price beside the price charged.
    QueryKind k = deliveryQueryKind();
    k.window = QStringLiteral("zhuanguisalerquery");
    k.caption = QStringLiteral("专柜销售查询");
    k.title = QStringLiteral("专柜销售单综合查询");
    k.kind = &counterSaleKind();
    k.workTable = QStringLiteral("query_zhuangui_sale");
    k.reportTemplate = QStringLiteral("sql_sale.rpt");
    k.numberLabel = QStringLiteral("销售单号");
    k.dateLabel = QStringLiteral("购买日期");
    k.grid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
             segmentGridColumns() +
             QList<GridColumn>{{"price", QStringLiteral("原价"), F::Money},
                               {"x_price", QStringLiteral("现价"), F::Money},
                               {"discount", QStringLiteral("扣率"), F::Percent},
                               {"amount1", QStringLiteral("数量"), F::Quantity},
                               {"summoneny", QStringLiteral("小计"), F::Money},
                               {"buydate", QStringLiteral("购买日期")}};
    return k;
}

} // namespace

const QueryKind& counterSaleQueryKind()
{
    static const QueryKind kind = makeCounterSaleQueryKind();
    return kind;
}

namespace {

// The delivery query over the distributors' documents: the same criteria,
// stamps and grid; it has no print.
QueryKind makeDistributorDeliveryQueryKind()
{
    QueryKind k = makeDeliveryQueryKind();
    k.window = QStringLiteral("sale_query");
    k.caption = QStringLiteral("经销商进货记录查询");
    k.title = QStringLiteral("经销商进货单综合查询");
    k.kind = &distributorDeliveryKind();
    k.workTable = QStringLiteral("query_saler");
    k.partyStamp = QStringLiteral("saler_id");
    k.reportTemplate.clear();
    k.partyLabel = QStringLiteral("经销商");
    k.partyPanel = {{"zhuanguiidtxt", "saler_id", QStringLiteral("经销商编号")},
                    {"zhuanguinametxt", "name", QStringLiteral("经销商名称")},
                    {"zhuanguiteletxt", "tele", QStringLiteral("联系电话")},
                    {"zhuanguiaddrtxt", "address", QStringLiteral("经销商地址")}};
    return k;
}

} // namespace

const QueryKind& distributorDeliveryQueryKind()
{
    static const QueryKind kind = makeDistributorDeliveryQueryKind();
    return kind;
}

namespace {

QueryKind makeEmployeePurchaseQueryKind()
{
    QueryKind k;
    k.window = QStringLiteral("work_query");
    k.caption = QStringLiteral("员购查询");
    k.title = QStringLiteral("员购单综合查询");
    k.kind = &employeePurchaseKind();
    k.workTable = QStringLiteral("query_work");
    k.dateStamp = QStringLiteral("buydate");
    // No party: no party criterion, stamp or panel.
    k.roundLineMoney = true;
    k.barcodeMatch = QueryKind::BarcodeMatch::Equals;
    k.noHeadMessage = QStringLiteral("没有查询记录！");
    k.reportTemplate = QStringLiteral("sql_sale.rpt");
    k.numberLabel = QStringLiteral("员购单号");
    k.dateLabel = QStringLiteral("销售日期");
    k.grid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
             segmentGridColumns() +
             QList<GridColumn>{{"price", QStringLiteral("价格"), F::Price},
                               {"amount1", QStringLiteral("数量"), F::Quantity},
                               {"summoneny", QStringLiteral("小计"), F::Money},
                               {"buydate", QStringLiteral("员购日期")}};
    return k;
}

} // namespace

const QueryKind& employeePurchaseQueryKind()
{
    static const QueryKind kind = makeEmployeePurchaseQueryKind();
    return kind;
}

namespace {

QueryKind makeCompanyReturnQueryKind()
{
    QueryKind k;
    k.window = QStringLiteral("company_query_form");
    k.caption = QStringLiteral("公司退货查询");
    k.title = QStringLiteral("公司退货单综合查询");
    k.kind = &companyReturnKind();
    k.workTable = QStringLiteral("query_company_back");
    k.dateStamp = QStringLiteral("backdate");
    // The supplier's name replaces the id each copied line brings.
    k.partyStamp = QStringLiteral("idname");
    k.barcodeMatch = QueryKind::BarcodeMatch::BeginsWith;
    k.noHeadMessage = QStringLiteral("没有查询条件的记录！");
    k.reportTemplate = QStringLiteral("sql_back.rpt");
    k.numberLabel = QStringLiteral("退货单号");
    k.dateLabel = QStringLiteral("退货日期");
    k.partyLabel = QStringLiteral("供应商");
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
    k.grid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
             segmentGridColumns() +
             QList<GridColumn>{{"price", QStringLiteral("价格"), F::Price},
                               {"amount1", QStringLiteral("数量"), F::Quantity},
                               {"summoneny", QStringLiteral("小计"), F::Money},
                               {"backdate", QStringLiteral("退货日期")},
                               {"idname", QStringLiteral("供应商")}};
    k.partyPanel = {{"supplieridtxt", "supplier_id", QStringLiteral("供应商编号")},
                    {"suppliernametxt", "name", QStringLiteral("供应商名称")},
                    {"supplierteletxt", "tele", QStringLiteral("联系电话")},
                    {"supplieraddrtxt", "address", QStringLiteral("供应商地址")}};
    return k;
}

} // namespace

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
    k.window = QStringLiteral("quersaler_saleform");
    k.caption = QStringLiteral("经销商销售查询");
    k.title = QStringLiteral("经销商销售单综合查询");
    k.kind = &distributorSaleKind();
    k.workTable = QStringLiteral("query_saler_sale");
    k.partyStamp = QStringLiteral("saler_id");
    k.dateLabel = QStringLiteral("销售日期");
    k.partyLabel = QStringLiteral("经销商");
    k.partyPanel = distributorDeliveryQueryKind().partyPanel;
    return k;
}

// The counter return's query is the company return's over the counters: the
// head's counter id is stamped, each line's money enters the total rounded
// to cents, and "查询结束！" comes only when no line was found.
QueryKind makeCounterReturnQueryKind()
{
    QueryKind k = makeCompanyReturnQueryKind();
    k.window = QStringLiteral("zhuangui_back_query_form");
    k.caption = QStringLiteral("专柜退货查询");
    k.title = QStringLiteral("专柜退货单综合查询");
    k.kind = &counterReturnKind();
    k.workTable = QStringLiteral("query_zhuangui_back");
    k.partyStampIsId = true;
    k.roundLineMoney = true;
    k.noHeadMessage = QStringLiteral("没有查询记录！");
    k.endMessageOnlyWhenEmpty = true;
    k.partyLabel = QStringLiteral("专柜");
    k.toBox = QStringLiteral("backtocom");
    k.toPicker = QStringLiteral("backtocombo1");
    k.grid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
             segmentGridColumns() +
             QList<GridColumn>{{"price", QStringLiteral("单价"), F::Price},
                               {"amount1", QStringLiteral("数量"), F::Quantity},
                               {"summoneny", QStringLiteral("小计"), F::Money},
                               {"backdate", QStringLiteral("退货日期")}};
    k.partyPanel = {{"zhuanguiidtxt", "zhuangui_id", QStringLiteral("专柜编号")},
                    {"zhuanguinametxt", "name", QStringLiteral("专柜名称")},
                    {"zhuanguiteletxt", "tele", QStringLiteral("联系电话")},
                    {"zhuanguiaddrtxt", "address", QStringLiteral("专柜地址")}};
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

namespace {

// The distributor return's query is the counter return's over the
// distributors: the head's distributor id is stamped on each line.
QueryKind makeDistributorReturnQueryKind()
{
    QueryKind k = counterReturnQueryKind();
    k.window = QStringLiteral("saler_back_query_form");
    k.caption = QStringLiteral("经销商退货查询");
    k.title = QStringLiteral("经销商退货单综合查询");
    k.kind = &distributorReturnKind();
    k.workTable = QStringLiteral("query_saler_back");
    k.partyLabel = QStringLiteral("经销商");
    k.toBox = QStringLiteral("backtocombo");
    k.partyPanel = {{"saleridtxt", "saler_id", QStringLiteral("经销商编号")},
                    {"salernametxt", "name", QStringLiteral("名称")},
                    {"salerteletxt", "tele", QStringLiteral("联系电话")},
                    {"saleraddrtxt", "address", QStringLiteral("地址")}};
    return k;
}

} // namespace

const QueryKind& distributorReturnQueryKind()
{
    static const QueryKind kind = makeDistributorReturnQueryKind();
    return kind;
}

} // namespace documents
