/*
 * Fits a line grid to the loaded barcode structure, by column positions that must be the same in
 * list and grid.
 */
#include "documents/segment_grid.h"

#include "platform/db/database.h"
#include "shell/connections.h"

#include <QTableView>

namespace documents {

void vSetupSegmentColumns(QTableView* grid, const QList<GridColumn>& columns)
{
    try {
        vLoadBarcodeStructure(shell::mainDb());
    } catch (const db::DbError&) {
        return;
    }
    for (int c = 0; c < columns.size(); ++c) {
        const Segment s = columns[c].segment;
        if (s == Segment::None) continue;
        // Start 0 means unused, so an unused custom segment is hidden and not renamed.
        if (segmentStart(s) == 0)
            grid->setColumnHidden(c, true);
        else if (s == Segment::Define1 || s == Segment::Define2 || s == Segment::Define3)
            grid->model()->setHeaderData(c, Qt::Horizontal, customName(s));
    }
}

} // namespace documents
