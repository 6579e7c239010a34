#include "documents/delivery.h"

#include "documents/layouts.h"
#include "documents/segments.h"
#include "documents/document_service.h"

namespace documents {

namespace {

using F = GridColumn::Format;

const QString kNoCompanyStock = QStringLiteral("公司没有库存！不能进货！");

DocumentFormMember makeDeliveryKind()
{
    DocumentFormMember k;
    k.window = QStringLiteral("zhuangui_form");
    k.caption = QStringLiteral("专柜进货");
    k.title = QStringLiteral("专柜进货单");
    k.headTable = QStringLiteral("zhuangui_head");
    k.lineTable = QStringLiteral("zhuangui_body");
    k.lineColumns = layout::kDeliveryLine;
    k.postedLineTable = QStringLiteral("zhuangui_body_kc");
    k.reversalScratch = QStringLiteral("chonghong_in_zgorsaler");
    k.prefix = QStringLiteral("ZGJH");
    k.dateColumn = QStringLiteral("buydate");
    k.party = {QStringLiteral("zhuangui_base"), QStringLiteral("zhuangui_id"), QStringLiteral("name"),
               QStringLiteral("id"),            QStringLiteral("idname"),      QStringLiteral("专柜编号"),
               false,                       {}};
    // A counter's line of a barcode; lines of another counter stay apart.
    k.mergeKey = {QStringLiteral("barcode"), QStringLiteral("idname")};
    k.price = PriceModel::ChargedWithRate;
    k.pricePicker = false;
    k.proposedPrice = ProposedPrice::ListPrice;
    k.opensOnFirstHead = true;
    k.messages.newQuestion = QStringLiteral("确定要添加新的专柜进货单据号吗?");
    k.messages.saveNoParty = QStringLiteral("请选择专柜！");
    k.messages.saveNoPartyIcon = msgbox::Icon::None;
    k.messages.cancelQuestion = QStringLiteral("确定要放弃吗？");
    k.messages.postQuestion = QStringLiteral("确定要记帐吗？数据将不能修改！");
    k.messages.partyNotChosen = QStringLiteral("请选择专柜！");
    k.messages.lineNoParty = QStringLiteral("请选择专柜！");
    k.messages.barcodeNoParty = QStringLiteral("请选择专柜！");
    k.messages.unknownBarcode = QStringLiteral("此条码没有建挡,你需要先输入此条码的相关信息");
    k.messages.unknownBarcodeOnEnter = QStringLiteral("公司库存没有此条码，你不能出库");
    k.messages.unknownBarcodeZeroesPrice = false;
    // Nothing looked up yet: no stock figure to deliver from.
    k.messages.lineNoBarcode = kNoCompanyStock;
    k.messages.lineNoQuantity = QStringLiteral("数量未输入！");
    k.messages.noSourceStock = kNoCompanyStock;
    k.messages.sourceStockShort = QStringLiteral("公司库存不足！");
    k.messages.pendingOverStock =
        QStringLiteral("如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");
    k.messages.sourceStockLabel = QStringLiteral("公司库存：");
    k.messages.unpostedLabel = QStringLiteral("已进货：");
    // Posting books the goods on the document's counter: it needs one.
    k.messages.postNoParty = QStringLiteral("请选择专柜！");
    k.filterCaption = QStringLiteral("进货单查询");
    k.headGridCaption = QStringLiteral("专柜进货单");
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("进货单号")},
                  {"buydate", QStringLiteral("进货日期")},
                  {"id", QStringLiteral("专柜编号")},
                  {"memo", QStringLiteral("备注")}};
    k.lineGridCaption = QStringLiteral("相应进货单数据明细");
    k.lineGrid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("货号")}} +
                 segmentGridColumns() +
                 QList<GridColumn>{{"price", QStringLiteral("单价"), F::Price},
                                   {"discount", QStringLiteral("扣率"), F::Percent},
                                   {"amount1", QStringLiteral("进货数量"), F::Quantity},
                                   {"summoneny", QStringLiteral("金额小计"), F::Money}};
    k.rowDeleteCode = 3;
    k.reportTemplate = QStringLiteral("inzhuangui.rpt");
    // The company sends, the counter receives; Fax_out carries the date.
    k.printHeader = {{"table1", PrintSource::DocumentNumber},   {"Company_out", PrintSource::CompanyName},
                     {"Tel_out", PrintSource::CompanyTel},      {"Fax_out", PrintSource::HeadDate},
                     {"Address_out", PrintSource::CompanyAddress}, {"Company_in", PrintSource::PartyName},
                     {"Num", PrintSource::QuantityTotal},       {"Moneny", PrintSource::MoneyTotal}};
    k.import = {.tempTable = QStringLiteral("zhuangui_padian"), .kind = QStringLiteral("zhuanguiin"),
                .noParty = QStringLiteral("专柜未选！"), .button = QStringLiteral("cmdpandian"),
                .buttonCaption = QStringLiteral("数据导入(&D)")};
    k.queryFrame.party = QStringLiteral("专柜名称");
    k.queryFrame.ok = QStringLiteral("查询(&S)");
    k.queryFrame.cancel = QStringLiteral("放弃(&E)");
    // Goods leave company stock, held as pending while the lines are
    // entered, and arrive in the counter's stock at the line's price.
    k.legs = {{Book::Company, -1, -1, Valuation::UnitCostKept, +1}, {Book::Counter, 0, +1, Valuation::LinePrice}};
    return k;
}

} // namespace

const DocumentFormMember& deliveryKind()
{
    static const DocumentFormMember kind = makeDeliveryKind();
    return kind;
}

double vGetUnpostedQuantity(db::Database& main, const QString& barcode, const QString& counterId)
{
    return unpostedQuantity(main, deliveryKind(), barcode, counterId);
}

} // namespace documents
