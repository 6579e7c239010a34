#include "documents/counter_sale.h"

#include "documents/layouts.h"
#include "documents/segments.h"

namespace documents {

namespace {

using F = GridColumn::Format;

// Every stock refusal of a sale says the same: the counter cannot give that much.
const QString kOverStock = QStringLiteral("出货数量大于库存数，不能出货！");
const QString kNoCounter = QStringLiteral("专柜未选！");

// What the sales of the two selling parties differ in: the party and its
// stock book, the tables, the value rule of the selling stock and the
// texts. Everything else is one sale.
struct Seller {
    QString window, caption, title, partyWord; // partyWord: "专柜" or "经销商"
    QString headTable, lineTable, postedLineTable, prefix, dateColumn;
    Party party;
    Book book;
    Valuation value;
    // What a stock row made for goods the party never held takes of the
    // line (empty: its identity and prices), and which of its prices are 0
    // where the line's are blank.
    QStringList madeRowColumns{};
    QStringList madeRowZeroWhenBlank{};
    QString noParty, chooseParty, barcodeNoParty, postQuestion;
    QString editNoDocument; // "" = the design's text
    bool stockTestFirst = true;
    QString headDateCaption, headIdCaption;
    int rowDeleteCode = 0;
    QString reportTemplate;
    ImportRequest import;
    QString queryFrameParty;
};

DocumentFormMember makeSale(const Seller& s)
{
    DocumentFormMember k;
    k.window = s.window;
    k.caption = s.caption;
    k.title = s.title;
    k.headTable = s.headTable;
    k.lineTable = s.lineTable;
    k.lineColumns = layout::kSalesLine;
    k.postedLineTable = s.postedLineTable;
    k.reversalScratch = QStringLiteral("chonghong_out_zgorsaler");
    k.prefix = s.prefix;
    k.dateColumn = s.dateColumn;
    k.party = s.party;
    k.mergeKey = {QStringLiteral("barcode"), QStringLiteral("idname")};
    k.price = PriceModel::ListAndCharged;
    k.pricePicker = false;
    k.proposedPrice = ProposedPrice::ListPrice;
    k.priceLab.shown = true;
    k.quantityTakesPoint = true;
    k.emptyDiscountOnEnter = QStringLiteral("0.00");
    k.noRateDiscount = QStringLiteral("0");
    k.stockTestFirst = s.stockTestFirst;
    k.messages.newQuestion = QStringLiteral("确定要添加新的%1销售单据号吗?").arg(s.partyWord);
    k.messages.saveNoParty = s.chooseParty;
    k.messages.saveNoPartyIcon = msgbox::Icon::None;
    k.messages.cancelQuestion = QStringLiteral("确定要放弃吗？");
    k.messages.postQuestion = s.postQuestion;
    if (!s.editNoDocument.isEmpty()) {
        k.messages.editNoDocument = s.editNoDocument;
        k.messages.editNoDocumentIcon = msgbox::Icon::Information;
    }
    k.messages.partyNotChosen = s.noParty;
    k.messages.lineNoParty = s.noParty;
    k.messages.barcodeNoParty = s.barcodeNoParty;
    k.messages.unknownBarcode = QStringLiteral("此条码没有建挡,你需要先输入此条码的相关信息");
    k.messages.unknownBarcodeOnEnter = k.messages.unknownBarcode;
    k.messages.unknownBarcodeZeroesPrice = false;
    // Nothing looked up: no stock figure to sell from.
    k.messages.lineNoBarcode = kOverStock;
    k.messages.lineNoQuantity = QStringLiteral("请输入出货的数量");
    k.messages.refusalIcons = {{k.messages.lineNoQuantity, msgbox::Icon::Warning}};
    k.messages.noSourceStock = kOverStock;
    k.messages.sourceStockShort = kOverStock;
    k.messages.pendingOverStock =
        QStringLiteral("如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");
    k.messages.sourceStockLabel = QStringLiteral("最大库存：");
    k.messages.unpostedLabel = QStringLiteral("已销售：");
    // Posting takes the goods out of the document's party: it needs one.
    k.messages.postNoParty = s.chooseParty;
    k.filterCaption = QStringLiteral("销售单查询");
    k.headGridCaption = s.title;
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("销售单号")},
                  {s.dateColumn, s.headDateCaption},
                  {"id", s.headIdCaption},
                  {"memo", QStringLiteral("备注")}};
    k.lineGridCaption = QStringLiteral("相应销售单数据明细");
    k.lineGrid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
                 segmentGridColumns() +
                 QList<GridColumn>{{"price", QStringLiteral("原价"), F::Money},
                                   {"x_price", QStringLiteral("现价"), F::Money},
                                   {"discount", QStringLiteral("扣率"), F::Percent},
                                   {"amount1", QStringLiteral("数量"), F::Quantity},
                                   {"summoneny", QStringLiteral("小计"), F::Money}};
    k.rowDeleteCode = s.rowDeleteCode;
    k.reportTemplate = s.reportTemplate;
    // The party sells; Fax_in carries the date. No company data.
    k.printHeader = {{"table1", PrintSource::DocumentNumber},
                     {"Company_in", PrintSource::PartyName},
                     {"Fax_in", PrintSource::HeadDate},
                     {"Num", PrintSource::QuantityTotal},
                     {"Moneny", PrintSource::MoneyTotal}};
    k.import = s.import;
    k.queryFrame.number = QStringLiteral("销售单号");
    k.queryFrame.date = QStringLiteral("销售日期");
    k.queryFrame.party = s.queryFrameParty;
    // Goods leave the party's own stock, held as pending on the party while
    // the lines are entered.
    k.legs = {{s.book, 0, -1, s.value, +1}};
    // A row made for goods the party never held takes the line's values that
    // are not empty, its prices 0 where the line has none.
    k.legs[0].posting.skipsEmpty = true;
    k.legs[0].posting.columns = s.madeRowColumns;
    k.legs[0].posting.zeroWhenBlank = s.madeRowZeroWhenBlank;
    return k;
}

