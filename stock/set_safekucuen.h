// The safety-stock settings window: one kind of holder, one holder, all
// barcodes or a list of them, and the four numbers saved for each. A
// dependent window: the main window stays disabled until "退出(&N)".
#pragma once

#include "stock/safety_settings.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace shell {
class BarcodeList;
class DigitsBox;
}

namespace stock {

class set_safekucuen : public QWidget {
    Q_OBJECT
public:
    explicit set_safekucuen(QWidget* parent = nullptr);

    void vSaveSafetySettings();

private:
    void Form_Load();
    void chooseKind(HolderKind kind);
    void chooseScope(bool all);
    void vClearSafetyBoxes();
    void cmdNext_Click();
    void cmdPre_Click();
    void Command2_Click();
    // The holder's name the save writes, or the message refusing it.
    bool holderName(QString& name);

    HolderKind kind_ = HolderKind::Company;
    QGroupBox* Frame1 = nullptr;
    QRadioButton *Optiongs = nullptr, *Optionzg = nullptr, *Optionjxs = nullptr;
    QComboBox *Combozg = nullptr, *Combojxs = nullptr;
    QRadioButton *Optionall = nullptr, *Optionsingle = nullptr;
    QLabel* Label9 = nullptr;
    QComboBox* barcodecom = nullptr;
    QToolButton *cmdNext = nullptr, *cmdPre = nullptr;
    shell::BarcodeList* List1 = nullptr;
    shell::DigitsBox *maxkucuen = nullptr, *safekucuen = nullptr, *dateprvtxt = nullptr, *indatetxt = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
};

} // namespace stock
