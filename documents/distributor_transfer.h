// The distributor transfer ("经销商调货"): goods move out of one
// distributor's stock (the sender, role 0) into another's (the receiver,
// role 1). It is the counter transfer with other parties, tables and
// texts: lines are tested against the sender's stock less its unposted
// transfer lines and hold their pieces as pending on both distributors
// until the document is posted; posting moves them between the two stock
// rows at the line's price, reversal moves them back.
#pragma once

#include "documents/document_member.h"
#include "documents/query_kind.h"

namespace documents {

const DocumentFormMember& distributorTransferKind();
// "经销商调货查询", the combined query over the distributor transfers.
const QueryKind& distributorTransferQueryKind();

} // namespace documents
