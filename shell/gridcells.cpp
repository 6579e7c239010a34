/*
 * Feeds table views with formatted cells and keeps their columns as wide as those cells need.
 * Values pass through cellData with their column's CellFormat, except in TextRowsModel, which
 * takes only the alignment from it. The models announce their changes by the usual model signals,
 * and keepColumnsFitted answers these with fitColumns, at once or through a zero-length timer. A
 * fit also makes the layout ask again for the grid's size hint, which follows the columns once
 * giveColumnsRoom has been called.
 */
#include "shell/gridcells.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace shell {

namespace {

// A grid that, when asked to (giveColumnsRoom), gives the width of its
// columns, frame and scroll bar as its width hint: the layout of a window
// then gives it room for what it shows.
class GridView : public QTableView {
public:
    using QTableView::QTableView;

    bool roomForColumns = false;

    QSize sizeHint() const override
    {
        QSize hint = QTableView::sizeHint();
        if (!roomForColumns) return hint;
        const int header = verticalHeader()->isHidden() ? 0 : verticalHeader()->sizeHint().width();
        // The scroll bar is counted even while hidden, so its appearing does not cover the last
        // column. With a hidden row header, columns 500 wide, a frame of 1 and a bar of 15, this
        // gives 0 + 500 + 2 + 15 = 517.
        const int columns = header + horizontalHeader()->length() + 2 * frameWidth() +
                            verticalScrollBar()->sizeHint().width();
        hint.setWidth(std::max(hint.width(), columns));
        return hint;
    }
};

} // namespace

db::QueryModel::Formatter cellFormatter(const QList<CellFormat>& formats)
{
    // The list is captured by copy, so the formatter may outlive the caller's; a column past its
    // end shows as Text.
    return [formats](int column, const QVariant& value, int role) {
        return cellData(value, formats.value(column, CellFormat::Text), role);
    };
}

RowsModel::RowsModel(const QStringList& captions, const QList<CellFormat>& formats, QObject* parent)
    : QAbstractTableModel(parent), captions_(captions), formats_(formats)
{
}

// Expects one key per row, in the same order: removeRowAt takes both out at the same index.
void RowsModel::setRows(std::vector<QVariantList> rows, QVariantList keys)
{
    beginResetModel();
    rows_ = std::move(rows);
    keys_ = std::move(keys);
    endResetModel();
}

void RowsModel::setValue(int row, int column, const QVariant& value)
{
    // The column is checked against this row's own length, so a row shorter than the captions is
    // not extended.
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
    // A row shorter than the captions yields an invalid QVariant here instead of reading past its
    // end.
    const QVariant value = rows_[size_t(index.row())].value(index.column());
    // The edit role hands out the stored value unformatted.
    return role == Qt::EditRole ? value : cellData(value, formats_.value(index.column()), role);
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < captions_.size()) {
        if (role == Qt::DisplayRole) return captions_.at(section);
        // Asked with an empty value, so that the head's alignment rests on the column's format
        // alone.
        if (role == Qt::TextAlignmentRole) return cellData({}, formats_.value(section), role);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

TextRowsModel::TextRowsModel(const QStringList& captions, const QList<CellFormat>& formats, QObject* parent)
    : QStandardItemModel(0, int(captions.size()), parent), formats_(formats)
{
    setHorizontalHeaderLabels(captions);
}

QVariant TextRowsModel::data(const QModelIndex& index, int role) const
{
    // The column's format wins over an alignment set on the item itself.
    if (role == Qt::TextAlignmentRole) return cellData({}, formats_.value(index.column()), role);
    return QStandardItemModel::data(index, role);
}

QVariant TextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return cellData({}, formats_.value(section), role);
    return QStandardItemModel::headerData(section, orientation, role);
}

QTableView* makeGridView(const QString& name, QAbstractItemModel* model, QWidget* parent)
{
    auto* g = new GridView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    fitColumns(g);
    // Comes after setModel: slots run in the order they were connected, so the view and its header
    // have taken in a change before the columns are measured.
    keepColumnsFitted(g);
    return g;
}

// With no current cell the index is invalid, and its row is -1.
int currentRow(const QTableView* grid) { return grid->currentIndex().row(); }

void setCurrentRow(QTableView* grid, int row)
{
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

void fitColumns(QTableView* grid)
{
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->resizeColumnsToContents();
    grid->updateGeometry();
}

void giveColumnsRoom(QTableView* grid)
{
    // GridView has no Q_OBJECT, so qobject_cast could not tell it apart; a grid of another class
    // is left as it is.
    if (auto* g = dynamic_cast<GridView*>(grid)) {
        g->roomForColumns = true;
        g->updateGeometry();
    }
}

void keepColumnsFitted(QTableView* grid)
{
    // A fit measures the rows near the screen, a chunk's worth, so that
    // fitting again as rows come in stays quick.
    grid->horizontalHeader()->setResizeContentsPrecision(db::QueryModel::kChunk);
    // The connections below go to the model held now; a model set on the grid later is not
    // followed.
    QAbstractItemModel* model = grid->model();
    auto* later = new QTimer(grid);
    later->setSingleShot(true);
    later->setInterval(0);
    QObject::connect(later, &QTimer::timeout, grid, [grid] { fitColumns(grid); });
    auto now = [grid, later] {
        // Drops a pending fit, which the one made here would only repeat.
        later->stop();
        fitColumns(grid);
    };
    // Starting a running timer restarts it, so 300 rows appended in one go lead to one fit, not
    // 300.
    auto soon = [later] { later->start(); };
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, now);
    // A refill reads its first rows in at the top; more rows come below.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, grid,
                     [now, soon](const QModelIndex&, int first) { first == 0 ? now() : soon(); });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, grid, soon);
    QObject::connect(model, &QAbstractItemModel::dataChanged, grid, soon);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, grid, soon);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, grid, soon);
}

} // namespace shell
