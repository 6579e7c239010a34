#include "accounts/zhangtaopassfrm.h"

#include "accounts/guarded.h"
#include "accounts/userfrm.h"
#include "accounts/users.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/module1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

zhangtaopassfrm::zhangtaopassfrm(UsersPageLink page, QWidget* parent)
    : DependentWindow(parent), page_(std::move(page))
{
    setObjectName(QStringLiteral("zhangtaopassfrm"));
    setWindowTitle(QStringLiteral("请输入权限密码..."));

    passtxt_ = new QLineEdit(this);
    passtxt_->setObjectName(QStringLiteral("passtxt"));
    passtxt_->setEchoMode(QLineEdit::Password);
    passtxt_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    auto* ok = new QPushButton(QStringLiteral("确定(&Q)"), this);
    ok->setObjectName(QStringLiteral("cmdok"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&E)"), this);
    cancel->setObjectName(QStringLiteral("cmdcancel"));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("密码："), this));
    row->addWidget(passtxt_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(passtxt_, &QLineEdit::returnPressed, this, [this] { guarded([this] { cmdok_Click(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { guarded([this] { cmdok_Click(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { guarded([this] { cmdcancel_Click(); }); });
}

zhangtaopassfrm* zhangtaopassfrm::showPrompt(UsersPageLink page)
{
    static QPointer<zhangtaopassfrm> instance;
    if (!instance) instance = new zhangtaopassfrm(page);
    instance->page_ = std::move(page);
    instance->setWindowTitle(QStringLiteral("请输入权限密码..."));
    instance->show();
    instance->activateWindow();
    instance->passtxt_->setFocus();
    return instance;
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
    passtxt_->clear();
    if (m.gUserAddPending) {
        userfrm::showForAdd(page_);
        closeHandingOver();
    } else if (m.gUserModifyPending) {
        userfrm::showForEdit(page_);
        closeHandingOver();
    } else if (m.gUserDeletePending) {
        deleteSelectedUser();
    } else {
        closeEndingRequest();
    }
}

void zhangtaopassfrm::deleteSelectedUser()
{
    if (!msgbox::ask(QStringLiteral("确定要删除该用户吗？"))) {
        closeEndingRequest();
        return;
    }
    try {
        Users users(shell::mainDb());
        const QString id = page_.selectedId ? page_.selectedId() : QString();
        if (!users.remove(id))
            msgbox::info(QStringLiteral("管理员不能删除！"), msgbox::Icon::None);
        else if (users.count() > 0 && page_.reread)
            page_.reread();
    } catch (const db::DbError& e) {
        msgbox::info(e.message(), msgbox::Icon::Critical);
    }
    closeEndingRequest();
}

void zhangtaopassfrm::cmdcancel_Click() { closeEndingRequest(); }

void zhangtaopassfrm::retry(const QString& message)
{
    msgbox::info(message);
    passtxt_->setFocus();
    passtxt_->selectAll();
}

void zhangtaopassfrm::endRequest()
{
    passtxt_->clear();
    clearUserRequest();
}

} // namespace accounts
