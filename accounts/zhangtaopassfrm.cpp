/*
 * Asks for the administrator's password and then carries out the request that the flags in Module1
 * describe. Adding and editing go on in the user dialog, which still needs those flags; deleting
 * is finished here. Every other way out ends the request and clears them, while a wrong password
 * keeps the prompt open.
 */
#include "accounts/zhangtaopassfrm.h"
#include "accounts/dialog_parts.h"

#include "shell/guarded.h"
#include "accounts/user_password.h"
#include "accounts/users.h"
#include "accounts/users_page_link.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

zhangtaopassfrm::zhangtaopassfrm(QWidget* parent) : DependentWindow(parent)
{
    setObjectName(QStringLiteral("zhangtaopassfrm"));
    setWindowTitle(QStringLiteral("请输入权限密码..."));

    passtxt_ = passwordBox(this, "passtxt");
    passtxt_->setToolTip(kPasswordBlanksRule);
    const auto [ok, cancel, buttons] = okCancelRow(this);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("密码："), this));
    row->addWidget(passtxt_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    // Enter in the box does the same as OK. The handlers run inside shell::guarded because the
    // database calls behind them can throw, and Qt does not support exceptions leaving a slot.
    connect(passtxt_, &QLineEdit::returnPressed, this, [this] { shell::guarded([this] { cmdok_Click(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { shell::guarded([this] { cmdok_Click(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { shell::guarded([this] { cmdcancel_Click(); }); });
}

// Gives null when no window was opened or it is of another class, so callers must test the result.
zhangtaopassfrm* zhangtaopassfrm::open()
{
    auto* w = qobject_cast<zhangtaopassfrm*>(shell::openDependentWindow(QStringLiteral("zhangtaopassfrm")));
    if (w) w->setWindowTitle(QStringLiteral("请输入权限密码..."));
    return w;
}

void zhangtaopassfrm::showEvent(QShowEvent* e)
{
    DependentWindow::showEvent(e);
    passtxt_->setFocus();
}

void zhangtaopassfrm::cmdok_Click()
{
    const Module1& m = module1();
    Users users(shell::mainDb());
    switch (users.checkRightsPassword(passtxt_->text())) {
    case Users::RightsPassword::NoAdmin:
        msgbox::info(QStringLiteral("没有管理员admin，不能设置权限！"), msgbox::Icon::Warning);
        closeEndingRequest();
        return;
    case Users::RightsPassword::Wrong:
        retry(m.gUserAddPending ? QStringLiteral("权限密码不对，请重新输入！")
                                : QStringLiteral("密码输入错误或者您的权限不够，请重新输入或退出！"));
        return;
    case Users::RightsPassword::Right: break;
    }
    // The password is wiped before the next step, so it does not stay in the box while another
    // dialog or question is up.
    passtxt_->clear();
    if (m.gUserAddPending || m.gUserModifyPending)
        handOverTo(QStringLiteral("userfrm"));
    else if (m.gUserDeletePending)
        deleteSelectedUser();
    else
        closeEndingRequest();
}

// The user dialog reads from the request flags whether it adds or edits.
void zhangtaopassfrm::handOverTo(const QString& window)
{
    // Closes without ending the request: the flags must still be set when the next window opens.
    closeHandingOver();
    shell::openDependentWindow(window);
}

void zhangtaopassfrm::deleteSelectedUser()
{
    if (!msgbox::ask(QStringLiteral("确定要删除该用户吗？"))) {
        closeEndingRequest();
        return;
    }
    // Has a guard of its own so that a failed delete still reaches closeEndingRequest() below, and
    // the delete flag does not outlive the prompt.
    shell::guarded([&] {
        Users users(shell::mainDb());
        if (!users.remove(selectedUserId()))
            msgbox::info(QStringLiteral("管理员不能删除！"), msgbox::Icon::None);
        else if (users.count() > 0)
            rereadUsersPage();
    });
    closeEndingRequest();
}

void zhangtaopassfrm::cmdcancel_Click() { closeEndingRequest(); }

void zhangtaopassfrm::retry(const QString& message)
{
    msgbox::info(message);
    passtxt_->setFocus();
    // Selecting the wrong password lets the next typing replace it.
    passtxt_->selectAll();
}

void zhangtaopassfrm::endRequest()
{
    // Cleared here as well, since Cancel and a missing administrator never reach the clear in
    // cmdok_Click().
    passtxt_->clear();
    clearUserRequest();
}

} // namespace accounts
