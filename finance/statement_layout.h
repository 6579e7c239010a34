// Where the main controls of a statement window stand for an inner size W x H,
// in twips, as a pure function of their present places; a size that would
// come out negative is not applied.
#pragma once

#include "finance/settlement_layout.h"

namespace finance {

// The design places of a statement window's main controls.
SettlementGeometry statementDesign();
void layoutStatement(SettlementGeometry& g, double width, double height);

} // namespace finance
