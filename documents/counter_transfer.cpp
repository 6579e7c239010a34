#include "documents/counter_transfer.h"

#include "documents/query_kinds.h"

#include "documents/layouts.h"
#include "documents/segments.h"

namespace documents {

namespace {

using F = GridColumn::Format;

// A counter in a role: the head keeps its name, each line its id and name.
Party counter(const char* headColumn, const char* lineColumn, const char* lineName, const QString& label)
{
    Party p{QStringLiteral("zhuangui_base"), QStringLiteral("zhuangui_id"), QStringLiteral("name"),
            QLatin1String(headColumn),      QLatin1String(lineColumn),     label,
            true,                           QLatin1String(lineName)};
    p.comboHoldsNames = true;
    return p;
}

DocumentFormMember makeCounterTransferKind()
{
    const QString noSender = QStringLiteral("调出专柜为选！"), noReceiver = QStringLiteral("调入专柜未选！");
    const QString sameCounter = QStringLiteral("不能在同专柜调货！");
    DocumentFormMember k;
    k.window = QStringLiteral("zhuangui_diaohuo");
    k.caption = QStringLiteral("专柜调货单");
    k.title = QStringLiteral("专柜调货单");
    k.headTable = QStringLiteral("zhuangui_diaohuo_head");
    k.lineTable = QStringLiteral("zhuangui_diaohuo_body");
    k.postedLineTable = QStringLiteral("zhuangui_diaohuo_body_kc");
    k.reversalScratch = QStringLiteral("chonghong_diaohuo_zgorsaler");
    k.lineColumns = layout::kTransferLine;
    k.prefix = QStringLiteral("ZGDH");
    k.dateColumn = QStringLiteral("date");
    k.labels.date = QStringLiteral("调货时间：");
    k.party = counter("id", "idname", "idtxt", QStringLiteral("调出专柜"));
    k.party1 = counter("id1", "idname1", "idtxt1", QStringLiteral("调入专柜"));
    k.partiesDiffer = true;
    // A barcode's line between the same two counters.
    k.mergeKey = {QStringLiteral("barcode"), QStringLiteral("idname"), QStringLiteral("idname1")};
    k.price = PriceModel::KeptWithRate;
    // Price and rate follow each other as typed: an empty price box reads 0,
    // a price equal to the list price leaves the rate alone.
    k.discountBoxFormatted = true;
    k.priceKeptOffList = true;
    k.pricePicker = false;
    k.proposedPrice = ProposedPrice::ListPrice;
    // The list price stays in sight while the price is changed.
    k.priceLab = {.shown = true, .format = F::Money, .cleared = {}, .afterLine = {}};
    k.controls = {.headGrid = QStringLiteral("DBGrid"),
                  .lineGrid = QStringLiteral("DBGrid1"),
                  .date = QStringLiteral("datecom"),
                  .partyCombo = QStringLiteral("idname1"),
                  .party1Combo = QStringLiteral("idname2")};

    Messages& m = k.messages;
    m.newQuestion = QStringLiteral("要添加新的专柜调货单据号吗？");
    m.saveNoParty = noSender;
    m.saveNoParty1 = noReceiver;
    m.saveNoPartyIcon = msgbox::Icon::None;
    m.saveQuestion = QStringLiteral("确定保存吗？");
    m.unfinishedQuestion = QStringLiteral("有未操作完的信息，要返回操作吗？");
    m.cancelQuestion = QStringLiteral("确定要放弃吗？");
    m.postQuestion = QStringLiteral("记帐后将不能修改，请小心操作！要记帐吗？");
    m.editPosted = QStringLiteral("已记帐，不能修改！");
    m.deletePosted = QStringLiteral("已记帐不能删除！");
    m.deletePostedIcon = msgbox::Icon::Warning;
    m.postPosted = QStringLiteral("该单已经记过帐！");
    m.postPostedIcon = msgbox::Icon::None;
    m.deleteQuestion = QStringLiteral("确定要删除该单吗？将一起删除该单的记录！");
    m.deleteLineQuestion = QStringLiteral("确定要删行吗？");
    m.barcodeNoParty = QStringLiteral("请选择调出专柜！");
    m.barcodeNoParty1 = QStringLiteral("请选择调入专柜！");
    m.partyNotChosen = m.barcodeNoParty;
    // Both counters must be chosen and differ before a line is taken.
    m.lineNoParty = sameCounter;
    m.lineNoParty1 = sameCounter;
    m.samePartyTwice = sameCounter;
    // Posting books both counters' stock: a counter the base no longer
    // knows would book goods on a row of no counter.
    m.postNoParty = noSender;
    m.postNoParty1 = noReceiver;
    m.unknownBarcode = QStringLiteral("没有该条码的库存！");
    m.unknownBarcodeOnEnter = m.unknownBarcode;
    m.unknownBarcodeZeroesPrice = false;
    m.unknownBarcodeEmptiesEntry = true;
    // Nothing looked up yet: no stock figure to transfer from.
    m.lineNoBarcode = QStringLiteral("没有库存不能调货");
    m.noSourceStock = m.lineNoBarcode;
    m.lineNoQuantity = QStringLiteral("请输入调货数量");
    m.sourceStockShort = QStringLiteral("库存不足，不能调货");
    m.pendingOverStock =
        QStringLiteral("如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");
    m.sourceStockLabel = QStringLiteral("最大库存：");
    m.unpostedLabel = QStringLiteral("已调货：");

    k.filterCaption = QStringLiteral("调货单查询");
    k.headGridCaption = k.title;
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("调货单号")},
                  {"date", QStringLiteral("日期")},
                  {"id", QStringLiteral("调出专柜")},
                  {"id1", QStringLiteral("调入专柜")}};
    k.lineGridCaption = QStringLiteral("相应调货单数据明细");
    k.lineGrid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
                 segmentGridColumns() +
                 QList<GridColumn>{{"idtxt", QStringLiteral("调出专柜")},
                                   {"idtxt1", QStringLiteral("调入专柜")},
                                   {"price", QStringLiteral("单价"), F::Money},
                                   {"amount1", QStringLiteral("数量"), F::Number},
                                   {"summoneny", QStringLiteral("小计金额"), F::Money}};
    k.rowDeleteCode = 11;
    k.reportTemplate = QStringLiteral("diaohuozhuangui.rpt");
    // The sender in the _out slots (Fax_out carrying the date), the receiver in the _in slots.
    k.printHeader = {{"table1", PrintSource::DocumentNumber}, {"Company_out", PrintSource::PartyName},
                     {"Tel_out", PrintSource::PartyTel},      {"Address_out", PrintSource::PartyAddress},
                     {"Fax_out", PrintSource::HeadDate},      {"Company_in", PrintSource::Party1Name},
                     {"Tel_in", PrintSource::Party1Tel},      {"Fax_in", PrintSource::Party1Fax},
                     {"Address_in", PrintSource::Party1Address}, {"Num", PrintSource::QuantityTotal},
                     {"Moneny", PrintSource::MoneyTotal}};
    k.import.tempTable = QStringLiteral("zhuangui_padian");
    k.import.kind = QStringLiteral("zhuanguidiaohuo");
    k.import.noParty = QStringLiteral("调出专柜未选！");
    k.import.noParty1 = noReceiver;
    k.import.callback = QStringLiteral("Command2_Click");
    k.import.button = QStringLiteral("Command1");
    QueryFrameText& q = k.queryFrame;
    q.number = QStringLiteral("调货单号");
    q.date = QStringLiteral("调货日期");
    q.party = QStringLiteral("调出专柜");
    q.party1 = QStringLiteral("调入专柜");
    q.numberBox = QStringLiteral("table1com");
    q.dateBox = QStringLiteral("datetxt");
    q.datePicker = QStringLiteral("datesqltxt");
    q.partyBox = QStringLiteral("idname11");
    q.party1Box = QStringLiteral("idname22");
    q.partyMatch = QueryFrameText::PartyMatch::ExactOrAny;
    // The frame opens empty each time: a date left from the last search
    // would hide the other days' transfers.
    q.closingEmptiesDate = true;
    // Goods leave the sender's stock and arrive in the receiver's, each row
    // keeping its price while its money moves by the line's. While entered,
    // a line holds its quantity as pending on the sender (+q) and the
    // receiver (-q). A receiver row made by posting carries the number of
    // the sender's row the goods came from.
    k.legs = {{Book::Counter, 0, -1, Valuation::LineMoneyAdded, +1},
              {Book::Counter, 1, +1, Valuation::LineMoneyAdded, -1, true, true}};
    // Rows made by posting carry the trimmed barcode (though rows are found
    // by the barcode as stored); the receiver's starts at 0 and takes the
    // goods at the line's price.
    // A reversal gives the posted quantity back only on counters there.
    for (StockLeg& leg : k.legs) {
        leg.posting.makes = BarcodeForm::Trimmed;
        leg.reversalMakesCounters = false;
    }
    k.legs[1].posting.startsAtZero = true;
    return k;
}

