/*
 * Declares the query windows for counter deliveries: six line queries, a ranking and a
 * multi-barcode query. The functions fill in settings and return them by value, so each call gives
 * a fresh declaration. The line queries and the barcode member point at the one source that
 * counterDeliverySource() refers to, while the ranking takes a copy.
 */
#include "queries/line_query_member.h"
#include "queries/ranking_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> counterDeliveryMembers()
{
    const QString kind = QStringLiteral("专柜进货");
    const KindSource* s = &counterDeliverySource();
    using C = Criterion;
    // Row order is window, kind, item text, source, criterion, report template; a setting not
    // given here keeps its default.
    return {
        {QStringLiteral("zhuangui_in_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("zhuangui_in_zhuangui"), kind, QStringLiteral("按专柜查询"), s, C::Party, QStringLiteral("sql_zg.rpt")},
        {QStringLiteral("zhuangui_in_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("zhuangui_in_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("zhuangui_in_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("zhuangui_in_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
}

RankingMember counterDeliveryRanking()
{
    RankingMember m;
    m.window = QStringLiteral("zhuangui_sort");
    m.caption = QStringLiteral("专柜进货排行统计");
    m.clearTip = QStringLiteral("清空统计条件");
    m.source = counterDeliverySource();
    // The counter return and counter sale rankings name this template too, so a change to it
    // reaches all three.
    m.reportTemplate = QStringLiteral("zhuangui_tongji.rpt");
    m.numberLabel = QStringLiteral("进货单号");
    m.partyLabel = QStringLiteral("专柜");
    m.dateLabel = QStringLiteral("进货日期");
    m.listFill = ListFill::Skipping;
    m.noHeadMessage = QStringLiteral("没有统计记录！");
    return m;
}

MultiBarcodeMember counterDeliveryBarcodesMember()
{
    return multiBarcodeMember(QStringLiteral("zhuangui_in_barcodes"),
                              QStringLiteral("专柜进货"), &counterDeliverySource());
}

} // namespace queries
