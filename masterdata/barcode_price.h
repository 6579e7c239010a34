// Barcode_Price: the price list window over `bar`. A read-only list beside an
// entry frame in which the user adds, changes, deletes and finds a barcode,
// sorts the list by a column header and prints it.
#pragma once

#include "masterdata/price_list.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace report {
class ReportControl;
}

namespace masterdata {

class Barcode_Price : public QWidget {
    Q_OBJECT
public:
    explicit Barcode_Price(QWidget* parent = nullptr);
    ~Barcode_Price() override;

    void Toolbar2_ButtonClick(const QString& key);
    // Prints the list through barcode_price.rpt over the product database.
    void rpt();


protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildWindow();
    void Form_Load();
    void vRequeryPriceList();
    void fillCombo();
    void vClearPriceBoxes();
    void endEntry(); // the boxes emptied and locked, the list usable again
    void setBoxesEnabled(bool on);
    void setButtons(bool entry);
    void setQueryControlsEnabled(bool on);
    int currentRow() const;
    PriceRow rowAt(int r);

    void vBeginAddPrice();
    void vBeginEditPrice();
    void vSavePriceRecord();
    void vCancelPriceEntry();
    void vDeletePriceRecord();
    void vOpenQueryFrame();
    void cmdsql_Click();
    void cmdsqlcancel_Click();
    void DBGrid1_HeadClick(int column);
    void txtBarcode_LostFocus();
    void vCloseForm();
    report::ReportControl& Report1();

    PriceList list_;
    std::unique_ptr<report::ReportControl> report_;
    PriceListQuery query_; // the list's current query; a header click sets its order (sOrderBy)
    bool bAdding = false;
    PriceRow editingRow_; // the row an edit read

    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* model_ = nullptr;
    QLineEdit* txtBarcode = nullptr;
    QLineEdit* TxtName = nullptr;
    QLineEdit* costPrice = nullptr;
    QLineEdit* txtprice = nullptr;
    QLineEdit* discounttxt = nullptr;
    QGroupBox* sqlfrm = nullptr;
    QComboBox* sqlbarcode = nullptr;
    QPushButton* cmdsql = nullptr;
    QPushButton* cmdsqlcancel = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QList<QAction*> buttons_;
};

} // namespace masterdata
