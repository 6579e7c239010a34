/*
 * Declares the query windows for counter returns: six line queries, a ranking and a multi-barcode
 * query. The line queries are built as a table first and then two rows are adjusted by index. The
 * ranking changes its own copy of the source, and the barcode member comes from the common factory
 * with another report.
 */
#include "queries/line_query_member.h"
#include "queries/ranking_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> counterReturnMembers()
{
    const QString kind = QStringLiteral("专柜退货");
    const KindSource* s = &counterReturnSource();
    using C = Criterion;
    QList<LineQueryMember> members{
        {QStringLiteral("zhuangui_back_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("zhuangui_back_zhuangui"), kind, QStringLiteral("按专柜查询"), s, C::Party, QStringLiteral("sql_zg.rpt")},
        {QStringLiteral("zhuangui_back_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("zhuangui_back_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("zhuangui_back_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_back.rpt")},
        {QStringLiteral("zhuangui_back_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
    // The barcode query prints on the returns' own sheet and, finding no
    // line, settles the agent before it declines.
    members[4].restposeBeforeDecline = true;
    // Index 2 is the size query and index 4 above the barcode query. Both follow the row order of
    // the table, so a row inserted before them would move these settings to another window.
    members[2].clearTip = QStringLiteral("清空查询记录");
    return members;
}

// The party return rankings stamp the head's party id into idname, which
// the panel then reads.
RankingMember counterReturnRanking()
{
    RankingMember m;
    m.window = QStringLiteral("zhuangui_backsort");
    m.caption = QStringLiteral("专柜退货排行统计");
    m.clearTip = QStringLiteral("清空统计条件");
    m.source = counterReturnSource();
    // This has to follow the assignment of the source, which would overwrite it. It changes the
    // ranking's copy, so the line queries pointing at counterReturnSource() don't see it.
    m.source.partyStamp = QStringLiteral("idname");
    m.reportTemplate = QStringLiteral("zhuangui_tongji.rpt");
    m.numberLabel = QStringLiteral("退货单号");
    m.partyLabel = QStringLiteral("专柜");
    m.dateLabel = QStringLiteral("退货日期");
    m.returnDates = true;
    m.noHeadMessage = QStringLiteral("没有统计记录！");
    return m;
}

MultiBarcodeMember counterReturnBarcodesMember()
{
    // The last argument replaces the factory's default sql_barcode.rpt, so this window names the
    // same sheet as zhuangui_back_barcode.
    return multiBarcodeMember(QStringLiteral("zhuangui_back_barcodes"),
                              QStringLiteral("专柜退货"), &counterReturnSource(), QStringLiteral("sql_back.rpt"));
}

} // namespace queries
