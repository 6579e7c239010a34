// The user dialog: the ID, name, password and group of a new user or of the
// users page's selected user. Its checks run in a fixed order; it then hands
// the entry to the rights dialog through Module1's gEditUser... variables.
#pragma once

#include "accounts/dependent_window.h"
#include "accounts/users_page_link.h"

class QComboBox;
class QLineEdit;

namespace accounts {

class userfrm : public DependentWindow {
    Q_OBJECT
public:
    explicit userfrm(UsersPageLink page, QWidget* parent = nullptr);

    static userfrm* showForAdd(UsersPageLink page);
    // Captioned "修改用户信息", filled from the selected row, passwords empty.
    static userfrm* showForEdit(UsersPageLink page);

    void cmdok_Click();
    void cmdcancel_Click();

protected:
    void endRequest() override;

private:
    static userfrm* instance(UsersPageLink page);
    void fillFromSelectedRow();

    UsersPageLink page_;
    QLineEdit* userid_;
    QLineEdit* username_;
    QLineEdit* password_;
    QLineEdit* password2_;
    QComboBox* usergroup_;
};

} // namespace accounts
