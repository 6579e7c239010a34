/*
 * Shows the login form and reports the outcome by signal. The OK button and Return in the password
 * box both lead to logIn; success sets done_, emits loggedIn and closes. Cancel and the close box
 * reach closeEvent with done_ still false, which emits cancelled.
 */
#include "accounts/login_window.h"
#include "accounts/dialog_parts.h"

#include "shell/guarded.h"
#include "accounts/login.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/module1.h"

#include <QCloseEvent>
#include <algorithm>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

LoginWindow::LoginWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LoginWindow"));
    setWindowTitle(QStringLiteral("用户登录 - %1").arg(module1().gSetName));
    // Every new account set has the user admin, so a first start needs only
    // its password; another user types over the selected name.
    userid_ = new QLineEdit(QStringLiteral("admin"), this);
    userid_->setObjectName(QStringLiteral("userid"));
    userid_->selectAll();
    passtxt_ = passwordBox(this, "passtxt");
    const auto [ok, cancel, buttons] = okCancelRow(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户ID"), userid_);
    form->addRow(QStringLiteral("密码"), passtxt_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    passtxt_->setFocus();
    // Wide enough for the title and the account set's name in it.
    setMinimumWidth(std::max(320, fontMetrics().horizontalAdvance(windowTitle()) + 160));

    connect(userid_, &QLineEdit::returnPressed, passtxt_, [this] { passtxt_->setFocus(); });
    connect(passtxt_, &QLineEdit::returnPressed, this, [this] { shell::guarded([this] { cmdok_Click(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { shell::guarded([this] { cmdok_Click(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { shell::guarded([this] { cmdcancel_Click(); }); });
}

void LoginWindow::cmdok_Click()
{
    std::optional<QString> id;
    // Leaves without the wrong-password message when the check itself did not complete, since id
    // is empty in that case too.
    if (!shell::guarded([&] { id = logIn(shell::mainDb(), userid_->text(), passtxt_->text(), module1()); })) return;
    if (!id) {
        msgbox::info(kLoginFailed, msgbox::Icon::Warning);
        passtxt_->setFocus();
        // The rejected password is selected, so typing replaces it.
        passtxt_->selectAll();
        return;
    }
    passtxt_->clear();
    // Must be set before close(): closeEvent would otherwise emit cancelled right after loggedIn.
    done_ = true;
    emit loggedIn();
    close();
}

void LoginWindow::cmdcancel_Click() { close(); }

void LoginWindow::closeEvent(QCloseEvent* e)
{
    passtxt_->clear();
    // Setting the flag before emitting keeps a second close event from reporting the cancel again.
    if (!done_) {
        done_ = true;
        emit cancelled();
    }
    e->accept();
}

} // namespace accounts
