// The counter-return member of the document design: goods that come back
// from a counter's stock into the company. Lines are tested against the
// counter's stock (less its unposted returns) and hold their quantity as
// pending on the counter's counters; posting takes them out of the
// counter's stock and puts them back into company stock, both rows valued
// at the line's price.
#pragma once

#include "documents/document_member.h"

namespace documents {

const DocumentFormMember& counterReturnKind();

} // namespace documents
