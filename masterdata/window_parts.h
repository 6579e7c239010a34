// Pieces every master-data window is built of: the centred title, the
// read-only list grid and the toolbar whose buttons carry their keys.
#pragma once

#include "shell/formats.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QAction;
class QLabel;
class QStandardItemModel;
class QTableView;
class QToolBar;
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

// A toolbar with one button per (key, caption), in index order; a click
// hands the button's key to `dispatch`. The buttons come back in that order.
QList<QAction*> addKeyedButtons(QToolBar* toolbar, const QList<std::pair<QString, QString>>& keys,
                                std::function<void(const QString&)> dispatch);

} // namespace masterdata
