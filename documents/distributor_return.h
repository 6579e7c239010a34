// The distributor-return member of the document design: goods that come
// back from a distributor's stock into the company. Lines are tested
// against the distributor's stock (less its unposted returns) and hold
// their quantity as pending on its counters; posting takes them out of the
// distributor's stock, re-valued at the line's price, and adds them to
// company stock at their worth at the line's price.
#pragma once

#include "documents/document_member.h"

namespace documents {

const DocumentFormMember& distributorReturnKind();

} // namespace documents
