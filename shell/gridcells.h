// Grid cells as every grid shows them: the text and alignment of the one
// cell formatter (shell/formats.h), and columns sized to what they hold.
#pragma once

#include "shell/formats.h"

class QTableView;
class QTableWidgetItem;

namespace shell {

QTableWidgetItem* gridCell(const QVariant& value, CellFormat format = CellFormat::Text);

// Sizes every column to its head and its figures after a refill, so no
// column hides another behind the scroll bar; the last column takes what
// width is left.
void fitColumns(QTableView* grid);

} // namespace shell
