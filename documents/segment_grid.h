// The barcode segments on a line grid: the window side of segments.h.
#pragma once

#include "documents/segments.h"

class QTableView;

namespace documents {

// vSetupSegmentColumns on a grid: loads the structure, hides the columns of
// unused segments (never showing one again while the window is open) and
// names the custom ones (through the model's header). A structure that
// cannot be read changes nothing.
void vSetupSegmentColumns(QTableView* grid, const QList<GridColumn>& columns);

} // namespace documents
