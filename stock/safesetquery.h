// The safety-stock settings query: lists the stored settings of the company,
// one counter or one distributor, narrowed by barcodes and values; changes
// the four values of a listed setting, deletes one, prints the query.
// Opened from the settings window, to which "返回" hands the focus back.
#pragma once

#include "platform/report/control.h"
#include "stock/safety_settings.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;

namespace db {
class QueryModel;
}
namespace shell {
class BarcodeList;
class DigitsBox;
}

namespace stock {

class safesetquery : public QWidget {
    Q_OBJECT
public:
    explicit safesetquery(QWidget* parent = nullptr);

    void rpt();
    void vQuerySafetySettings();
    void Command1_Click();
    void Command2_Click();

private:
    SafetySetting shownSetting(int row) const;
    void Form_Load();
    void chooseKind(HolderKind kind);
    void vEnableQueryControls(bool on);
    void vEnableEditBoxes(bool on);
    void vClearQueryCriteria();
    void vReturnToSafetySettings();
    QAction* key(const char* name) const;

    HolderKind kind_ = HolderKind::Company;
    // The (name, barcode) of the row taken at "修改(&E)": the change goes to
    // that row, wherever the grid's cursor is by "确定(&Y)".
    QString editName_, editBarcode_;
    SafetySetting editShown_; // the grid's numbers the edit began on
    bool editing_ = false;

    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
    QLabel* Labelname = nullptr;
    QComboBox* Comboname = nullptr;
    QComboBox* barcodecom = nullptr;
    QToolButton *cmdNext = nullptr, *cmdPre = nullptr;
    shell::BarcodeList* List1 = nullptr;
    QComboBox *Combomax = nullptr, *Combosafe = nullptr, *Combodate = nullptr, *Comboindate = nullptr;
    QLabel* Labelbarcode = nullptr;
    shell::DigitsBox *maxtxt = nullptr, *safetxt = nullptr, *datetxt = nullptr, *indatetxt = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    db::QueryModel* Data1 = nullptr;
    report::ReportControl Report1;
};

} // namespace stock
