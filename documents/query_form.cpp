#include "documents/query_form.h"

#include "documents/layouts.h"
#include "documents/purchase.h"

namespace documents {

namespace {

using F = GridColumn::Format;

QueryKind makePurchaseQueryKind()
{
    QueryKind k;
    k.window = QStringLiteral("query_form");
    k.caption = QStringLiteral("公司进货记录查询");
    k.title = QStringLiteral("公司进货单综合查询");
    k.headTable = QStringLiteral("cycg_head");
    k.dateColumn = QStringLiteral("date");
    k.partyColumn = QStringLiteral("saler_id");
    k.partyTable = QStringLiteral("supplier_base");
    k.partyKey = QStringLiteral("supplier_id");
    k.lineTable = QStringLiteral("cycg_input");
    k.lineColumns = layout::kPurchaseLine;
    k.workTable = QStringLiteral("cg_query");
    k.dateStamp = QStringLiteral("rkdate");
    k.partyStamp = QStringLiteral("supplier_name");
    k.barcodeMatch = QueryKind::BarcodeMatch::BeginsWith;
    k.noHeadMessage = QStringLiteral("没有查询记录！");
    k.reportTemplate = QStringLiteral("sql.rpt");
    k.numberLabel = QStringLiteral("进货单号");
    k.dateLabel = QStringLiteral("进货日期");
    k.partyLabel = QStringLiteral("供应商");
    k.partyBox = QStringLiteral("namecom");
    // Article and segment columns as in the purchase window's line grid.
    k.grid = purchaseKind().lineGrid.mid(0, 11);
    k.grid += QList<GridColumn>{{"price", QStringLiteral("价格"), F::Price},
                                {"amount1", QStringLiteral("数量"), F::Quantity},
                                {"summoneny", QStringLiteral("小计"), F::Money},
                                {"rkdate", QStringLiteral("入库日期")},
                                {"supplier_name", QStringLiteral("供应商")}};
    return k;
}

} // namespace

const QueryKind& purchaseQueryKind()
{
    static const QueryKind kind = makePurchaseQueryKind();
    return kind;
}

query_form::query_form(QWidget* parent) : document_query_form(purchaseQueryKind(), parent) {}

} // namespace documents
