// The barcode segments on a line grid: the window side of segments.h.
#pragma once

#include "documents/segments.h"

class QTableWidget;

namespace documents {

// vSetupSegmentColumns on a grid: loads the structure, hides the columns of
// unused segments (never showing one again while the window is open) and
// names the custom ones. A structure that cannot be read changes nothing.
void vSetupSegmentColumns(QTableWidget* grid, const QList<GridColumn>& columns);

} // namespace documents
