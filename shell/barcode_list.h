// The list of barcodes a query keeps to, filled from the window's barcode
// box by its ">" button (cmdNext) and emptied entry by entry by its "<"
// button (cmdPre).
#pragma once

#include <QListWidget>
#include <QStringList>

class QComboBox;

namespace shell {

class BarcodeList : public QListWidget {
public:
    // The list is named "List1"; `barcodeBox` is the box it is filled from.
    BarcodeList(QComboBox* barcodeBox, QWidget* parent);

    // cmdNext_Click: "请选择条码" for an empty box (blanks are not empty),
    // else the box's trimmed text is added unless an entry, trimmed, equals
    // it ("此条码已经重复"); an added barcode empties the box.
    void vAddBarcodeToList();
    // cmdPre_Click: removes the selected entry, or says "请先选择要删除的条码".
    void vRemoveBarcodeFromList();

    QStringList barcodes() const;

private:
    QComboBox* box_;
};

} // namespace shell
