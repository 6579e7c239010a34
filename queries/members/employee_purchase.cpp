#include "queries/line_query_member.h"
#include "queries/ranking_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> employeePurchaseMembers()
{
    const QString kind = QStringLiteral("员购");
    const KindSource* s = &employeePurchaseSource();
    using C = Criterion;
    return {
        {QStringLiteral("work_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("work_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("work_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("work_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("work_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
}

// Employee purchases have no party: no party criterion, an empty party slot
// in the print, and every run ends with a box.
RankingMember employeePurchaseRanking()
{
    RankingMember m;
    m.window = QStringLiteral("work_sort");
    m.caption = QStringLiteral("员购排行统计");
    m.source = employeePurchaseSource();
    m.source.roundLineMoney = true;
    for (auto& c : m.source.grid)
        if (c.field == QLatin1String("price")) c.format = CellFormat::Price;
    m.reportTemplate = QStringLiteral("work_tongji.rpt");
    m.numberLabel = QStringLiteral("员购单号");
    m.dateLabel = QStringLiteral("购买日期");
    m.noHeadMessage = QStringLiteral("没有统计记录！");
    m.alwaysMessage = QStringLiteral("统计结束！");
    return m;
}

MultiBarcodeMember employeePurchaseBarcodesMember()
{
    MultiBarcodeMember m = multiBarcodeMember(QStringLiteral("work_barcodes"),
                                              QStringLiteral("员购"), &employeePurchaseSource());
    m.clearKeepsList = true;
    return m;
}

} // namespace queries
