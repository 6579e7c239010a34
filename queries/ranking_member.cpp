#include "queries/ranking_member.h"

namespace queries {

const QList<RankingMember>& rankingMembers()
{
    static const QList<RankingMember> all{
        companyPurchaseRanking(), distributorDeliveryRanking(), counterSaleRanking(), distributorSaleRanking(),
        employeePurchaseRanking(), counterDeliveryRanking(),    companyReturnRanking(), counterReturnRanking(),
        distributorReturnRanking(), counterTransferRanking(),   distributorTransferRanking()};
    return all;
}

const RankingMember* findRankingMember(const QString& window)
{
    for (const auto& m : rankingMembers())
        if (m.window == window) return &m;
    return nullptr;
}

PartyPanel rankingPanel(const PartyPanel& panel, const QString& prefix, const QStringList& labels)
{
    PartyPanel p = panel;
    p.boxes.clear();
    for (const char* box : {"idtxt", "nametxt", "teletxt", "addrtxt"}) p.boxes << prefix + QLatin1String(box);
    if (p.hasReceiving()) p.receivingBox = prefix + QStringLiteral("idtxt1");
    p.labels = labels;
    return p;
}

} // namespace queries
