// viprecord: the VIP purchase query window ("VIP购买记录"). It runs
// VipPurchases, shows sale_sort with the current row's counter and the
// total in capital words, and prints sale_vip_sort.rpt. Opened dependent
// (the main window disabled until it closes, whichever way).
#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class QueryModel;
}

namespace pos {

class viprecord : public QWidget {
    Q_OBJECT
public:
    explicit viprecord(QWidget* parent = nullptr);

    // The amount in words, public as other windows may call them.
    static QString Renminbi(QString& amount);
    static QString Xiaoda(const QString& character);

public slots:
    void sqlcmd_Click();
    void cmdok_Click();
    void cmdcancel_Click();
    void cmdCls_Click();
    void printcmd_Click();
    void cmdexit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void vShowPurchaseTotal();
    void vHideQueryPanel();
    void setBrowsing(bool browsing);
    void showCounter();
    void refreshGrid();

    QGroupBox* Frame2 = nullptr;
    QComboBox *barcodecom = nullptr, *cardNocom = nullptr, *Shopcom = nullptr;
    QPushButton *cmdok = nullptr, *cmdcancel = nullptr;
    QPushButton *cmdCls = nullptr, *sqlcmd = nullptr, *printcmd = nullptr, *cmdexit = nullptr;
    QTableView* DBGrid1 = nullptr;
    db::QueryModel* model_ = nullptr;
    QLabel* lblHeji = nullptr;
    QLineEdit *TxtName = nullptr, *txttele = nullptr, *txtfax = nullptr, *txtaddress = nullptr;
};

} // namespace pos
