/*
 * Declares the query windows for counter sales: six line queries, a ranking and a multi-barcode
 * query. Both barcode windows, the single and the multiple one, get their own clear tip after they
 * are built. The line queries and the multi-barcode member refer to the shared source by pointer,
 * and the ranking holds a copy.
 */
#include "queries/line_query_member.h"
#include "queries/ranking_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> counterSaleMembers()
{
    const QString kind = QStringLiteral("专柜销售");
    const KindSource* s = &counterSaleSource();
    using C = Criterion;
    QList<LineQueryMember> members{
        {QStringLiteral("zhuangui_out_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("zhuangui_out_zhuangui"), kind, QStringLiteral("按专柜查询"), s, C::Party, QStringLiteral("sql_zg.rpt")},
        {QStringLiteral("zhuangui_out_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("zhuangui_out_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("zhuangui_out_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("zhuangui_out_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
    // Index 4 is zhuangui_out_barcode, the fifth row; keep the index in step if rows are added or
    // moved.
    members[4].clearTip = QStringLiteral("清空查询记录 ");
    return members;
}

RankingMember counterSaleRanking()
{
    RankingMember m;
    m.window = QStringLiteral("zhuangui_salesort");
    m.caption = QStringLiteral("专柜销售排行统计");
    m.clearTip = QStringLiteral("清空统计条件");
    // Copied by value: a ranking could change its source here without touching the line queries,
    // as the counter return ranking does.
    m.source = counterSaleSource();
    m.reportTemplate = QStringLiteral("zhuangui_tongji.rpt");
    m.numberLabel = QStringLiteral("销售单号");
    m.partyLabel = QStringLiteral("专柜");
    m.dateLabel = QStringLiteral("销售日期");
    m.toLabel = QStringLiteral("到");
    m.noHeadMessage = QStringLiteral("没有统计的记录！");
    return m;
}

MultiBarcodeMember counterSaleBarcodesMember()
{
    MultiBarcodeMember m = multiBarcodeMember(QStringLiteral("zhuangui_out_barcodes"),
                                              QStringLiteral("专柜销售"), &counterSaleSource());
    // Set after the factory call, which takes no clear tip. The text equals the one on the barcode
    // line query above, trailing blank included.
    m.clearTip = QStringLiteral("清空查询记录 ");
    return m;
}

} // namespace queries
