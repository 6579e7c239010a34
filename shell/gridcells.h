// Grid cells as every grid shows them: the text and alignment of the one
// cell formatter (shell/formats.h), the table models of the grids, and
// columns sized to what they hold.
#pragma once

#include "platform/db/query_model.h"
#include "shell/formats.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStandardItemModel>
#include <vector>

class QTableView;

namespace shell {

// The one cell formatter as a query model's formatter: column c shows as formats[c].
db::QueryModel::Formatter cellFormatter(const QList<CellFormat>& formats);

// A table model over rows already read (a head list of a few hundred rows
// that filters build row by row), shown through the same cell formatter as
// a query model. Each row keeps a key that is not shown.
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RowsModel(const QStringList& captions, const QList<CellFormat>& formats, QObject* parent = nullptr);

    void setRows(std::vector<QVariantList> rows, QVariantList keys);
    QVariant key(int row) const { return keys_.value(row); }
    void setValue(int row, int column, const QVariant& value);
    void removeRowAt(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList captions_;
    QList<CellFormat> formats_;
    std::vector<QVariantList> rows_;
    QVariantList keys_;
};

// A list of texts already shown as they read (a price list filled row by
// row), whose cells and heads stand as their column's format says.
class TextRowsModel : public QStandardItemModel {
    Q_OBJECT
public:
    TextRowsModel(const QStringList& captions, const QList<CellFormat>& formats, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<CellFormat> formats_;
};

// A read-only grid of whole rows, one selected at a time, over `model`,
// that keeps its columns fitted (keepColumnsFitted).
QTableView* makeGridView(const QString& name, QAbstractItemModel* model, QWidget* parent);
// A grid made by makeGridView asks its window's layout for the width of its
// columns, so that the window's first size shows them side by side.
void giveColumnsRoom(QTableView* grid);
// The current row of a grid, -1 when none; making a row current selects it.
int currentRow(const QTableView* grid);
void setCurrentRow(QTableView* grid, int row);

// Sizes every column to its head and the rows the model holds so far (a
// chunked model is never made to read more), so that no figure, barcode or
// name is cut short; no column stretches over the others.
void fitColumns(QTableView* grid);
// Fits the columns again whenever the grid's model is refilled (at once, so
// that what reads the grid next sees the new widths) and, once the event
// loop is back, when rows are added, removed or changed (a list filled row
// by row is fitted once). Each fit measures a chunk's worth of the rows
// read, those near the screen.
void keepColumnsFitted(QTableView* grid);

} // namespace shell
