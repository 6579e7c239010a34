#include "documents/counter_sale.h"

#include "documents/layouts.h"
#include "documents/segments.h"

namespace documents {

namespace {

using F = GridColumn::Format;

// Every stock refusal of a sale says the same: the counter cannot give that much.
const QString kOverStock = QStringLiteral("出货数量大于库存数，不能出货！");
const QString kNoCounter = QStringLiteral("专柜未选！");

DocumentFormMember makeCounterSaleKind()
{
    DocumentFormMember k;
    k.window = QStringLiteral("zhuanguisaler");
    k.caption = QStringLiteral("专柜销售");
    k.title = QStringLiteral("专柜销售单");
    k.headTable = QStringLiteral("zhuangui_head_sale");
    k.lineTable = QStringLiteral("zhuangui_body_sale");
    k.lineColumns = layout::kSalesLine;
    k.postedLineTable = QStringLiteral("zhuangui_kc_body_sale");
    k.reversalScratch = QStringLiteral("chonghong_out_zgorsaler");
    k.prefix = QStringLiteral("ZGXS");
    k.dateColumn = QStringLiteral("date");
    k.party = {QStringLiteral("zhuangui_base"), QStringLiteral("zhuangui_id"), QStringLiteral("name"),
               QStringLiteral("id"),            QStringLiteral("idname"),      QStringLiteral("专柜编号"),
               false,                       {}};
    k.mergeKey = {QStringLiteral("barcode"), QStringLiteral("idname")};
    k.price = PriceModel::ListAndCharged;
    k.pricePicker = false;
    k.proposedPrice = ProposedPrice::ListPrice;
    k.quantityTakesPoint = true;
    k.emptyDiscountOnEnter = QStringLiteral("0.00");
    k.messages.newQuestion = QStringLiteral("确定要添加新的专柜销售单据号吗?");
    k.messages.saveNoParty = QStringLiteral("请选择专柜！");
    k.messages.saveNoPartyIcon = msgbox::Icon::None;
    k.messages.cancelQuestion = QStringLiteral("确定要放弃吗？");
    k.messages.postQuestion = QStringLiteral("确定要记帐吗？数据将不能修改！");
    k.messages.partyNotChosen = kNoCounter;
    k.messages.lineNoParty = kNoCounter;
    k.messages.barcodeNoParty = QStringLiteral("请选择专柜");
    k.messages.unknownBarcode = QStringLiteral("此条码没有建挡,你需要先输入此条码的相关信息");
    k.messages.unknownBarcodeOnEnter = k.messages.unknownBarcode;
    k.messages.unknownBarcodeZeroesPrice = false;
    // Nothing looked up: no stock figure to sell from.
    k.messages.lineNoBarcode = kOverStock;
    k.messages.lineNoQuantity = QStringLiteral("请输入出货的数量");
    k.messages.noSourceStock = kOverStock;
    k.messages.sourceStockShort = kOverStock;
    k.messages.pendingOverStock =
        QStringLiteral("如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");
    k.messages.sourceStockLabel = QStringLiteral("最大库存：");
    k.messages.unpostedLabel = QStringLiteral("已销售：");
    // Posting takes the goods out of the document's counter: it needs one.
    k.messages.postNoParty = QStringLiteral("请选择专柜！");
    k.filterCaption = QStringLiteral("销售单查询");
    k.headGridCaption = QStringLiteral("专柜销售单");
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("销售单号")},
                  {"date", QStringLiteral("日期")},
                  {"id", QStringLiteral("专柜编号")},
                  {"memo", QStringLiteral("备注")}};
    k.lineGridCaption = QStringLiteral("相应销售单数据明细");
    k.lineGrid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
                 segmentGridColumns() +
                 QList<GridColumn>{{"price", QStringLiteral("原价"), F::Money},
                                   {"x_price", QStringLiteral("现价"), F::Money},
                                   {"discount", QStringLiteral("扣率"), F::Percent},
                                   {"amount1", QStringLiteral("数量"), F::Quantity},
                                   {"summoneny", QStringLiteral("小计"), F::Money}};
    k.rowDeleteCode = 6;
    k.reportTemplate = QStringLiteral("outzhuangui.rpt");
    // The counter sells; Fax_in carries the date.
    k.printHeader = {{"table1", PrintSource::DocumentNumber},
                     {"Company_in", PrintSource::PartyName},
                     {"Fax_in", PrintSource::HeadDate},
                     {"Num", PrintSource::QuantityTotal},
                     {"Moneny", PrintSource::MoneyTotal}};
    k.import.tempTable = QStringLiteral("zhuangui_padian");
    k.import.kind = QStringLiteral("zhuanguiout");
    k.import.noParty = kNoCounter;
    k.import.callback = QStringLiteral("Command1_Click");
    k.import.button = QStringLiteral("Command2");
    k.import.buttonCaption = QStringLiteral("导入数据");
    k.queryFrame.number = QStringLiteral("销售单号");
    k.queryFrame.date = QStringLiteral("销售日期");
    k.queryFrame.party = QStringLiteral("专柜名称");
    // Goods leave the counter's stock, held as pending on the counter while
    // the lines are entered; the stock row is valued at the line's list price.
    k.legs = {{Book::Counter, 0, -1, Valuation::LinePrice, +1}};
    return k;
}

} // namespace

const DocumentFormMember& counterSaleKind()
{
    static const DocumentFormMember kind = makeCounterSaleKind();
    return kind;
}

} // namespace documents
