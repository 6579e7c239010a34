/*
 * Builds the descriptor that turns the shared document design into the company purchase window. It
 * is data only: table names, captions, messages, grid columns, print slots and one stock leg, with
 * no control flow. purchaseKind() hands out a single const instance. Some entries copy or index
 * earlier ones, so the order of assignments matters in places.
 */
#include "documents/purchase.h"

#include "documents/layouts.h"
#include "documents/segments.h"

namespace documents {

namespace {

using F = GridColumn::Format;

DocumentFormMember makePurchaseKind()
{
    // Whatever is not assigned below keeps the default of DocumentFormMember.
    DocumentFormMember k;
    k.window = QStringLiteral("cycg_input_form");
    k.caption = QStringLiteral("公司进货");
    k.title = QStringLiteral("公司进货单");
    k.headTable = QStringLiteral("cycg_head");
    k.lineTable = QStringLiteral("cycg_input");
    k.lineColumns = layout::kPurchaseLine;
    k.reversalScratch = QStringLiteral("chonghong_in_company");
    k.prefix = QStringLiteral("GSJH");
    k.dateColumn = QStringLiteral("date");
    k.labels.serial = QStringLiteral("流水号:");
    k.party = {QStringLiteral("supplier_base"), QStringLiteral("supplier_id"), QStringLiteral("name"),
               QStringLiteral("saler_id"),      QStringLiteral("idname"),      QStringLiteral("供应商"),
               false,                           {}};
    // Lines are keyed by barcode alone here; the party returns add idname to the key.
    k.mergeKey = {QStringLiteral("barcode")};
    k.messages.newQuestion = QStringLiteral("确定要添加新的公司进货单据号吗?");
    k.messages.saveNoParty = QStringLiteral("请选择供应商");
    k.messages.saveNoPartyIcon = msgbox::Icon::Warning;
    k.messages.cancelQuestion = QStringLiteral("确定要放弃添加吗？");
    k.messages.postQuestion = QStringLiteral("确定要记帐吗?记帐后将不能修改！");
    k.messages.partyNotChosen = QStringLiteral("供应商未选！");
    k.messages.lineNoParty = QStringLiteral("请选择供应商！");
    k.messages.unknownBarcode = QStringLiteral("没有此条码的相关信息，请先输入此条码的信息");
    // Copied from the line above, so the text must be set first, and a later change to
    // unknownBarcode would not reach it.
    k.messages.unknownBarcodeOnEnter = k.messages.unknownBarcode;
    k.messages.lineNoBarcode = QStringLiteral("未选条码");
    k.messages.lineNoQuantity = QStringLiteral("数量未输！");
    k.filterCaption = QStringLiteral("进货单查询");
    k.headGridCaption = QStringLiteral("进货单");
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("进货单号")},
                  {"date", QStringLiteral("进货日期")},
                  {"saler_id", QStringLiteral("供应商编号")}};
    k.lineGridCaption = QStringLiteral("相应进货单数据明细");
    // The middle columns come from segmentGridColumns(), between the fixed ones. The outer parts
    // name QList<GridColumn> because a bare brace list cannot be an operand of +.
    k.lineGrid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
                 segmentGridColumns() +
                 QList<GridColumn>{{"price", QStringLiteral("单价"), F::Price},
                                   {"amount1", QStringLiteral("进货数量"), F::Number},
                                   {"summoneny", QStringLiteral("小计金额"), F::Money}};
    k.rowDeleteCode = 1;
    k.reportTemplate = QStringLiteral("incompany.rpt");
    // The supplier is not printed; the document date goes into fax_out.
    k.printHeader = {{"table1", PrintSource::DocumentNumber}, {"Company_in", PrintSource::CompanyName},
                     {"Tel_in", PrintSource::CompanyTel},     {"Fax_in", PrintSource::CompanyFax},
                     {"fax_out", PrintSource::HeadDate},      {"Num", PrintSource::QuantityTotal},
                     {"Moneny", PrintSource::MoneyTotal}};
    k.import.tempTable = QStringLiteral("company_padian");
    k.import.kind = QStringLiteral("companyin");
    // Takes the text set for partyNotChosen above; moved before that assignment it would copy the
    // default instead.
    k.import.noParty = k.messages.partyNotChosen;
    // The goods arrive in company stock at the moving-average cost.
    k.legs = {{Book::Company, -1, +1, Valuation::MovingAverage}};
    // A row the reversal has to make again takes the line's party too.
    k.legs[0].reversal.columns = QStringList{"no1", "barcode", "idname"} + layout::kAttributes;
    return k;
}

} // namespace

const DocumentFormMember& purchaseKind()
{
    // Built on the first call and once only, even when threads race for it. The reference stays
    // valid until the program ends; code that needs a variant copies the descriptor and changes
    // the copy.
    static const DocumentFormMember kind = makePurchaseKind();
    return kind;
}

} // namespace documents