DocumentFormMember makeCounterSaleKind()
{
    DocumentFormMember k = makeSale({
        .window = QStringLiteral("zhuanguisaler"), .caption = QStringLiteral("专柜销售"),
        .title = QStringLiteral("专柜销售单"), .partyWord = QStringLiteral("专柜"),
        .headTable = QStringLiteral("zhuangui_head_sale"), .lineTable = QStringLiteral("zhuangui_body_sale"),
        .postedLineTable = QStringLiteral("zhuangui_kc_body_sale"), .prefix = QStringLiteral("ZGXS"),
        .dateColumn = QStringLiteral("date"),
        .party = {QStringLiteral("zhuangui_base"), QStringLiteral("zhuangui_id"), QStringLiteral("name"),
                  QStringLiteral("id"), QStringLiteral("idname"), QStringLiteral("专柜编号"), false, {}},
        // The counter's row is re-valued at the line's list price.
        .book = Book::Counter, .value = Valuation::LinePrice,
        // Not the charged x_price.
        .madeRowColumns = QStringList{"no1", "barcode", "price", "discount"} + layout::kAttributes,
        .madeRowZeroWhenBlank = {"price", "discount"},
        .noParty = kNoCounter, .chooseParty = QStringLiteral("请选择专柜！"),
        .barcodeNoParty = QStringLiteral("请选择专柜"),
        .postQuestion = QStringLiteral("确定要记帐吗"),
        .editNoDocument = QStringLiteral("没有单号的数据，不能修改！"),
        .headDateCaption = QStringLiteral("日期"), .headIdCaption = QStringLiteral("专柜编号"),
        .rowDeleteCode = 6, .reportTemplate = QStringLiteral("outzhuangui.rpt"),
        .import = {.tempTable = QStringLiteral("zhuangui_padian"), .kind = QStringLiteral("zhuanguiout"),
                   .noParty = kNoCounter, .callback = QStringLiteral("Command1_Click"),
                   .button = QStringLiteral("Command2"), .buttonCaption = QStringLiteral("导入数据")},
        .queryFrameParty = QStringLiteral("专柜名称"),
    });
    k.labels.date = QStringLiteral("销售日期");
    return k;
}

DocumentFormMember makeDistributorSaleKind()
{
    const QString choose = QStringLiteral("请选择经销商！");
    DocumentFormMember k = makeSale({
        .window = QStringLiteral("saler_saleform"), .caption = QStringLiteral("经销商销售输入"),
        .title = QStringLiteral("经销商销售单"), .partyWord = QStringLiteral("经销商"),
        .headTable = QStringLiteral("saler_head_sale"), .lineTable = QStringLiteral("saler_body_sale"),
        .postedLineTable = QStringLiteral("saler_kc_body_sale"), .prefix = QStringLiteral("JXSXS"),
        .dateColumn = QStringLiteral("buydate"),
        .party = {QStringLiteral("saler_base"), QStringLiteral("saler_id"), QStringLiteral("name"),
                  QStringLiteral("id"), QStringLiteral("idname"), QStringLiteral("经销商"), false, {}},
        // The distributor's row keeps its price; its money falls by the goods' list worth.
        .book = Book::Distributor, .value = Valuation::ListMoneyTaken,
        .madeRowZeroWhenBlank = {"price", "x_price", "discount"},
        .noParty = choose, .chooseParty = choose, .barcodeNoParty = choose,
        .postQuestion = QStringLiteral("确定要记帐吗？记帐将不能修改！"), .editNoDocument = {},
        // Party, price and quantity are asked for before the stock.
        .stockTestFirst = false,
        .headDateCaption = QStringLiteral("日期"), .headIdCaption = QStringLiteral("编号"),
        .rowDeleteCode = 5, .reportTemplate = QStringLiteral("outsaler.rpt"),
        .import = {.tempTable = QStringLiteral("saler_padian"), .kind = QStringLiteral("salerout"),
                   .noParty = QStringLiteral("经销商未选！"), .noPartyFocusesParty = true,
                   .callback = QStringLiteral("Command1_Click"), .button = QStringLiteral("Command2"),
                   .buttonCaption = QStringLiteral("数据导入")},
        .queryFrameParty = QStringLiteral("经销商名称"),
    });
    // Whole pieces only: the quantity box takes no point.
    k.quantityTakesPoint = false;
    // Prices and amounts without the currency sign, the quantity as stored.
    for (GridColumn& c : k.lineGrid) {
        if (c.format == F::Money) c.format = F::Amount;
        if (c.field == QLatin1String("amount1")) c.format = F::Number;
    }
    return k;
}

} // namespace

const DocumentFormMember& counterSaleKind()
{
    static const DocumentFormMember kind = makeCounterSaleKind();
    return kind;
}

const DocumentFormMember& distributorSaleKind()
{
    static const DocumentFormMember kind = makeDistributorSaleKind();
    return kind;
}

} // namespace documents
