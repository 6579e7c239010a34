// Pieces every master-data window is built of: the centred title and the
// read-only list grid.
#pragma once

#include "shell/formats.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace masterdata {

// A bold title, centred over the window.
QLabel* titleLabel(const QString& text, const QString& objectName, QWidget* parent);

// A grid whose rows can be neither added, deleted nor changed, its columns
// fitted to what they hold; the model (with the given column captions, the
// cells standing as the columns' formats say, text where none is given)
// belongs to the grid.
QTableView* listGrid(const QStringList& captions, QStandardItemModel** model, QWidget* parent,
                     const QList<CellFormat>& formats = {});

} // namespace masterdata
