#include "queries/line_query_member.h"
#include "queries/ranking_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> companyPurchaseMembers()
{
    const QString kind = QStringLiteral("公司进货");
    const KindSource* s = &companyPurchaseSource();
    using C = Criterion;
    return {
        {QStringLiteral("company_in_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("company_in_supplier"), kind, QStringLiteral("按供应商查询"), s, C::Party, QStringLiteral("sql_company.rpt")},
        {QStringLiteral("company_in_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("company_in_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("company_in_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("company_in_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
}

// The purchase ranking: supplier names stamped, totals summed as stored,
// every run ends with a box.
RankingMember companyPurchaseRanking()
{
    RankingMember m;
    m.window = QStringLiteral("company_sort");
    m.caption = QStringLiteral("公司进货排行统计");
    m.source = companyPurchaseSource();
    m.reportTemplate = QStringLiteral("tongji.rpt");
    m.numberLabel = QStringLiteral("进货单号");
    m.partyLabel = QStringLiteral("供应商");
    m.dateLabel = QStringLiteral("进货日期");
    m.toLabel = QStringLiteral("到");
    m.clearCaption = QStringLiteral("清空 ");
    m.frameCaption = true;
    m.noHeadMessage = QStringLiteral("没有查询记录！");
    m.alwaysMessage = QStringLiteral("查询结束！");
    return m;
}

MultiBarcodeMember companyPurchaseBarcodesMember()
{
    return multiBarcodeMember(QStringLiteral("company_in_barcodes"),
                              QStringLiteral("公司进货"), &companyPurchaseSource());
}

} // namespace queries
