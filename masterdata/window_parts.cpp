#include "masterdata/window_parts.h"

#include "shell/gridcells.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>

namespace masterdata {

QLabel* titleLabel(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QTableView* listGrid(const QStringList& captions, QStandardItemModel** model, QWidget* parent,
                     const QList<CellFormat>& formats)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    *model = new shell::TextRowsModel(captions, formats, grid);
    grid->setModel(*model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    shell::fitColumns(grid);
    shell::keepColumnsFitted(grid);
    return grid;
}

} // namespace masterdata
