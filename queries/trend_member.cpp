/*
 * Joins the four group lists into one constant list at first use; findTrendMember returns pointers
 * into it, so they last until the program exits.
 */
#include "queries/trend_member.h"

namespace queries {

const QList<TrendMember>& trendMembers()
{
    static const QList<TrendMember> all = purchaseTrendMembers() + saleTrendMembers() + returnTrendMembers()
                                                + transferTrendMembers();
    return all;
}

const TrendMember* findTrendMember(const QString& window)
{
    for (const auto& m : trendMembers())
        if (m.window == window) return &m;
    return nullptr;
}

} // namespace queries
