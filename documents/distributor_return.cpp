#include "documents/distributor_return.h"

#include "documents/returns.h"

namespace documents {

namespace {

DocumentFormMember makeDistributorReturnKind()
{
    DocumentFormMember k = partyReturnMember({
        .window = QStringLiteral("supplier_back_form"), .caption = QStringLiteral("经销商退货系统"),
        .title = QStringLiteral("经销商退货单"), .partyWord = QStringLiteral("经销商"),
        .headTable = QStringLiteral("saler_back_head"), .lineTable = QStringLiteral("saler_back_body"),
        .postedLineTable = QStringLiteral("saler_back_body_kc"), .prefix = QStringLiteral("JXSTH"),
        .party = {QStringLiteral("saler_base"), QStringLiteral("saler_id"), QStringLiteral("name"),
                  QStringLiteral("id"), QStringLiteral("idname"), QStringLiteral("经销商"), false, {}},
        // The company row keeps its price; its money grows by the goods' worth.
        .book = Book::Distributor, .companyValue = Valuation::LineMoneyAdded,
        .chooseParty = QStringLiteral("请选择退货经销商！"),
        // A new line and a corrected one are refused with the same text.
        .sourceStockShort = QStringLiteral("库存不足，请检查输入的退货数量！"),
        .partyIdCaption = QStringLiteral("经销商编号"), .reverseQuestion = QStringLiteral("确定要冲红吗"),
        .rowDeleteCode = 8, .reportTemplate = QStringLiteral("backsaler.rpt"),
        .importTempTable = QStringLiteral("saler_padian"), .importKind = QStringLiteral("salerback"),
    });
    // A distributor's row made for goods it never held is priced 0 where the
    // line has no price; a company row made for goods it never held takes
    // the line's quantity, price, money, number, party and seven attributes,
    // the rest (the custom segments among them) left at the table's defaults.
    k.legs[0].madeRowBlankPriceIsZero = true;
    k.legs[1].arrivingRowColumns = {"no1",    "barcode", "m_huohao", "m_year",  "m_sehao",  "m_month",  "m_type",
                                    "m_ling", "m_chima", "amount1",  "price",   "summoneny", "idname"};
    return k;
}

} // namespace

const DocumentFormMember& distributorReturnKind()
{
    static const DocumentFormMember kind = makeDistributorReturnKind();
    return kind;
}

} // namespace documents
