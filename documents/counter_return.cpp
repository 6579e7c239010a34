#include "documents/counter_return.h"

#include "documents/returns.h"

namespace documents {

namespace {

const QString kChooseCounter = QStringLiteral("请选择专柜！");

DocumentFormMember makeCounterReturnKind()
{
    DocumentFormMember k = returnMember();
    k.window = QStringLiteral("zhuangui_back_form");
    k.caption = QStringLiteral("专柜退货系统");
    k.title = QStringLiteral("专柜退货单");
    k.headTable = QStringLiteral("zhuangui_back_head");
    k.lineTable = QStringLiteral("zhuangui_back_body");
    k.postedLineTable = QStringLiteral("zhuangui_back_body_kc");
    k.prefix = QStringLiteral("ZGTH");
    k.party = {QStringLiteral("zhuangui_base"), QStringLiteral("zhuangui_id"), QStringLiteral("name"),
               QStringLiteral("id"),            QStringLiteral("idname"),      QStringLiteral("专柜"),
               false,                           {}};
    // A counter's line of a barcode; only the head's counter's lines are pending.
    k.mergeKey = {QStringLiteral("barcode"), QStringLiteral("idname")};
    k.messages.newQuestion = QStringLiteral("确定要添加新的专柜退货单据号吗?");
    k.messages.saveNoParty = QStringLiteral("请选择退货专柜！");
    k.messages.saveNoPartyIcon = msgbox::Icon::None;
    k.messages.saveQuestion = QStringLiteral("确定保存吗？");
    k.messages.unfinishedQuestion = QStringLiteral("有未操作完的信息，要返回操作吗？");
    k.messages.cancelQuestion = QStringLiteral("确定要放弃吗？");
    k.messages.postQuestion = QStringLiteral("确定要记帐吗");
    k.messages.partyNotChosen = kChooseCounter;
    k.messages.barcodeNoParty = kChooseCounter;
    k.messages.lineNoParty = kChooseCounter;
    // Nothing looked up, or nothing at the counter: there is nothing to return.
    k.messages.lineNoBarcode = QStringLiteral("专柜没有库存！不能退货！");
    k.messages.noSourceStock = k.messages.lineNoBarcode;
    k.messages.lineNoQuantity = QStringLiteral("数量未输入！");
    k.messages.sourceStockShort = QStringLiteral("专柜库存不足！");
    k.messages.sourceStockShortOnCorrection = QStringLiteral("库存不足，请检查输入的退货数量！");
    k.headGridCaption = k.title;
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("退货单号")},
                  {"date", QStringLiteral("日期")},
                  {"id", QStringLiteral("退货专柜号")},
                  {"memo", QStringLiteral("备注")}};
    k.rowDeleteCode = 9;
    k.reportTemplate = QStringLiteral("backzhuangui.rpt");
    // The counter sends the goods back (Company_in); the company receives
    // them (the _out slots), Fax_out carrying the date.
    k.printHeader = {{"table1", PrintSource::DocumentNumber},      {"Company_in", PrintSource::PartyName},
                     {"Company_out", PrintSource::CompanyName},    {"Tel_out", PrintSource::CompanyTel},
                     {"Address_out", PrintSource::CompanyAddress}, {"Fax_out", PrintSource::HeadDate},
                     {"Num", PrintSource::QuantityTotal},          {"Moneny", PrintSource::MoneyTotal}};
    k.import.tempTable = QStringLiteral("zhuangui_padian");
    k.import.kind = QStringLiteral("zhuanguiback");
    k.import.noParty = QStringLiteral("专柜未选！");
    k.queryFrame.party = QStringLiteral("专柜名称");
    // Goods leave the counter's stock, held as pending on its counters while
    // entered, and come back into company stock. Both rows are re-valued at
    // the line's price; the company's counters do not move.
    k.legs = {{Book::Counter, 0, -1, Valuation::LinePrice, +1},
              {Book::Company, -1, +1, Valuation::LinePrice, 0, false}};
    return k;
}

} // namespace

const DocumentFormMember& counterReturnKind()
{
    static const DocumentFormMember kind = makeCounterReturnKind();
    return kind;
}

} // namespace documents
