#include "documents/delivery.h"

#include "documents/layouts.h"
#include "documents/segments.h"
#include "documents/document_service.h"

namespace documents {

namespace {

using F = GridColumn::Format;

// What the deliveries to the two receiving parties differ in: the party
// and its stock book, the tables, the value rule of the receiving stock
// and the texts. Everything else is one delivery.
struct Receiver {
    QString window, caption, title, partyWord; // partyWord: "专柜" or "经销商"
    QString headTable, lineTable, postedLineTable, prefix;
    Party party;
    Book book;
    Valuation value;
    QString noCompanyStock, lineNoQuantity, unknownBarcodeOnEnter, postQuestion, articleCaption;
    msgbox::Icon refusalIcon = msgbox::Icon::None;
    bool opensOnFirstHead = false;
    int rowDeleteCode = 0;
    QString reportTemplate;
    ImportRequest import;
    QString queryFrameParty;
};

DocumentFormMember makeDelivery(const Receiver& r)
{
    const QString chooseParty = QStringLiteral("请选择%1！").arg(r.partyWord);
    DocumentFormMember k;
    k.window = r.window;
    k.caption = r.caption;
    k.title = r.title;
    k.headTable = r.headTable;
    k.lineTable = r.lineTable;
    k.lineColumns = layout::kDeliveryLine;
    k.postedLineTable = r.postedLineTable;
    k.reversalScratch = QStringLiteral("chonghong_in_zgorsaler");
    k.prefix = r.prefix;
    k.dateColumn = QStringLiteral("buydate");
    k.labels.price = QStringLiteral("价格");
    k.party = r.party;
    // A party's line of a barcode; lines of another party stay apart.
    k.mergeKey = {QStringLiteral("barcode"), QStringLiteral("idname")};
    k.price = PriceModel::ChargedWithRate;
    k.pricePicker = false;
    k.proposedPrice = ProposedPrice::ListPrice;
    k.opensOnFirstHead = r.opensOnFirstHead;
    k.messages.newQuestion = QStringLiteral("确定要添加新的%1单据号吗?").arg(r.caption);
    k.messages.saveNoParty = chooseParty;
    k.messages.saveNoPartyIcon = msgbox::Icon::None;
    k.messages.cancelQuestion = QStringLiteral("确定要放弃吗？");
    k.messages.postQuestion = r.postQuestion;
    k.messages.partyNotChosen = chooseParty;
    k.messages.lineNoParty = chooseParty;
    k.messages.barcodeNoParty = chooseParty;
    k.messages.unknownBarcode = QStringLiteral("此条码没有建挡,你需要先输入此条码的相关信息");
    k.messages.unknownBarcodeOnEnter = r.unknownBarcodeOnEnter;
    k.messages.unknownBarcodeZeroesPrice = false;
    // Nothing looked up yet: no stock figure to deliver from.
    k.messages.lineNoBarcode = r.noCompanyStock;
    k.messages.lineNoQuantity = r.lineNoQuantity;
    k.messages.noSourceStock = r.noCompanyStock;
    k.messages.sourceStockShort = QStringLiteral("公司库存不足！");
    k.messages.entryRefusalIcon = r.refusalIcon;
    k.messages.pendingOverStock =
        QStringLiteral("如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");
    k.messages.sourceStockLabel = QStringLiteral("公司库存：");
    k.messages.unpostedLabel = QStringLiteral("已进货：");
    // Posting books the goods on the document's party: it needs one.
    k.messages.postNoParty = chooseParty;
    k.filterCaption = QStringLiteral("进货单查询");
    k.headGridCaption = r.title;
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("进货单号")},
                  {"buydate", QStringLiteral("进货日期")},
                  {"id", r.partyWord + QStringLiteral("编号")},
                  {"memo", QStringLiteral("备注")}};
    k.lineGridCaption = QStringLiteral("相应进货单数据明细");
    k.lineGrid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", r.articleCaption}} +
                 segmentGridColumns() +
                 QList<GridColumn>{{"price", QStringLiteral("单价"), F::Price},
                                   {"discount", QStringLiteral("扣率"), F::Percent},
                                   {"amount1", QStringLiteral("进货数量"), F::Number},
                                   {"summoneny", QStringLiteral("金额小计"), F::Money}};
    k.rowDeleteCode = r.rowDeleteCode;
    k.reportTemplate = r.reportTemplate;
    // The company sends, the party receives; Fax_out carries the date.
    k.printHeader = {{"table1", PrintSource::DocumentNumber},   {"Company_out", PrintSource::CompanyName},
                     {"Tel_out", PrintSource::CompanyTel},      {"Fax_out", PrintSource::HeadDate},
                     {"Address_out", PrintSource::CompanyAddress}, {"Company_in", PrintSource::PartyName},
                     {"Num", PrintSource::QuantityTotal},       {"Moneny", PrintSource::MoneyTotal}};
    k.import = r.import;
    k.queryFrame.party = r.queryFrameParty;
    k.queryFrame.ok = QStringLiteral("查询(&S)");
    k.queryFrame.cancel = QStringLiteral("放弃(&E)");
    // Goods leave company stock, held as pending while the lines are
    // entered, and arrive in the party's stock at the line's price.
    k.legs = {{Book::Company, -1, -1, Valuation::UnitCostKept, +1}, {r.book, 0, +1, r.value}};
    // The company's row is looked up by the trimmed barcode; one made for
    // goods it never held takes the line's identity where it is not empty.
    k.legs[0].posting.finds = BarcodeForm::Trimmed;
    k.legs[0].posting.skipsEmpty = true;
    return k;
}

