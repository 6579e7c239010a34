/*
 * Declares the query windows for distributor sales: six line queries, a ranking and a
 * multi-barcode query. The line queries and the multi-barcode member are used as built, without
 * later changes. The ranking copies the shared source and gives that copy a reboxed panel.
 */
#include "queries/line_query_member.h"
#include "queries/ranking_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> distributorSaleMembers()
{
    const QString kind = QStringLiteral("经销商销售");
    const KindSource* s = &distributorSaleSource();
    using C = Criterion;
    // The rows store the pointer s, not a copy of the source, so the object behind
    // distributorSaleSource() has to outlive the returned list.
    return {
        {QStringLiteral("saler_out_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("saler_out_saler"), kind, QStringLiteral("按经销商查询"), s, C::Party, QStringLiteral("sql_Saler.rpt")},
        {QStringLiteral("saler_out_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("saler_out_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("saler_out_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("saler_out_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
}

RankingMember distributorSaleRanking()
{
    RankingMember m;
    m.window = QStringLiteral("saler_salesort");
    m.caption = QStringLiteral("经销商销售排行统计");
    m.source = distributorSaleSource();
    // Same step as in the distributor delivery ranking, with the same box name: it takes the
    // copied panel and replaces it in place, so it can't move above the source assignment.
    m.source.panel = documents::reboxedPanel(m.source.panel, QStringLiteral("zhuangui"));
    m.reportTemplate = QStringLiteral("saler_tongji.rpt");
    m.numberLabel = QStringLiteral("销售单号");
    m.partyLabel = QStringLiteral("经销商");
    m.dateLabel = QStringLiteral("销售日期");
    m.clearTip = QStringLiteral("清空查询条件");
    m.noHeadMessage = QStringLiteral("没有统计记录！");
    return m;
}

MultiBarcodeMember distributorSaleBarcodesMember()
{
    return multiBarcodeMember(QStringLiteral("saler_out_barcodes"),
                              QStringLiteral("经销商销售"), &distributorSaleSource());
}

} // namespace queries
