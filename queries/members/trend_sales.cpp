/*
 * Declares the sale trend charts for counters, employee purchases and distributors. The counter
 * and distributor charts offer a party box with an item for all parties; the employee chart has no
 * party and uses a fixed word instead. The three are returned as one list.
 */
#include "documents/counter_sale.h"
#include "documents/employee_purchase.h"
#include "queries/trend_member.h"

namespace queries {

QList<TrendMember> saleTrendMembers()
{
    TrendMember counter{.window = QStringLiteral("zhuangui_salerGraph"),
                        .caption = QStringLiteral("专柜销售图形分析"),
                        .kind = &documents::counterSaleKind(),
                        .partyBoxText = QStringLiteral("专柜"),
                        .allItem = QStringLiteral("所有专柜"),
                        .chartTable = QStringLiteral("zhuangui_temp_report_sale"),
                        .emptyMessage = QStringLiteral("无数据，请选择专柜！"),
                        .helpTopic = 100,
                        .titleAtDraw = true};
    // With TrendParty::None there is no party to choose, so partyBoxText and allItem are left out
    // and the empty message asks for a time span instead of a party.
    TrendMember employee{.window = QStringLiteral("Work_Graph_Form"),
                         .caption = QStringLiteral("员购图形分析"),
                         .kind = &documents::employeePurchaseKind(),
                         .party = TrendParty::None,
                         .fixedPartyWord = QStringLiteral("员购"),
                         .chartTable = QStringLiteral("work_temp_report_sale"),
                         .emptyMessage = QStringLiteral("无数据，请选择时间段！"),
                         .helpTopic = 70};
    // Like the counter member it sets titleAtDraw, and it is the one of the three that sets
    // tenSpans.
    TrendMember distributor{.window = QStringLiteral("saler_saleGraph"),
                            .caption = QStringLiteral("经销商销售图形分析"),
                            .kind = &documents::distributorSaleKind(),
                            .partyBoxText = QStringLiteral("经销商"),
                            .allItem = QStringLiteral("所有经销商"),
                            .chartTable = QStringLiteral("saler_temp_report_sale"),
                            .emptyMessage = QStringLiteral("无数据，请选择经销商！"),
                            .helpTopic = 120,
                            .tenSpans = true,
                            .titleAtDraw = true};
    return {counter, employee, distributor};
}

} // namespace queries
