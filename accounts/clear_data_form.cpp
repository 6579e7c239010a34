#include "accounts/clear_data_form.h"
#include "accounts/dialog_parts.h"

#include "platform/db/failure.h"
#include "shell/guarded.h"
#include "accounts/clear_data.h"
#include "accounts/login.h"
#include "accounts/operation_log.h"
#include "accounts/user_password.h"
#include "accounts/users.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace {
const QString kUnfinishedAdvice = QStringLiteral("请腾出磁盘空间后再次清空；清空完成之前本账套不能使用。");
}

ClearDataForm::ClearDataForm(QWidget* parent) : DependentWindow(parent)
{
    setObjectName(QStringLiteral("ClearDataForm"));
    setWindowTitle(QStringLiteral("清空数据库"));
    passtxt_ = passwordBox(this, "passtxt");
    newpass_ = passwordBox(this, "newpasstxt");
    newpass2_ = passwordBox(this, "newpasstxt2");
    clear_ = new QPushButton(QStringLiteral("清空(&C)"), this);
    clear_->setObjectName(QStringLiteral("cmdclear"));
    auto* exit = new QPushButton(QStringLiteral("返回(&E)"), this);
    exit->setObjectName(QStringLiteral("cmdexit"));

    auto* note = new QLabel(QStringLiteral("清空后本账套的单据和基本资料将全部删除，条码结构保留；"
                                           "管理员将恢复为admin，使用下面设置的新密码。"),
                            this);
    note->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("权限密码"), passtxt_);
    form->addRow(QStringLiteral("管理员新密码"), newpass_);
    form->addRow(QStringLiteral("确认新密码"), newpass2_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(clear_);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(clear_, &QPushButton::clicked, this, [this] { shell::guarded([this] { cmdclear_Click(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { shell::guarded([this] { cmdexit_Click(); }); });
}

ClearDataForm* ClearDataForm::open()
{
    return qobject_cast<ClearDataForm*>(shell::openDependentWindow(QStringLiteral("ClearDataForm")));
}

void ClearDataForm::showEvent(QShowEvent* e)
{
    DependentWindow::showEvent(e);
    clear_->setEnabled(module1().gIsAdmin);
    passtxt_->setFocus();
}

void ClearDataForm::cmdclear_Click()
{
    if (!module1().gIsAdmin) {
        msgbox::info(QStringLiteral("只有系统管理员才能清空数据库！"), msgbox::Icon::Warning);
        return;
    }
    Users users(shell::mainDb());
    // With no administrator row left, being an administrator is enough:
    // clearing is what makes "admin" again.
    if (users.checkRightsPassword(passtxt_->text()) == Users::RightsPassword::Wrong) {
        msgbox::info(QStringLiteral("权限密码不对，请重新输入！"));
        passtxt_->setFocus();
        passtxt_->selectAll();
        return;
    }
    if (keptPassword(newpass_->text()).isEmpty()) {
        msgbox::info(QStringLiteral("管理员新密码不能为空！"));
        newpass_->setFocus();
        return;
    }
    if (keptPassword(newpass_->text()) != keptPassword(newpass2_->text())) {
        msgbox::info(QStringLiteral("密码不对,请核实！"));
        newpass2_->setFocus();
        newpass2_->selectAll();
        return;
    }
    if (!msgbox::ask(QStringLiteral("确定要清空本账套的全部数据吗？清空后不能恢复！"))) return;

    const QString hash = hashUserPassword(newpass_->text());
    clearPasswords();
    try {
        if (const QString refused = clearHeldAccountSet(shell::accountSetUsage(), shell::mainDb(), shell::productDb(), hash);
            !refused.isEmpty()) {
            msgbox::info(refused, msgbox::Icon::Warning);
            return;
        }
        unfinished_ = false;
    } catch (const ClearUnfinished& e) {
        unfinished_ = true;
        shell::closeWorkingWindows(); // the main file is emptied already
        db::showFailure(QStringLiteral("清空数据库未完成：") + kUnfinishedAdvice, e);
        return;
    } catch (const db::DbError& e) {
        db::showFailure(QStringLiteral("清空数据库失败，账套的数据保持不变。"), e);
        return;
    } catch (const std::exception& e) {
        msgbox::info(QStringLiteral("清空数据库失败：") + QString::fromUtf8(e.what()), msgbox::Icon::Critical);
        return;
    }
    // The working windows showed rows the clear removed.
    shell::closeWorkingWindows();
    // The clear is done whether or not its line reaches the log.
    const QString why = OperationLog(shell::programFolder()).append(QStringLiteral("清空数据"), module1().gSetName, currentUserId());
    if (why.isEmpty()) msgbox::info(QStringLiteral("数据库已清空！"));
    else msgbox::info(QStringLiteral("数据库已清空！\n操作日志无法写入：") + why, msgbox::Icon::Warning);
}

void ClearDataForm::cmdexit_Click() { closeEndingRequest(); }

// Half cleared, the set is not worked on: the program ends, and the next
// one that enters the set finishes the clear.
void ClearDataForm::closeEvent(QCloseEvent* e)
{
    if (unfinished_) {
        msgbox::info(QStringLiteral("本账套的清空尚未完成，程序将退出；下次进入本账套时清空即完成。"), msgbox::Icon::Warning);
        QCoreApplication::quit();
    }
    DependentWindow::closeEvent(e);
}

void ClearDataForm::clearPasswords()
{
    passtxt_->clear();
    newpass_->clear();
    newpass2_->clear();
}

void ClearDataForm::endRequest() { clearPasswords(); }

} // namespace accounts
