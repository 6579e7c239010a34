// Hang tags: the chooser. PrintForm lists the price list, narrows it by barcode, name and
// price and fills the tag window PrintForm1 with the listed articles; the
// tag shows the last of them. Nothing is sent to a printer.
#pragma once

#include "masterdata/price_list.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace masterdata {

class PrintForm1;

class PrintForm : public QWidget {
    Q_OBJECT
public:
    explicit PrintForm(QWidget* parent = nullptr);

    void toolbar_ButtonClick(const QString& key);
    void cmdok_Click();
    void cmdcancel_Click();
    void cmdPrintOk_Click();
    void cmdPrintCancel_Click();

    // The tag window's single instance, when it is open.
    static PrintForm1* tag();

private:
    void Form_Load();
    void vResetPrintForm();
    void vOpenQueryFrame();
    void vOpenPrintFrame();
    void showList(const std::vector<PriceRow>& rows);
    void setToolbarEnabled(bool on);

    PriceList list_;
    std::vector<PriceRow> rows_; // the list shown and handed to the tag

    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* model_ = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QComboBox* barcodecom = nullptr;
    QComboBox* namecom = nullptr;
    QLineEdit* pricetxt = nullptr;
    QLineEdit* amounttxt = nullptr;
    QToolBar* toolbar = nullptr;
    QList<QAction*> buttons_;
};

} // namespace masterdata
