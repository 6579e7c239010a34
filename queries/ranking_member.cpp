/*
 * Gathers the ranking declarations into one list and finds one by window name.
 */
#include "queries/ranking_member.h"

namespace queries {

const QList<RankingMember>& rankingMembers()
{
    // Built at the first call and kept until the program ends, so references and pointers to its
    // members stay valid.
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

} // namespace queries
