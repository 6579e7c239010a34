// The company-return member of the document design: goods that leave the
// company warehouse back to a supplier. Lines are tested against company
// stock (less what every unposted return already holds) and hold their
// quantity as pending on the company counters; posting takes them out of
// company stock at the line's price. The supplier keeps no stock book.
#pragma once

#include "documents/document_member.h"

namespace documents {

const DocumentFormMember& companyReturnKind();

} // namespace documents
