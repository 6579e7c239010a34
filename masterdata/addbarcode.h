// addbarcode: the barcode chooser of the purchase window. It lists the price
// list and puts the chosen barcode into the purchase window's barcode box,
// then lets that window handle it as if it had been typed.
//
// The purchase window is reached by its controls and methods by name, as
// the chooser needs only two of them: a QLineEdit child "barcodetxt" and an
// invokable "barcodetxt_LostFocus()".
#pragma once

#include <QPointer>
#include <QWidget>

class QStandardItemModel;
class QTableView;

namespace masterdata {

class addbarcode : public QWidget {
    Q_OBJECT
public:
    explicit addbarcode(QWidget* purchaseWindow, QWidget* parent = nullptr);

    void vChooseBarcode();
    void Command2_Click();

private:
    void Form_Load();
    void enableMainWindow();

    QPointer<QWidget> purchase_;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* model_ = nullptr;
};

} // namespace masterdata
