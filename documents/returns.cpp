#include "documents/returns.h"

#include "documents/layouts.h"
#include "documents/segments.h"

namespace documents {

DocumentFormMember returnMember()
{
    using F = GridColumn::Format;
    DocumentFormMember k;
    k.lineColumns = layout::kReturnLine;
    k.reversalScratch = QStringLiteral("chonghong_back_zgorsaler");
    k.dateColumn = QStringLiteral("date");
    k.labels.date = QStringLiteral("退货时间");
    k.price = PriceModel::Charged;
    k.pricePicker = false;
    k.proposedPrice = ProposedPrice::ListPrice;
    k.lineMemo = true;
    k.controls = {.headGrid = QStringLiteral("DBGrid2"),
                  .lineGrid = QStringLiteral("DBGrid1"),
                  .quantityTotal = QStringLiteral("amountlab_0"),
                  .moneyTotal = QStringLiteral("MonenyLab"),
                  .stockLabel = QStringLiteral("amountlab_1"),
                  .unpostedLabel = QStringLiteral("amountlab1")};
    k.messages.unknownBarcode = QStringLiteral("此条码没有建挡,你需要先输入此条码的相关信息");
    k.messages.unknownBarcodeOnEnter = k.messages.unknownBarcode;
    k.messages.unknownBarcodeZeroesPrice = false;
    k.messages.pendingOverStock =
        QStringLiteral("如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");
    k.messages.sourceStockLabel = QStringLiteral("最大库存：");
    k.messages.unpostedLabel = QStringLiteral("已退货：");
    k.filterCaption = QStringLiteral("退货单查询");
    k.lineGridCaption = QStringLiteral("相应退货单数据明细");
    k.lineGrid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
                 segmentGridColumns() +
                 QList<GridColumn>{{"amount1", QStringLiteral("退货数量"), F::Number},
                                   {"price", QStringLiteral("价格"), F::Money},
                                   {"summoneny", QStringLiteral("小计"), F::Money},
                                   {"memo", QStringLiteral("备注")}};
    k.import.callback = QStringLiteral("Command2_Click");
    k.import.button = QStringLiteral("Command1");
    k.import.buttonCaption = QStringLiteral("数据导入");
    k.queryFrame.number = QStringLiteral("退货单号");
    k.queryFrame.date = QStringLiteral("退货日期");
    return k;
}

} // namespace documents

namespace documents {

DocumentFormMember partyReturnMember(const ReturningParty& r)
{
    DocumentFormMember k = returnMember();
    k.window = r.window;
    k.caption = r.caption;
    k.title = r.title;
    k.headTable = r.headTable;
    k.lineTable = r.lineTable;
    k.postedLineTable = r.postedLineTable;
    k.prefix = r.prefix;
    k.party = r.party;
    // A party's line of a barcode; only the head's party's lines are pending.
    k.mergeKey = {QStringLiteral("barcode"), QStringLiteral("idname")};
    k.messages.newQuestion = QStringLiteral("确定要添加新的%1退货单据号吗?").arg(r.partyWord);
    k.messages.saveNoParty = QStringLiteral("请选择退货%1！").arg(r.partyWord);
    k.messages.saveNoPartyIcon = msgbox::Icon::None;
    k.messages.saveQuestion = QStringLiteral("确定保存吗？");
    k.messages.unfinishedQuestion = QStringLiteral("有未操作完的信息，要返回操作吗？");
    k.messages.cancelQuestion = QStringLiteral("确定要放弃吗？");
    k.messages.postQuestion = QStringLiteral("确定要记帐吗");
    k.messages.reverseQuestion = r.reverseQuestion;
    k.messages.partyNotChosen = r.chooseParty;
    k.messages.barcodeNoParty = r.chooseParty;
    // No party, nothing looked up, or nothing at the party: there is no
    // stock to return from.
    k.messages.lineNoBarcode = QStringLiteral("%1没有库存！不能退货！").arg(r.partyWord);
    k.messages.lineNoParty = k.messages.lineNoBarcode;
    k.messages.noSourceStock = k.messages.lineNoBarcode;
    k.messages.lineNoQuantity = QStringLiteral("数量未输入！");
    k.messages.sourceStockShort = r.sourceStockShort;
    k.messages.sourceStockShortOnCorrection = QStringLiteral("库存不足，请检查输入的退货数量！");
    k.headGridCaption = r.title;
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("退货单号")},
                  {"date", QStringLiteral("日期")},
                  {"id", r.partyIdCaption},
                  {"memo", QStringLiteral("备注")}};
    k.rowDeleteCode = r.rowDeleteCode;
    k.reportTemplate = r.reportTemplate;
    // The party sends the goods back (Company_in); the company receives
    // them (the _out slots), Fax_out carrying the date.
    k.printHeader = {{"table1", PrintSource::DocumentNumber},      {"Company_in", PrintSource::PartyName},
                     {"Company_out", PrintSource::CompanyName},    {"Tel_out", PrintSource::CompanyTel},
                     {"Address_out", PrintSource::CompanyAddress}, {"Fax_out", PrintSource::HeadDate},
                     {"Num", PrintSource::QuantityTotal},          {"Moneny", PrintSource::MoneyTotal}};
    k.import.tempTable = r.importTempTable;
    k.import.kind = r.importKind;
    k.import.noParty = QStringLiteral("%1未选！").arg(r.partyWord);
    k.queryFrame.party = QStringLiteral("%1名称").arg(r.partyWord);
    // Goods leave the party's stock, held as pending on its counters while
    // entered, its row re-valued at the line's price, and come back into
    // company stock; the company's counters do not move.
    k.legs = {{r.book, 0, -1, Valuation::LinePrice, +1}, {Book::Company, -1, +1, r.companyValue, 0, false}};
    // The party's row made for goods it never held takes the line's values
    // that are not empty, its price 0 where the line has none; the company
    // row made for goods it never held takes the line's quantity, price,
    // money, number, party and seven attributes, the rest (the custom
    // segments among them) left at the table's defaults.
    k.legs[0].posting.skipsEmpty = true;
    k.legs[0].posting.zeroWhenBlank = {"price"};
    k.legs[1].posting.columns = {"no1",    "barcode", "m_huohao", "m_year",  "m_sehao",   "m_month", "m_type",
                                 "m_ling", "m_chima", "amount1",  "price",   "summoneny", "idname"};
    return k;
}

} // namespace documents
