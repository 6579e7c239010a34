/*
 * Shows one check box per right, in the order of kRights, and on OK writes the user from the entry
 * in Module1 and the boxes. OK, Cancel and the close box all finish in the base's closeEvent,
 * which clears the request and gives the main window back. confirmedClose_ tells closeEvent that
 * the user has already answered, so the cancel question is not put again.
 */
#include "accounts/userrightfrm.h"
#include "accounts/dialog_parts.h"

#include "platform/db/failure.h"
#include "shell/guarded.h"
#include "accounts/users.h"
#include "accounts/users_page_link.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/changed_elsewhere.h"
#include "shell/connections.h"
#include "shell/module1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

userrightfrm::userrightfrm(QWidget* parent) : DependentWindow(parent)
{
    setObjectName(QStringLiteral("userrightfrm"));
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kRightCount; ++i) {
        boxes_[i] = new QCheckBox(QString::fromUtf8(kRights[i].caption), this);
        boxes_[i]->setObjectName(QString::fromLatin1(kRights[i].column));
        // Three boxes to a row: index 7 goes to row 2, column 1, and the 17 rights fill rows 0 to
        // 5.
        grid->addWidget(boxes_[i], int(i / 3), int(i % 3));
    }
    const auto [ok, cancel, buttons] = okCancelRow(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { shell::guarded([this] { cmdok_Click(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { shell::guarded([this] { cmdcancel_Click(); }); });
}

void userrightfrm::cmdok_Click()
{
    if (!msgbox::ask(QStringLiteral("设置完成了吗？"))) return;
    Module1& m = module1();
    // Has to be read before the next line clears the flags.
    const bool isAdd = !m.gUserModifyPending;
    m.gUserModifyPending = m.gUserAddPending = false;
    if (save(isAdd)) {
        rereadUsersPage();
        msgbox::info(QStringLiteral("用户设置完成！"));
    }
    // Also reached when save returned false: it has shown its message by then, and the request
    // ends all the same.
    confirmedClose_ = true;
    closeEndingRequest();
}

// Writes the row, taking the password out of the shared state at once.
bool userrightfrm::save(bool isAdd)
{
    Module1& m = module1();
    UserRecord u{m.gEditUserId, m.gEditUserName, m.gEditUserGroup, {}};
    QString password = std::exchange(m.gEditUserPassword, QString());
    for (std::size_t i = 0; i < kRightCount; ++i) u.rights[i] = boxes_[i]->isChecked();
    // A refused entry and a database error each get their own message here. An update that returns
    // false is the third case, a row that is gone or no longer matches read_. Other exceptions
    // pass on to the guard around the click.
    try {
        Users users(shell::mainDb());
        if (isAdd) {
            users.add(u, password);
        } else if (!users.update(selectedUserId(), u, password, read_)) {
            // Still there, but no longer as read: another program changed it.
            msgbox::info(users.find(selectedUserId()) ? shell::kChangedElsewhere
                                                      : QStringLiteral("进行了非法操作，请核实要修改用户是否存在！"));
            return false;
        }
    } catch (const UserRefused& e) {
        msgbox::info(userCheckMessage(e.check));
        return false;
    } catch (const db::DbError& e) {
        db::showFailure(QStringLiteral("权限没有保存。"), e);
        return false;
    }
    return true;
}

bool userrightfrm::askCancel() const
{
    return msgbox::ask(module1().gUserModifyPending ? QStringLiteral("确定要取消对该用户权限的修改吗？")
                                                    : QStringLiteral("确定要取消对该用户权限的设置吗？"));
}

void userrightfrm::cmdcancel_Click()
{
    if (!askCancel()) return;
    // Without this, closeEvent would ask the same question a second time.
    confirmedClose_ = true;
    closeEndingRequest();
}

// The close box cancels as the cancel button does, with the same question.
void userrightfrm::closeEvent(QCloseEvent* e)
{
    // Refusing here, before the base class runs, keeps the window open with its request untouched.
    if (!confirmedClose_ && !askCancel()) {
        e->ignore();
        return;
    }
    confirmedClose_ = true;
    DependentWindow::closeEvent(e);
}

void userrightfrm::showEvent(QShowEvent* e)
{
    // A value left from an earlier showing would let the window close unasked, and an old read_
    // would belong to another request.
    confirmedClose_ = false;
    read_.reset();
    DependentWindow::showEvent(e);
    UserRights rights{};
    if (module1().gUserModifyPending) {
        setWindowTitle(QStringLiteral("用户权限修改 ..."));
        // The rights as the user dialog read the row: the save compares the
        // stored row with that one read.
        read_ = userAsRead();
        if (read_) rights = read_->rights;
    } else {
        setWindowTitle(QStringLiteral("用户权限设置"));
    }
    // For an add, or an edit without a row as read, all boxes start unchecked.
    for (std::size_t i = 0; i < kRightCount; ++i) boxes_[i]->setChecked(rights[i]);
}

void userrightfrm::endRequest() { clearUserRequest(); }

} // namespace accounts
