// The user dialog: the ID, name, password and group of a new user (add
// request) or of the users page's selected user (edit request). Its checks
// run in a fixed order; it then hands the entry to the rights dialog through
// Module1's gEditUser... variables.
#pragma once

#include "accounts/dependent_window.h"

class QComboBox;
class QLineEdit;

namespace accounts {

class userfrm : public DependentWindow {
    Q_OBJECT
public:
    explicit userfrm(QWidget* parent = nullptr);

    void cmdok_Click();
    void cmdcancel_Click();

protected:
    void endRequest() override;
    // Set up for the request: empty for an add; for an edit captioned
    // "修改用户信息" and filled from the selected row, passwords empty.
    void showEvent(QShowEvent* e) override;

private:
    void fillFromSelectedRow();

    QLineEdit* userid_;
    QLineEdit* username_;
    QLineEdit* password_;
    QLineEdit* password2_;
    QComboBox* usergroup_;
};

} // namespace accounts
