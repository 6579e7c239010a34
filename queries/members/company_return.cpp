/*
 * Declares the company return windows as data: the line queries, a ranking and a barcode-list
 * window. The line queries point to the shared companyReturnSource, while the ranking changes a
 * copy of its own.
 */
#include "queries/line_query_member.h"
#include "queries/ranking_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> companyReturnMembers()
{
    const QString kind = QStringLiteral("公司退货");
    const KindSource* s = &companyReturnSource();
    using C = Criterion;
    QList<LineQueryMember> members{
        {QStringLiteral("company_back_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("company_back_supplier"), kind, QStringLiteral("按供应商查询"), s, C::Party, QStringLiteral("sql_company.rpt")},
        {QStringLiteral("company_back_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("company_back_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("company_back_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("company_back_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
    // Index 4 is company_back_barcode, counting from 0; an entry inserted before it moves the
    // index.
    members[4].clearTip = QStringLiteral("清空查询条件内容");
    return members;
}

// The company return ranking: the return dates, four more segment criteria,
// the supplier's name stamped into idname and a supplier panel found through
// each row's document; every run ends with a box.
RankingMember companyReturnRanking()
{
    RankingMember m;
    m.window = QStringLiteral("company_backsort");
    m.caption = QStringLiteral("公司退货排行统计");
    m.clearTip = QStringLiteral("清空统计条件");
    // A copy, so the rounding and panel set below stay out of the source the query windows use.
    m.source = companyReturnSource();
    m.source.roundLineMoney = true;
    // Needs m.source.kind, so the source is set first; it also replaces the whole panel, which is
    // why throughHead follows.
    m.source.panel = documents::partyPanel(m.source.kind->party, QStringLiteral("no1"), QStringLiteral("supplier"));
    m.source.panel.throughHead = true;
    m.reportTemplate = QStringLiteral("tongji.rpt");
    m.numberLabel = QStringLiteral("退货单号");
    m.partyLabel = QStringLiteral("供应商");
    m.dateLabel = QStringLiteral("退货日期");
    m.returnDates = true;
    m.segmentCriteria = true;
    m.noHeadMessage = QStringLiteral("没有统计条件的记录！");
    m.alwaysMessage = QStringLiteral("统计结束！");
    return m;
}

// The tip is set after the helper has built the member, and matches the one of
// company_back_barcode.
MultiBarcodeMember companyReturnBarcodesMember()
{
    MultiBarcodeMember m = multiBarcodeMember(QStringLiteral("company_back_barcodes"),
                                              QStringLiteral("公司退货"), &companyReturnSource());
    m.clearTip = QStringLiteral("清空查询条件内容");
    return m;
}

} // namespace queries
