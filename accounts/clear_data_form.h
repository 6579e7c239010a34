// Clearing the entered account set's data (administrators only): the rights
// password, the new administrator password twice, a confirmation, then every
// table but `config` is emptied and "admin" is made again. "返回(&E)" and
// the close box enable frmMain again, or end the program while the clear is
// unfinished.
#pragma once

#include "accounts/dependent_window.h"

class QLineEdit;
class QPushButton;

namespace accounts {

class ClearDataForm : public DependentWindow {
    Q_OBJECT
public:
    explicit ClearDataForm(QWidget* parent = nullptr);

    // Opens the single instance as a dependent window of frmMain.
    static ClearDataForm* open();

    void cmdclear_Click();
    void cmdexit_Click();

protected:
    void endRequest() override;
    // Clearing is offered to administrators only.
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void clearPasswords();

    QLineEdit* passtxt_;
    QLineEdit* newpass_;
    QLineEdit* newpass2_;
    QPushButton* clear_;
    bool unfinished_ = false; // the main file emptied, the product file not
};

} // namespace accounts
