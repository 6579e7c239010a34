#include "documents/company_return.h"

#include "documents/returns.h"

namespace documents {

namespace {

// Nothing looked up, or nothing in stock: there is nothing to return.
const QString kNoStock = QStringLiteral("库存没有，不能退货！");

DocumentFormMember makeCompanyReturnKind()
{
    DocumentFormMember k = returnMember();
    k.window = QStringLiteral("company_back_form");
    k.caption = QStringLiteral("公司退货系统");
    k.title = QStringLiteral("公司退货单");
    k.queryKeyCaption = QStringLiteral("查询");
    k.headTable = QStringLiteral("company_back_head");
    k.lineTable = QStringLiteral("company_back_body");
    k.postedLineTable = QStringLiteral("company_back_body_kc");
    k.prefix = QStringLiteral("GSTH");
    k.party = {QStringLiteral("supplier_base"), QStringLiteral("supplier_id"), QStringLiteral("name"),
               QStringLiteral("saler_id"),      QStringLiteral("idname"),      QStringLiteral("供应商"),
               false,                           {}};
    // A supplier's line of a barcode; every supplier's lines count as pending.
    k.mergeKey = {QStringLiteral("barcode"), QStringLiteral("idname")};
    k.pendingOfEveryParty = true;
    k.messages.newQuestion = QStringLiteral("确定要添加新的公司退货单据号吗?");
    k.messages.saveNoParty = QStringLiteral("请选择退货商！");
    k.messages.saveNoPartyIcon = msgbox::Icon::None;
    k.messages.saveQuestion = QStringLiteral("确定保存吗？");
    k.messages.unfinishedQuestion = QStringLiteral("有未操作完的信息，要返回操作吗？");
    k.messages.cancelQuestion = QStringLiteral("确定要放弃吗？");
    k.messages.postQuestion = QStringLiteral("确定要记帐吗");
    k.messages.partyNotChosen = QStringLiteral("请选择供应商！");
    k.messages.barcodeNoParty = QStringLiteral("请选择供应商！");
    k.messages.lineNoParty = QStringLiteral("请先选择供应商！");
    k.messages.lineNoBarcode = kNoStock;
    k.messages.noSourceStock = kNoStock;
    k.messages.lineNoQuantity = QStringLiteral("请输入退货的数量");
    k.messages.sourceStockShort = QStringLiteral("库存不足，请检察要退货的数量！");
    k.messages.entryRefusalIcon = msgbox::Icon::Warning;
    k.messages.refusalIcons = {{k.messages.sourceStockShort, msgbox::Icon::None}};
    k.headGridCaption = QStringLiteral("公司退货单");
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("退货单号")},
                  {"date", QStringLiteral("日期")},
                  {"saler_id", QStringLiteral("供应商编号")}};
    k.rowDeleteCode = 7;
    k.reportTemplate = QStringLiteral("backcompany.rpt");
    // The company sends the goods (the _in slots), the supplier receives
    // them; Fax_out carries the date.
    k.printHeader = {{"table1", PrintSource::DocumentNumber}, {"Company_in", PrintSource::CompanyName},
                     {"Tel_in", PrintSource::CompanyTel},     {"Fax_in", PrintSource::CompanyFax},
                     {"Address_in", PrintSource::CompanyAddress}, {"Company_out", PrintSource::PartyName},
                     {"Fax_out", PrintSource::HeadDate},      {"Num", PrintSource::QuantityTotal},
                     {"Moneny", PrintSource::MoneyTotal}};
    k.import.tempTable = QStringLiteral("company_padian");
    k.import.kind = QStringLiteral("companyback");
    k.import.noParty = QStringLiteral("供应商未选！");
    k.queryFrame.party = QStringLiteral("供应商");
    // Goods leave company stock, held as pending on the company counters
    // while entered; posting takes out quantity x the line's price.
    k.legs = {{Book::Company, -1, -1, Valuation::LineMoneyAdded, +1}};
    // A row made for goods the company never held takes the line's values
    // that are not empty, its price 0 where the line has none.
    k.legs[0].posting.skipsEmpty = true;
    k.legs[0].posting.zeroWhenBlank = {"price"};
    return k;
}

} // namespace

const DocumentFormMember& companyReturnKind()
{
    static const DocumentFormMember kind = makeCompanyReturnKind();
    return kind;
}

} // namespace documents
