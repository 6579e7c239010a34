#include "documents/query_form.h"

#include "documents/layouts.h"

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
    k.grid = {{"barcode", QStringLiteral("条码")},
              {"m_huohao", QStringLiteral("名称")},
              {"m_year", QStringLiteral("年份"), F::Text, Segment::Year},
              {"m_month", QStringLiteral("季节"), F::Text, Segment::Month},
              {"m_type", QStringLiteral("款式"), F::Text, Segment::Type},
              {"m_ling", QStringLiteral("领"), F::Text, Segment::Ling},
              {"m_sehao", QStringLiteral("色号"), F::Text, Segment::Sehao},
              {"m_chima", QStringLiteral("尺码"), F::Text, Segment::Chima},
              {"m_define1", QStringLiteral("自定义1"), F::Text, Segment::Define1},
              {"m_define2", QStringLiteral("自定义2"), F::Text, Segment::Define2},
              {"m_define3", QStringLiteral("自定义3"), F::Text, Segment::Define3},
              {"price", QStringLiteral("价格"), F::Price},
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
