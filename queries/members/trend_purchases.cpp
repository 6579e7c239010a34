/*
 * Declares the purchase trend charts for the company, the counters and the distributors. Each
 * declaration ties a window to a document kind, a party box, a chart table and its messages, and
 * the three are returned together as a list.
 */
#include "documents/delivery.h"
#include "documents/purchase.h"
#include "queries/trend_member.h"

namespace queries {

QList<TrendMember> purchaseTrendMembers()
{
    // Designated initializers must follow the order in which TrendMember declares its fields, and
    // a field left out keeps its default. The kind is held by address, so the object it refers to
    // must outlive the member.
    TrendMember company{.window = QStringLiteral("Company_Graph_form"),
                        .caption = QStringLiteral("公司进货图形分析"),
                        .kind = &documents::purchaseKind(),
                        .partyBoxText = QStringLiteral("供应商"),
                        .allItem = QStringLiteral("进货总量"),
                        .chartTable = QStringLiteral("cycg_temp_report_in"),
                        .emptyMessage = QStringLiteral("无数据，请选择供应商！"),
                        .helpTopic = 10};
    // Each of the three names its own chart table; a copied declaration needs a new table name as
    // well as a new window.
    TrendMember counter{.window = QStringLiteral("zhuangui_Graph"),
                        .caption = QStringLiteral("专柜进货图形分析"),
                        .kind = &documents::deliveryKind(),
                        .partyBoxText = QStringLiteral("专柜"),
                        .allItem = QStringLiteral("所有专柜"),
                        .chartTable = QStringLiteral("zhuangui_temp_report_in"),
                        .emptyMessage = QStringLiteral("无数据,请选择专柜！"),
                        .helpTopic = 30};
    TrendMember distributor{.window = QStringLiteral("Saler_Graph_form"),
                            .caption = QStringLiteral("经销商进货图形分析"),
                            .kind = &documents::distributorDeliveryKind(),
                            .partyBoxText = QStringLiteral("经销商"),
                            .allItem = QStringLiteral("所有经销商"),
                            .chartTable = QStringLiteral("saler_temp_report_in"),
                            .emptyMessage = QStringLiteral("无数据，请选择经销商！"),
                            .helpTopic = 50};
    // Copies the three into the list: company at index 0, counter at 1, distributor at 2.
    return {company, counter, distributor};
}

} // namespace queries
