/*
 * Collects one user's ID, name, password and group for an add or an edit; two pending flags in
 * Module1 tell which. Each showing empties the boxes and, for an edit, refills them from the
 * selected row. OK checks the entry, stores it in Module1 and opens the rights dialog, which does
 * the saving. Cancel and the close box end the request, which clears that shared state.
 */
#include "accounts/userfrm.h"
#include "accounts/dialog_parts.h"

#include "shell/guarded.h"
#include "accounts/user_password.h"
#include "accounts/users_page_link.h"
#include "accounts/users.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace {
QLineEdit* box(QWidget* parent, const char* name, bool masked)
{
    if (masked) {
        // Blanks around a password are dropped when it is set, as the rights
        // prompt and the login drop them from what is typed.
        QLineEdit* e = passwordBox(parent, name);
        e->setToolTip(kPasswordBlanksRule);
        return e;
    }
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}
} // namespace

userfrm::userfrm(QWidget* parent) : DependentWindow(parent)
{
    setObjectName(QStringLiteral("userfrm"));
    userid_ = box(this, "userid", false);
    username_ = box(this, "username", false);
    password_ = box(this, "password", true);
    password2_ = box(this, "password2", true);
    usergroup_ = new QComboBox(this);
    usergroup_->setObjectName(QStringLiteral("usergroup"));
    usergroup_->setEditable(true);
    usergroup_->addItems({kAdminGroup, kOperatorGroup});
    // Starts with no group chosen instead of the first item.
    usergroup_->setCurrentIndex(-1);

    const auto [ok, cancel, buttons] = okCancelRow(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户ID"), userid_);
    form->addRow(QStringLiteral("呢称"), username_);
    form->addRow(QStringLiteral("密码"), password_);
    form->addRow(QStringLiteral("确认密码"), password2_);
    form->addRow(QStringLiteral("用户组"), usergroup_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { shell::guarded([this] { cmdok_Click(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { shell::guarded([this] { cmdcancel_Click(); }); });
}

void userfrm::showEvent(QShowEvent* e)
{
    DependentWindow::showEvent(e);
    for (QLineEdit* box : {userid_, username_, password_, password2_}) box->clear();
    usergroup_->setCurrentIndex(-1);
    usergroup_->setEditText(QString());
    if (module1().gUserModifyPending) {
        setWindowTitle(QStringLiteral("修改用户信息"));
        // Guarded because an exception must not escape from a Qt event handler.
        shell::guarded([this] { fillFromSelectedRow(); });
    } else {
        setWindowTitle(QStringLiteral("添加用户"));
    }
    userid_->setFocus();
}

// Each box only from a value that is not empty; the password boxes stay empty.
void userfrm::fillFromSelectedRow()
{
    const auto row = Users(shell::mainDb()).find(selectedUserId());
    // Handed over even when no row was found, so that a row from an earlier request cannot stay
    // behind for the rights dialog.
    handOverUserAsRead(row);
    if (!row) return;
    if (!row->id.isEmpty()) userid_->setText(row->id);
    if (!row->name.isEmpty()) username_->setText(row->name);
    if (!row->group.isEmpty()) usergroup_->setEditText(row->group);
}

void userfrm::cmdok_Click()
{
    Module1& m = module1();
    // Exactly one flag must be set. Both false means no request is running, and both true leaves
    // open whether to add or to edit.
    if (m.gUserAddPending == m.gUserModifyPending) {
        msgbox::info(QStringLiteral("出现错误，请重新开始！"));
        closeEndingRequest();
        return;
    }
    const bool isAdd = m.gUserAddPending;
    const QString selected = isAdd ? QString() : selectedUserId();
    // Taken once, so the values that pass the checks are the ones handed over.
    const UserEntry e{userid_->text(), username_->text(), password_->text(), password2_->text(), usergroup_->currentText()};
    Users users(shell::mainDb());
    bool shortAccepted = false;
    for (;;) {
        const UserCheck c = users.check(e, isAdd, selected, shortAccepted);
        if (c == UserCheck::Ok) break;
        if (c == UserCheck::ShortPassword) {
            // Yes goes back to the password box. No keeps the short password, and the next round
            // runs the checks again with shortAccepted true, ending in Ok or in another refusal.
            if (msgbox::ask(kShortPasswordQuestion, msgbox::Icon::Question, kShortPasswordTitle)) {
                password_->setFocus();
                password_->selectAll();
                return;
            }
            shortAccepted = true;
            continue;
        }
        msgbox::info(userCheckMessage(c));
        return;
    }
    // The ID and the group lose their outer blanks, so " 007 " is handed over as "007"; the name
    // and the password go on as typed.
    m.gEditUserId = e.id.trimmed();
    m.gEditUserName = e.name;
    m.gEditUserPassword = e.password;
    m.gEditUserGroup = e.group.trimmed();
    // A hand-over does not run endRequest, so the password boxes have to be emptied here.
    password_->clear();
    password2_->clear();
    // Closing by closeEndingRequest would clear the values just stored in Module1 before the
    // rights dialog could use them.
    closeHandingOver();
    shell::openDependentWindow(QStringLiteral("userrightfrm"));
}

void userfrm::cmdcancel_Click() { closeEndingRequest(); }

void userfrm::endRequest()
{
    password_->clear();
    password2_->clear();
    clearUserRequest();
}

} // namespace accounts
