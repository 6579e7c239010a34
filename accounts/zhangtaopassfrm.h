// The rights-password prompt: guards adding, editing and deleting a user
// with the administrator's password. Exactly one request flag of Module1
// tells what was asked.
#pragma once

#include "accounts/dependent_window.h"
#include "accounts/users_page_link.h"

class QLineEdit;

namespace accounts {

class zhangtaopassfrm : public DependentWindow {
    Q_OBJECT
public:
    explicit zhangtaopassfrm(UsersPageLink page, QWidget* parent = nullptr);

    // Shows the single prompt (created on first use) captioned
    // "请输入权限密码..." and gives it the focus.
    static zhangtaopassfrm* showPrompt(UsersPageLink page);

    void cmdok_Click();
    void cmdcancel_Click();

protected:
    void endRequest() override;

private:
    void retry(const QString& message);
    void deleteSelectedUser();

    UsersPageLink page_;
    QLineEdit* passtxt_;
};

} // namespace accounts
