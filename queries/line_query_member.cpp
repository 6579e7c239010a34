/*
 * Joins the kinds' member lists once, on the first call, and serves lookups from that list.
 * Callers hold references and pointers into it, which stay valid because the list is static and
 * const.
 */
#include "queries/line_query_member.h"

namespace queries {

const QList<LineQueryMember>& lineQueryMembers()
{
    static const QList<LineQueryMember> all = companyPurchaseMembers() + counterDeliveryMembers() +
                                              distributorDeliveryMembers() + employeePurchaseMembers() +
                                              counterSaleMembers() + distributorSaleMembers() +
                                              companyReturnMembers() + counterReturnMembers() +
                                              distributorReturnMembers() + counterTransferMembers() +
                                              distributorTransferMembers();
    return all;
}

const LineQueryMember* findLineQueryMember(const QString& window)
{
    // Exact, case-sensitive match; the first of two equal names wins.
    for (const auto& m : lineQueryMembers())
        if (m.window == window) return &m;
    return nullptr;
}

} // namespace queries
