// The rights-password prompt: guards adding, editing and deleting a user
// with the administrator's password. Exactly one request flag of Module1
// tells what was asked; the users page sets it and opens the prompt.
#pragma once

#include "accounts/dependent_window.h"

class QLineEdit;

namespace accounts {

class zhangtaopassfrm : public DependentWindow {
    Q_OBJECT
public:
    explicit zhangtaopassfrm(QWidget* parent = nullptr);

    // Opens the single prompt as a dependent window of frmMain, captioned
    // "请输入权限密码...", with the focus in its box.
    static zhangtaopassfrm* open();

    void cmdok_Click();
    void cmdcancel_Click();

protected:
    void endRequest() override;
    void showEvent(QShowEvent* e) override;

private:
    void retry(const QString& message);
    void deleteSelectedUser();
    void handOverTo(const QString& window);

    QLineEdit* passtxt_;
};

} // namespace accounts
