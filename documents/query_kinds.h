// The combined queries' declarations, shared by their windows and by
// anything that runs them without a window.
#pragma once

#include "documents/query_kind.h"

namespace documents {

// A combined query's start over a kind source: its work table, the sign of
// its totals before the currency, "没有查询记录！" when no head matches.
QueryKind combinedQueryOver(const KindSource& source, const QString& workTable);

// "公司进货记录查询", over the purchases.
const QueryKind& purchaseQueryKind();
// "专柜进货记录查询", over the deliveries.
const QueryKind& deliveryQueryKind();
// "公司退货查询", over the company returns.
const QueryKind& companyReturnQueryKind();
// "专柜销售查询", over the counter sales.
const QueryKind& counterSaleQueryKind();
// "经销商进货记录查询", over the deliveries to distributors.
const QueryKind& distributorDeliveryQueryKind();
// "经销商销售查询", over the distributor sales.
const QueryKind& distributorSaleQueryKind();
// "专柜退货查询", over the counter returns.
const QueryKind& counterReturnQueryKind();
// "经销商退货查询", over the distributor returns.
const QueryKind& distributorReturnQueryKind();
// "员购查询", over the employee purchases (no party).
const QueryKind& employeePurchaseQueryKind();

} // namespace documents
