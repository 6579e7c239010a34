/*
 * Declares the query windows for distributor returns: six line queries, a ranking and a
 * multi-barcode query. The line queries need no adjustment after the table. The ranking differs
 * most from its neighbours: it changes the stamp and the panel labels on its own copy of the
 * source and sets its own rules for list, order and 前 N.
 */
#include "queries/line_query_member.h"
#include "queries/ranking_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> distributorReturnMembers()
{
    const QString kind = QStringLiteral("经销商退货");
    const KindSource* s = &distributorReturnSource();
    using C = Criterion;
    return {
        {QStringLiteral("saler_back_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("saler_back_saler"), kind, QStringLiteral("按经销商查询"), s, C::Party, QStringLiteral("sql_Saler.rpt")},
        {QStringLiteral("saler_back_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("saler_back_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("saler_back_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("saler_back_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
}

// Lists keep every row; without 前 N the rows stay in document order, and
// coming back to the window keeps the 前 N choice.
RankingMember distributorReturnRanking()
{
    RankingMember m;
    m.window = QStringLiteral("saler_backsort");
    m.caption = QStringLiteral("经销商退货排行统计");
    m.clearTip = QStringLiteral("清空统计条件");
    m.source = distributorReturnSource();
    // Stamp and labels are written to the ranking's copy, after the assignment that would
    // otherwise replace them; the source shared by the line queries is left alone.
    m.source.partyStamp = QStringLiteral("idname");
    m.source.panel.labels = {QStringLiteral("经销商编号"), QStringLiteral("名称"), QStringLiteral("联系电话"),
                             QStringLiteral("地址")};
    m.reportTemplate = QStringLiteral("saler_tongji.rpt");
    m.numberLabel = QStringLiteral("退货单号");
    m.partyLabel = QStringLiteral("经销商");
    m.dateLabel = QStringLiteral("退货日期");
    // Set on the counter return ranking as well; the delivery, sale and transfer rankings leave it
    // at the default.
    m.returnDates = true;
    m.listFill = ListFill::KeepAll;
    m.orderUnderTopNOnly = true;
    m.resetTopNOnActivate = false;
    m.noHeadMessage = QStringLiteral("没有统计记录！");
    // A separate setting from noHeadMessage above, with a text of its own: this one says the
    // ranking has ended, the other that there are no records to rank.
    m.emptyMessage = QStringLiteral("统计结束");
    m.helpTopic = 179;
    return m;
}

MultiBarcodeMember distributorReturnBarcodesMember()
{
    MultiBarcodeMember m = multiBarcodeMember(QStringLiteral("saler_back_barcodes"),
                                              QStringLiteral("经销商退货"), &distributorReturnSource());
    // Replaces the default label 选择条码 from the MultiBarcodeMember declaration.
    m.barcodeLabel = QStringLiteral("条码");
    return m;
}

} // namespace queries
