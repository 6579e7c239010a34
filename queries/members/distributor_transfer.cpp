/*
 * Declares the query windows for distributor transfers, which have a sending and a receiving
 * distributor. The party query uses the pair criterion and a report of its own. Two line queries
 * are adjusted by index after the table is built, and the ranking rewrites the panel texts on its
 * own copy of the source. The multi-barcode member starts from the common factory and changes two
 * settings.
 */
#include "queries/line_query_member.h"
#include "queries/ranking_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> distributorTransferMembers()
{
    const QString kind = QStringLiteral("经销商调货");
    const KindSource* s = &distributorTransferSource();
    using C = Criterion;
    // The rows below are addressed by index further down: 1 is the pair query, 2 the size query.
    // Moving a row means changing those indexes too.
    QList<LineQueryMember> members{
        {QStringLiteral("saler_diaohuo_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("saler_diaohuo_saler"), kind, QStringLiteral("按经销商查询"), s, C::TransferParties, QStringLiteral("sql_diaohuo_saler.rpt")},
        {QStringLiteral("saler_diaohuo_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("saler_diaohuo_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("saler_diaohuo_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("saler_diaohuo_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
    // The size query ends a run with lines reading.
    members[2].linesAnimation = QStringLiteral("reading");
    // The pair query names the sender plainly; its criteria say which is which.
    members[1].panelIdLabel = QStringLiteral("经销商编号");
    return members;
}

// As the counter transfers, with the distributors' words; a bad N is not
// reported over an empty result.
RankingMember distributorTransferRanking()
{
    RankingMember m;
    m.window = QStringLiteral("saler_diaohuosort");
    m.caption = QStringLiteral("经销商调货排行统计");
    m.source = distributorTransferSource();
    // Overrides what the copied source brought along, for this ranking alone. The counter transfer
    // ranking doesn't touch the flag and so keeps the value of its source.
    m.source.untrimmedPartyTexts = false;
    m.source.panel.labels = {QStringLiteral("调出经销商"), QStringLiteral("经销商名称"), QStringLiteral("联系电话"),
                             QStringLiteral("经销商地址")};
    // The receiving side has its own label beside the four for the sender; receivingWord below
    // repeats this text, so keep both alike.
    m.source.panel.receivingLabel = QStringLiteral("调入经销商：");
    // Shared with the counter transfer ranking; the party labels below are what differ between the
    // two declarations.
    m.reportTemplate = QStringLiteral("diaohuo_tongji.rpt");
    m.numberLabel = QStringLiteral("调货单号");
    m.partyLabel = QStringLiteral("调出经销商");
    m.party1Label = QStringLiteral("调入经销商");
    m.dateLabel = QStringLiteral("调货日期");
    m.clearTip = QStringLiteral("清空查询条件");
    m.onlyKnownPostingTexts = true;
    m.sendingWord = QStringLiteral("调出经销商：");
    m.receivingWord = QStringLiteral("调入经销商：");
    m.noHeadMessage = QStringLiteral("没有统计记录！");
    m.topNTestWhenEmpty = false;
    m.helpTopic = 219;
    return m;
}

MultiBarcodeMember distributorTransferBarcodesMember()
{
    MultiBarcodeMember m = multiBarcodeMember(QStringLiteral("saler_diaohuo_barcodes"),
                                              QStringLiteral("经销商调货"), &distributorTransferSource());
    m.barcodeLabel = QStringLiteral("条码");
    // Among the barcode members for counters, distributors and employees, this one alone sets the
    // flag.
    m.refreshPanelOnGridLeave = true;
    return m;
}

} // namespace queries
