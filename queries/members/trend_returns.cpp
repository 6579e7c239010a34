/*
 * Declares the return trend charts for counters, distributors and the company. The three share the
 * same basic fields, and each adds a few settings of its own: key captions for the counters, table
 * and title handling for the company, an opening scope word for the distributors. No help topic is
 * given, so that field keeps its default.
 */
#include "documents/company_return.h"
#include "documents/counter_return.h"
#include "documents/distributor_return.h"
#include "queries/trend_member.h"

namespace queries {

QList<TrendMember> returnTrendMembers()
{
    // The captions for the two keys are given in this member; the company and distributor members
    // below use the defaults.
    TrendMember counter{.window = QStringLiteral("zhuangui_back_graph_form"),
                        .caption = QStringLiteral("专柜退货图形分析"),
                        .kind = &documents::counterReturnKind(),
                        .partyBoxText = QStringLiteral("专柜"),
                        .allItem = QStringLiteral("所有专柜"),
                        .chartTable = QStringLiteral("zhuangui_temp_report_back"),
                        .emptyMessage = QStringLiteral("无数据，请选择专柜！"),
                        .okCaption = QStringLiteral("确定"),
                        .cancelCaption = QStringLiteral("取消")};
    // The table survives the opening; each activation shows "统计图" again.
    TrendMember company{.window = QStringLiteral("company_back_graph_form"),
                        .caption = QStringLiteral("公司退货图形分析"),
                        .kind = &documents::companyReturnKind(),
                        .partyBoxText = QStringLiteral("供应商"),
                        .allItem = QStringLiteral("退货总量"),
                        .chartTable = QStringLiteral("company_temp_report_back"),
                        .emptyMessage = QStringLiteral("无数据，请选择供应商！"),
                        .openingKeepsTable = true,
                        .activationResetsTitle = true};
    // The scope word reads "总额" until the "总量" key.
    TrendMember distributor{.window = QStringLiteral("saler_back_graph_form"),
                            .caption = QStringLiteral("经销商退货图形分析"),
                            .kind = &documents::distributorReturnKind(),
                            .partyBoxText = QStringLiteral("经销商"),
                            .allItem = QStringLiteral("所有经销商"),
                            .chartTable = QStringLiteral("saler_temp_report_back"),
                            .emptyMessage = QStringLiteral("无数据，请选择经销商！"),
                            .openingScopeWord = QStringLiteral("总额")};
    // The list order is set here and not by the declarations above: company is declared second but
    // returned last, at index 2. Code that goes by position depends on this line.
    return {counter, distributor, company};
}

} // namespace queries