QueryKind makeCounterTransferQueryKind()
{
    QueryKind k = combinedQueryOver(counterTransferSource(), QStringLiteral("query_zhuangui_diaohuo"));
    // The sender by the line's id; the receiver's name as the line keeps it.
    k.source.panel.labels = {QStringLiteral("调出专柜"), QStringLiteral("专柜名称"), QStringLiteral("联系电话"),
                             QStringLiteral("专柜地址")};
    k.window = QStringLiteral("zhuangui_diaohuo_query");
    k.caption = QStringLiteral("专柜调货查询");
    k.title = QStringLiteral("专柜调货单综合查询");
    k.noHeadMessage = QStringLiteral("没有查询的记录！");
    k.endMessageOnlyWhenEmpty = true;
    k.reportTemplate = QStringLiteral("sql_diaohuo.rpt");
    k.dateLabel = QStringLiteral("调货日期");
    k.partyBox = QStringLiteral("idcom");
    k.partyCriteria = {{0, QStringLiteral("idcom"), QStringLiteral("调出专柜")},
                       {1, QStringLiteral("idcom1"), QStringLiteral("调入专柜")}};
    k.printHeader = {{"table1", QueryField::Number},    {"Company_in", QueryField::Colour},
                     {"Address_in", QueryField::Size},  {"Company_out", QueryField::Name},
                     {"fax_out", QueryField::Barcode},  {"Tel_out", QueryField::Party},
                     {"backdate", QueryField::Party1},  {"Tel_in", QueryField::From},
                     {"Fax_in", QueryField::To},        {"address_out", QueryField::Posted}};
    return k;
}

} // namespace

const DocumentFormMember& counterTransferKind()
{
    static const DocumentFormMember kind = makeCounterTransferKind();
    return kind;
}

const QueryKind& counterTransferQueryKind()
{
    static const QueryKind kind = makeCounterTransferQueryKind();
    return kind;
}

} // namespace documents
