// The barcode list of the safety-stock windows and the list trace: a box to
// pick or type a barcode, an add and a remove button, the list.
#pragma once

#include <QStringList>

class QComboBox;
class QListWidget;
class QWidget;

namespace stock {

// An editable box whose typed text stands as typed (no inline completion).
QComboBox* criterionCombo(const char* name, QWidget* parent);

// The add button: "请选择条码" when the box is empty (blanks are not empty),
// else vAddBarcodeToList with the trimmed text.
void addTypedBarcode(QListWidget* list, QComboBox* box);
// Adds a barcode unless an entry, trimmed, equals it ("此条码已经重复");
// an added barcode empties the box.
void vAddBarcodeToList(QListWidget* list, QComboBox* box, const QString& barcode);
// The remove button: "请先选择要删除的条码" when no entry is selected.
void removeSelectedBarcode(QListWidget* list);
QStringList listedBarcodes(const QListWidget* list);

} // namespace stock
