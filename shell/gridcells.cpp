#include "shell/gridcells.h"

#include <QHeaderView>
#include <QTableView>

namespace shell {

db::QueryModel::Formatter cellFormatter(const QList<CellFormat>& formats)
{
    return [formats](int column, const QVariant& value, int role) {
        return cellData(value, formats.value(column, CellFormat::Text), role);
    };
}

RowsModel::RowsModel(const QStringList& captions, const QList<CellFormat>& formats, QObject* parent)
    : QAbstractTableModel(parent), captions_(captions), formats_(formats)
{
}

void RowsModel::setRows(std::vector<QVariantList> rows, QVariantList keys)
{
    beginResetModel();
    rows_ = std::move(rows);
    keys_ = std::move(keys);
    endResetModel();
}

void RowsModel::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= rows_[size_t(row)].size()) return;
    rows_[size_t(row)][column] = value;
    emit dataChanged(index(row, column), index(row, column));
}

void RowsModel::removeRowAt(int row)
{
    if (row < 0 || row >= int(rows_.size())) return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    keys_.removeAt(row);
    endRemoveRows();
}

int RowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int RowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(captions_.size()); }

QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const QVariant value = rows_[size_t(index.row())].value(index.column());
    return role == Qt::EditRole ? value : cellData(value, formats_.value(index.column()), role);
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < captions_.size()) {
        if (role == Qt::DisplayRole) return captions_.at(section);
        if (role == Qt::TextAlignmentRole) return cellData({}, formats_.value(section), role);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QTableView* makeGridView(const QString& name, QAbstractItemModel* model, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    fitColumns(g);
    return g;
}

int currentRow(const QTableView* grid) { return grid->currentIndex().row(); }

void setCurrentRow(QTableView* grid, int row)
{
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

void fitColumns(QTableView* grid)
{
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->resizeColumnsToContents();
}

} // namespace shell
