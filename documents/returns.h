// What every return member of the document design shares: goods go back
// against the flow of delivery (to a supplier, from a counter, from a
// distributor). The lines keep a remark, the three kinds share one line
// layout and one reversal scratch, the windows name their controls alike,
// and each line is tested against the stock the goods leave. A return
// member starts from returnMember() and adds its tables, party and legs.
#pragma once

#include "documents/document_member.h"

namespace documents {

DocumentFormMember returnMember();

} // namespace documents