DocumentFormMember makeDeliveryKind()
{
    const QString noStock = QStringLiteral("公司没有库存！不能进货！");
    DocumentFormMember k = makeDelivery({
        .window = QStringLiteral("zhuangui_form"), .caption = QStringLiteral("专柜进货"),
        .title = QStringLiteral("专柜进货单"), .partyWord = QStringLiteral("专柜"),
        .headTable = QStringLiteral("zhuangui_head"), .lineTable = QStringLiteral("zhuangui_body"),
        .postedLineTable = QStringLiteral("zhuangui_body_kc"), .prefix = QStringLiteral("ZGJH"),
        .party = {QStringLiteral("zhuangui_base"), QStringLiteral("zhuangui_id"), QStringLiteral("name"),
                  QStringLiteral("id"), QStringLiteral("idname"), QStringLiteral("专柜编号"), false, {}},
        // The counter's row is re-valued at the price of the line that arrives.
        .book = Book::Counter, .value = Valuation::LinePrice,
        .noCompanyStock = noStock, .lineNoQuantity = QStringLiteral("数量未输入！"),
        .unknownBarcodeOnEnter = QStringLiteral("公司库存没有此条码，你不能出库"),
        .postQuestion = QStringLiteral("确定要记帐吗？数据将不能修改！"), .articleCaption = QStringLiteral("货号"),
        .opensOnFirstHead = true, .rowDeleteCode = 3, .reportTemplate = QStringLiteral("inzhuangui.rpt"),
        .import = {.tempTable = QStringLiteral("zhuangui_padian"), .kind = QStringLiteral("zhuanguiin"),
                   .noParty = QStringLiteral("专柜未选！"), .button = QStringLiteral("cmdpandian"),
                   .buttonCaption = QStringLiteral("数据导入(&D)")},
        .queryFrameParty = QStringLiteral("专柜名称"),
    });
    // Its reversal gives the goods back to the counter's row as posting found
    // it, by the barcode as stored.
    k.legs[1].reversal.finds = BarcodeForm::AsStored;
    return k;
}

DocumentFormMember makeDistributorDeliveryKind()
{
    DocumentFormMember k = makeDelivery({
        .window = QStringLiteral("saler_form"), .caption = QStringLiteral("经销商进货"),
        .title = QStringLiteral("经销商进货单"), .partyWord = QStringLiteral("经销商"),
        .headTable = QStringLiteral("saler_head"), .lineTable = QStringLiteral("saler_body"),
        .postedLineTable = QStringLiteral("saler_body_kc"), .prefix = QStringLiteral("JXSJH"),
        .party = {QStringLiteral("saler_base"), QStringLiteral("saler_id"), QStringLiteral("name"),
                  QStringLiteral("id"), QStringLiteral("idname"), QStringLiteral("经销商"), false, {}},
        // The distributor's row keeps its price; its money grows by the goods' worth.
        .book = Book::Distributor, .value = Valuation::LineMoneyAdded,
        .noCompanyStock = QStringLiteral("公司库存没有！不能进货！"),
        .lineNoQuantity = QStringLiteral("请输入出货的数量"),
        .unknownBarcodeOnEnter = QStringLiteral("公司库存没有此条码，你不能出库"),
        .postQuestion = QStringLiteral("确定要记帐吗"), .articleCaption = QStringLiteral("名称"),
        .refusalIcon = msgbox::Icon::Warning,
        .rowDeleteCode = 2, .reportTemplate = QStringLiteral("insaler.rpt"),
        .import = {.tempTable = QStringLiteral("saler_padian"), .kind = QStringLiteral("salerin"),
                   .noParty = QStringLiteral("经销商未选！"), .button = QStringLiteral("cmdpandian"),
                   .buttonCaption = QStringLiteral("数据导入")},
        .queryFrameParty = QStringLiteral("经销商"),
    });
    k.lineGrid.last().caption = QStringLiteral("小计金额");
    k.lineGrid.last().format = F::Price;
    for (GridColumn& c : k.lineGrid) // the rate as stored
        if (c.field == QLatin1String("discount")) c.format = F::Number;
    k.queryFrame.ok = QStringLiteral("查询");
    k.queryFrame.cancel = QStringLiteral("放弃");
    // "放弃" closes the frame and leaves what was typed for the next search.
    k.queryFrame.cancelKeepsTexts = true;
    // The clerk may type a distributor's number or name into the party box.
    k.partyTyped = true;
    return k;
}

} // namespace

const DocumentFormMember& deliveryKind()
{
    static const DocumentFormMember kind = makeDeliveryKind();
    return kind;
}

const DocumentFormMember& distributorDeliveryKind()
{
    static const DocumentFormMember kind = makeDistributorDeliveryKind();
    return kind;
}

double vGetUnpostedQuantity(db::Database& main, const QString& barcode, const QString& counterId)
{
    return unpostedQuantity(main, deliveryKind(), barcode, counterId);
}

} // namespace documents
