#include "documents/counter_return.h"

#include "documents/returns.h"

namespace documents {

namespace {

DocumentFormMember makeCounterReturnKind()
{
    DocumentFormMember k = partyReturnMember({
        .window = QStringLiteral("zhuangui_back_form"), .caption = QStringLiteral("专柜退货系统"),
        .title = QStringLiteral("专柜退货单"), .partyWord = QStringLiteral("专柜"),
        .headTable = QStringLiteral("zhuangui_back_head"), .lineTable = QStringLiteral("zhuangui_back_body"),
        .postedLineTable = QStringLiteral("zhuangui_back_body_kc"), .prefix = QStringLiteral("ZGTH"),
        .party = {QStringLiteral("zhuangui_base"), QStringLiteral("zhuangui_id"), QStringLiteral("name"),
                  QStringLiteral("id"), QStringLiteral("idname"), QStringLiteral("退货专柜"), false, {}},
        // The company row is re-valued at the line's price, as the counter's is.
        .book = Book::Counter, .companyValue = Valuation::LinePrice,
        .chooseParty = QStringLiteral("请选择专柜！"), .sourceStockShort = QStringLiteral("专柜库存不足！"),
        .partyIdCaption = QStringLiteral("退货专柜号"), .reverseQuestion = QStringLiteral("确定要冲红吗？"),
        .rowDeleteCode = 9, .reportTemplate = QStringLiteral("backzhuangui.rpt"),
        .importTempTable = QStringLiteral("zhuangui_padian"), .importKind = QStringLiteral("zhuanguiback"),
    });
    // The clerk may type a counter's number or name into the party box.
    k.partyTyped = true;
    return k;
}

} // namespace

const DocumentFormMember& counterReturnKind()
{
    static const DocumentFormMember kind = makeCounterReturnKind();
    return kind;
}

} // namespace documents
