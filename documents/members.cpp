/*
 * Gathers the kinds declared in the separate document headers into one constant list, handed out
 * by reference and in a fixed order.
 */
#include "documents/members.h"

#include "documents/company_return.h"
#include "documents/counter_return.h"
#include "documents/counter_sale.h"
#include "documents/counter_transfer.h"
#include "documents/delivery.h"
#include "documents/distributor_return.h"
#include "documents/distributor_transfer.h"
#include "documents/employee_purchase.h"
#include "documents/purchase.h"

namespace documents {

const QList<MemberOf>& documentMembers()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls. A new kind must be entered here by hand; including its header alone
    // does not list it.
    static const QList<MemberOf> members{&purchaseKind, &deliveryKind, &counterSaleKind,
                                         &distributorDeliveryKind, &employeePurchaseKind,
                                         &companyReturnKind,
                                         &distributorSaleKind,
                                         &counterReturnKind,
                                         &counterTransferKind,
                                         &distributorTransferKind,
                                         &distributorReturnKind};
    return members;
}

} // namespace documents
