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
    return k;
}

} // namespace

const DocumentFormMember& distributorReturnKind()
{
    static const DocumentFormMember kind = makeDistributorReturnKind();
    return kind;
}

} // namespace documents
