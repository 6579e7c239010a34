#include "documents/members.h"

#include "documents/company_return.h"
#include "documents/counter_return.h"
#include "documents/counter_sale.h"
#include "documents/delivery.h"
#include "documents/distributor_return.h"
#include "documents/employee_purchase.h"
#include "documents/purchase.h"

namespace documents {

const QList<MemberOf>& documentMembers()
{
    static const QList<MemberOf> members{&purchaseKind, &deliveryKind, &counterSaleKind,
                                         &distributorDeliveryKind, &employeePurchaseKind,
                                         &companyReturnKind,
                                         &distributorSaleKind,
                                         &counterReturnKind,
                                         &distributorReturnKind};
    return members;
}

} // namespace documents
