// The counter-sales member of the document design: what one counter in a
// department store sold. Its lines are tested against that counter's stock
// when they are entered and hold the sold quantity as pending on the
// counter until the document is posted; posting takes the goods out of the
// counter's stock, reversal books them back. All of it follows from its
// descriptor.
#pragma once

#include "documents/document_member.h"

namespace documents {

const DocumentFormMember& counterSaleKind();
// The same sale by a distributor ("经销商销售输入") out of its own stock,
// whose money falls by the goods' worth at the list price.
const DocumentFormMember& distributorSaleKind();

} // namespace documents
