// saler_huanhuo ("经销商换货"): prepares an exchange with one distributor.
// The conditions compute the exchange allowance per barcode; the exchange
// panel shows the distributor's card and checks the goods it gives back
// against its stock. Saving an exchange is not built yet: save and cancel
// say so. The data work is ExchangeService (exchange.h).
#pragma once

#include "documents/exchange.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSqlTableModel;
class QTableView;
class QToolBar;

namespace documents {

class saler_huanhuo : public QWidget {
    Q_OBJECT
public:
    explicit saler_huanhuo(QWidget* parent = nullptr);

    void toolbar_ButtonClick(const QString& key);

private:
    void buildConditions(QWidget* parent);
    QWidget* buildPanel(QWidget* parent);
    QGroupBox* buildReturnedArea(QWidget* parent);
    QGroupBox* buildReceivedArea(QWidget* parent);
    void vFillComboFromTable(db::Database& db, const QString& table, const QString& field, QComboBox* combo);
    void vResetExchangeConditions();
    void vShowExchangeTotals();
    void vShowUnfinishedNotice();
    void vOpenExchangePanel();
    void vRunAllowanceQuery();
    void cmdexit_Click();
    void cmdSelect_tui_Click();
    void cmdAdd_tui_Click();
    void setConditionsEnabled(bool enabled);
    void refuse(const ExchangeRefusal& r);

    ExchangeService svc_;
    QComboBox *combo_Saler = nullptr, *combo_OrderNo = nullptr, *combo_Barcode = nullptr;
    QLineEdit *txtHuolv = nullptr, *txtTime = nullptr;
    QRadioButton *Option_Yes = nullptr, *Option_No = nullptr;
    QGroupBox *Frame_tiaojian = nullptr, *Frame_shifou = nullptr;
    QTableView* DBGrid_huanhuo = nullptr;
    QLabel *SumMonenyLab = nullptr, *SumMonenyLab_s = nullptr;
    QToolBar* toolbar = nullptr;
    QWidget* Frame_huanhuo = nullptr;
    QLineEdit *txtsaler = nullptr, *txttele = nullptr, *txtfax = nullptr, *txtaddress = nullptr;
    QLineEdit* txtbarcode_tui = nullptr;
    QComboBox *combo_name_tui = nullptr, *combo_barcode_tui = nullptr;
    QLineEdit* txtnumber_tui = nullptr;
    QComboBox *combo_name_jin = nullptr, *combo_barcode_jin = nullptr;
    QSqlTableModel *allowance_ = nullptr, *returned_ = nullptr;
};

} // namespace documents
