/*
 * Declares the query windows for distributor deliveries: six line queries, a ranking and a
 * multi-barcode query. The line queries share one source by pointer, so whatever that source holds
 * applies to each of them. The ranking works on a copy, whose panel it swaps for a reboxed one.
 */
#include "queries/line_query_member.h"
#include "queries/ranking_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> distributorDeliveryMembers()
{
    const QString kind = QStringLiteral("经销商进货");
    const KindSource* s = &distributorDeliverySource();
    using C = Criterion;
    // The party row gives a seventh value, its own text for a query without records; the other
    // five rows leave that setting at its default.
    return {
        {QStringLiteral("saler_in_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("saler_in_saler"), kind, QStringLiteral("按经销商查询"), s, C::Party, QStringLiteral("sql_Saler.rpt"),
         QStringLiteral("没有查询记录！")},
        {QStringLiteral("saler_in_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("saler_in_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("saler_in_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("saler_in_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
}

RankingMember distributorDeliveryRanking()
{
    RankingMember m;
    m.window = QStringLiteral("saler_sort");
    m.caption = QStringLiteral("经销商进货排行统计");
    m.source = distributorDeliverySource();
    // Reads the panel from the copy made just above and writes the result back there, so the
    // source must be assigned first. The line queries keep the panel of the shared source.
    m.source.panel = documents::reboxedPanel(m.source.panel, QStringLiteral("zhuangui"));
    m.reportTemplate = QStringLiteral("saler_tongji.rpt");
    m.numberLabel = QStringLiteral("进货单号");
    m.partyLabel = QStringLiteral("经销商");
    m.dateLabel = QStringLiteral("进货日期");
    m.toLabel = QStringLiteral("到");
    // The counter delivery ranking chooses the same filling, while the distributor return ranking
    // keeps all rows.
    m.listFill = ListFill::Skipping;
    m.noHeadMessage = QStringLiteral("没有统计条件的记录！");
    return m;
}

MultiBarcodeMember distributorDeliveryBarcodesMember()
{
    return multiBarcodeMember(QStringLiteral("saler_in_barcodes"),
                              QStringLiteral("经销商进货"), &distributorDeliverySource());
}

} // namespace queries
