// The counter transfer ("专柜调货单"): goods move out of one counter's stock
// into another's. The first member of the document design with two
// parties: the sending counter is role 0, the receiving one role 1, and
// the head keeps both by name.
#pragma once

#include "documents/document_member.h"
#include "documents/query_kind.h"

namespace documents {

const DocumentFormMember& counterTransferKind();
// "专柜调货查询", the combined query over the counter transfers.
const QueryKind& counterTransferQueryKind();

} // namespace documents
