// The counter profit query: pick a stored run, narrow it to listed barcodes
// and to its first N rows, see its five totals, and print it.
#pragma once

#include "finance/profit_totals.h"
#include "platform/report/control.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolBar;

namespace shell {
class BarcodeList;
}

namespace db {
class QueryModel;
}

namespace finance {

class zhuangui_moneny : public QWidget {
    Q_OBJECT
public:
    explicit zhuangui_moneny(QWidget* parent = nullptr);

    QAction* toolbarButton(const QString& key) const;

protected:
    bool event(QEvent* e) override;

private:
    void buildCriteria(QWidget* panel);
    void Form_Load();
    void Form_Activate();
    void Option1_Click();
    void Option2_Click();
    void table1com_Click();
    void cmdNext_Click();
    void cmdPre_Click();
    void vResetQueryForm();
    void vClearQueryCriteria();
    void vQueryProfit();
    void vPrintProfitReport();
    void showRun(const StoredRun& run);
    void showSelection(const ProfitSelection& s);

    ProfitService service_;
    ProfitSelection shown_;
    ProfitPrintHead header_;
    bool boxWasUp_ = false; // the window lost the focus to a modal box
    report::ReportControl Report1;

    QComboBox* table1com = nullptr;
    QLabel* NameLab = nullptr;
    QLabel* datelab = nullptr;
    QComboBox* barcodecom = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdPre = nullptr;
    shell::BarcodeList* List1 = nullptr;
    QComboBox* sortcombo = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* tongjishutxt = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    db::QueryModel* rows_ = nullptr;
    QToolBar* Toolbar2 = nullptr;
    ProfitTotalLabels totals_{};
};

} // namespace finance
