/*
 * Declares the query windows for counter transfers, where a document has a sending and a receiving
 * counter. The party query therefore uses the pair criterion with its own report, and the ranking
 * carries labels and words for both sides. The ranking adapts a copy of the source, while the line
 * queries and the multi-barcode member point at the shared one.
 */
#include "queries/line_query_member.h"
#include "queries/ranking_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> counterTransferMembers()
{
    const QString kind = QStringLiteral("专柜调货");
    const KindSource* s = &counterTransferSource();
    using C = Criterion;
    QList<LineQueryMember> members{
        {QStringLiteral("zhuangui_diaohuo_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("zhuangui_diaohuo_zhuangui"), kind, QStringLiteral("按专柜查询"), s, C::TransferParties, QStringLiteral("sql_diaohuo_zg.rpt")},
        {QStringLiteral("zhuangui_diaohuo_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("zhuangui_diaohuo_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("zhuangui_diaohuo_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("zhuangui_diaohuo_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
    // Index 4 is the barcode query in the table above; its clear key gets its own caption as well
    // as its own tip.
    members[4].clearCaption = QStringLiteral("清空 ");
    members[4].clearTip = QStringLiteral("查询条件清空");
    return members;
}

RankingMember counterTransferRanking()
{
    RankingMember m;
    m.window = QStringLiteral("zhuangui_diaohuosort");
    m.caption = QStringLiteral("专柜调货排行统计");
    m.source = counterTransferSource();
    // These panel texts go into the ranking's copy, so they must come after the source is
    // assigned, and the panel of counterTransferSource() stays as it is.
    m.source.panel.labels = {QStringLiteral("调出专柜"), QStringLiteral("专柜名称"), QStringLiteral("联系电话"),
                             QStringLiteral("专柜地址")};
    m.source.panel.receivingLabel = QStringLiteral("调入专柜：");
    m.reportTemplate = QStringLiteral("diaohuo_tongji.rpt");
    m.numberLabel = QStringLiteral("调货单号");
    m.partyLabel = QStringLiteral("调出专柜");
    // The second party's label belongs to transfers; the counter delivery, return and sale
    // rankings leave it unset.
    m.party1Label = QStringLiteral("调入专柜");
    m.dateLabel = QStringLiteral("调货日期");
    m.clearTip = QStringLiteral("清空查询条件");
    m.onlyKnownPostingTexts = true;
    m.sendingWord = QStringLiteral("调出专柜：");
    // Same text as the panel's receivingLabel above, colon included; change the two together to
    // keep the wording alike.
    m.receivingWord = QStringLiteral("调入专柜：");
    m.noHeadMessage = QStringLiteral("没有统计的记录！");
    m.helpTopic = 199;
    return m;
}

MultiBarcodeMember counterTransferBarcodesMember()
{
    MultiBarcodeMember m = multiBarcodeMember(QStringLiteral("zhuangui_diaohuo_barcodes"),
                                              QStringLiteral("专柜调货"), &counterTransferSource());
    // Both settings are made on the factory's result. The caption matches that of the barcode line
    // query.
    m.linesAnimation = QStringLiteral("decline");
    m.clearCaption = QStringLiteral("清空 ");
    return m;
}

} // namespace queries
