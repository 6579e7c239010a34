#include "shell/gridcells.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidgetItem>

namespace shell {

QTableWidgetItem* gridCell(const QVariant& value, CellFormat format)
{
    auto* item = new QTableWidgetItem(cellText(value, format));
    item->setTextAlignment(cellAlignment(format));
    return item;
}

void fitColumns(QTableView* grid)
{
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->resizeColumnsToContents();
}

} // namespace shell
