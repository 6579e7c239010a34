// shujuchuanshu: the price records for the tills ("货物-价格查询表(数据传输)"):
// criteria over the price list, Bar_Temp in a grid that writes a row when
// the user leaves it, the discount frame, and the start of the POS server.
// The data work is PriceRecords and server_link.h.
#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;

namespace shell {
class BarcodeList;
}

namespace pos {

class PriceRecordModel;

class shujuchuanshu : public QWidget {
    Q_OBJECT
public:
    explicit shujuchuanshu(QWidget* parent = nullptr);

public slots:
    void Toolbar2_ButtonClick(const QString& key);
    void cmdNext_Click();
    void cmdPre_Click();
    void cmdOk1_Click();
    void cmdExit1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Keys { Start, Browse, GridEdit, Frame };
    void setKeys(Keys state);
    void vFillTransferPriceTable();
    void vAbandonDiscountChanges();
    void vSaveTransferTable();
    void vStartDiscountEdit();
    void vOpenDiscountFrame();
    void vClearQueryCriteria();
    void vEndEditMode();
    void vSetSortOrder();
    void vShowTransferTotals();
    void vStartTransferServer();
    // Tells a refused write of the grid's; false when none was refused.
    bool tellRefusal();
    // Another program's query replaced the records: nothing written, the
    // grid re-read, the keys of the start state.
    void refuseReplaced();
    void optionClick();
    void showCurrentDiscount();
    void reselect(bool lastCurrent);
    void setCriteriaEnabled(bool enabled);
    struct PriceCriteria criteria() const;

    QString order_; // the order clause of the last vSetSortOrder
    QComboBox *Comboname = nullptr, *barcodecom = nullptr, *ComboPrice = nullptr, *ComboCPrice = nullptr,
              *sortcombo = nullptr;
    QPushButton *cmdNext = nullptr, *cmdPre = nullptr;
    shell::BarcodeList* List1 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    PriceRecordModel* model_ = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel *MonenyLab = nullptr, *amountlab = nullptr;
    QGroupBox* Frame_koulv = nullptr;
    QRadioButton *Option3 = nullptr, *Option4 = nullptr;
    QLineEdit *txtzhekouqian = nullptr, *txtzhekouhou = nullptr, *txtZhekou = nullptr;
};

} // namespace pos
