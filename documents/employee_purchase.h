// The employee-purchase member of the document design: goods the company's
// own employees buy out of company stock. It is the first member without a
// party: heads and lines carry none, and the company's counters are kept
// for the barcode alone. Its lines are tested against company stock when
// they are entered and hold it as pending until the document is posted;
// posting takes the goods out of company stock, reversal books them back.
// All of it follows from its descriptor.
#pragma once

#include "documents/document_member.h"

namespace documents {

const DocumentFormMember& employeePurchaseKind();

} // namespace documents
