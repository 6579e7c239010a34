#include "settings/users_page.h"

#include "accounts/users_page_link.h"
#include "accounts/zhangtaopassfrm.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "settings/users.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QPointer>
#include <QVBoxLayout>

namespace settings {

namespace {
QPointer<UsersPage> gOpenPage; // the one settings window's page, while it is open
} // namespace

void reloadUsersPage()
{
    if (gOpenPage) gOpenPage->reloadUsers();
}

QString requestedUserId() { return gOpenPage ? gOpenPage->requestedUserId() : QString(); }

namespace {
struct Column {
    const char* caption;
    const char* column;
    bool right;
};
// The password and the rights systemlook and barcode are never listed.
const Column kColumns[] = {
    {"用户组", "group", false},         {"用户ID", "ID", false},           {"用户名称", "NAME", false},
    {"基本情况查看", "baselook", true}, {"公司资料更改", "gs", true},       {"专柜资料更改", "zg", true},
    {"经销商资料更改", "jxs", true},    {"供应商资料更改", "gys", true},    {"条码价格表查看", "pricelook", true},
    {"条码价格表更改", "price", true},  {"VIP查看", "viplook", true},        {"VIP更改", "vip", true},
    {"财务查看", "cwlook", true},       {"财务操作", "cw", true},           {"冲红", "ch", true},
    {"数据传输", "link", true},         {"用户查看", "userlook", true},     {"用户设置", "user", true},
};
constexpr int kIdColumn = 1;
} // namespace

UsersPage::UsersPage(db::Database& main, QWidget* parent) : QWidget(parent), db_(main)
{
    auto* box = new QGroupBox(QStringLiteral("现有用户及权限开通情况"), this);
    grid_ = new QTableWidget(0, int(std::size(kColumns)), box);
    grid_->setObjectName(QStringLiteral("DBGrid7"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setVisible(false);
    QStringList captions;
    for (const Column& c : kColumns) captions << QString::fromUtf8(c.caption);
    grid_->setHorizontalHeaderLabels(captions);
    (new QVBoxLayout(box))->addWidget(grid_);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame6"));
    auto* form = new QFormLayout(frame);
    userid_ = new QLineEdit(frame);
    userid_->setObjectName(QStringLiteral("userid"));
    auto* name = new QLineEdit(frame);
    name->setObjectName(QStringLiteral("usernametxt"));
    auto* password = new QLineEdit(frame);
    password->setObjectName(QStringLiteral("userpassword"));
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("用户ID"), userid_);
    form->addRow(QStringLiteral("用户名称"), name);
    form->addRow(QStringLiteral("密码"), password);

    toolbar_ = shell::keyedToolbar(
        QStringLiteral("Toolbar8"),
        {{"add", "添加", "添加用户"}, {"edit", "修改", "修改"}, {"del", "删除", "删除"}, {"exit", "返回", "返回"}}, this,
        [this](const QString& key) { buttonClick(key); });
    gOpenPage = this;
    // The prompt and the user dialogs act on the user of the request and
    // re-read this list when they have changed the table.
    accounts::setUsersPage({[] { return settings::requestedUserId(); }, [] { reloadUsersPage(); }});

    auto* v = new QVBoxLayout(this);
    v->addWidget(box, 1);
    v->addWidget(frame);
    v->addWidget(toolbar_);
    reloadUsers();
}

void UsersPage::reloadUsers()
{
    QStringList cols;
    for (const Column& c : kColumns) cols << QStringLiteral("\"%1\"").arg(QString::fromLatin1(c.column));
    const auto rows = db_.rows(QStringLiteral("SELECT %1 FROM admin ORDER BY rowid").arg(cols.join(u',')));
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            const QVariant& v = rows[r][c];
            // A right is told in the clerk's words, as the grid's caption asks: opened or not.
            const QString shown = kColumns[c].right ? (v.toBool() ? QStringLiteral("开通") : QStringLiteral("未开通"))
                                                    : v.toString();
            grid_->setItem(r, c, new QTableWidgetItem(shown));
        }
    if (!rows.empty()) grid_->setCurrentCell(0, 0);
}

QString UsersPage::selectedUserId() const
{
    const int r = grid_->currentRow();
    if (r < 0 || !grid_->item(r, kIdColumn)) return {};
    return grid_->item(r, kIdColumn)->text();
}

void UsersPage::buttonClick(const QString& key)
{
    if (key == QLatin1String("add")) vRequestAddUser();
    else if (key == QLatin1String("edit")) vRequestEditUser();
    else if (key == QLatin1String("del")) vRequestDeleteUser();
    else if (key == QLatin1String("exit")) emit closeRequested();
}

void UsersPage::handOver(int request)
{
    const auto r = UserRequest(request);
    Module1& m = module1();
    m.gUserAddPending = r == UserRequest::Add;
    m.gUserModifyPending = r == UserRequest::Modify;
    m.gUserDeletePending = r == UserRequest::Delete;
    requestedId_ = r == UserRequest::Add ? QString() : selectedUserId();
    // The prompt opens captioned "请输入权限密码..." as a dependent window:
    // frmMain stays disabled until the request ends, whichever way it ends.
    if (!accounts::zhangtaopassfrm::open()) {
        // No prompt: no request is running, so none may stay pending.
        m.gUserAddPending = m.gUserModifyPending = m.gUserDeletePending = false;
    }
}

void UsersPage::vRequestAddUser() { handOver(int(UserRequest::Add)); }

void UsersPage::vRequestEditUser()
{
    if (grid_->currentRow() < 0) return; // the dialogs are filled from the selected user
    handOver(int(UserRequest::Modify));
}

void UsersPage::vRequestDeleteUser()
{
    if (grid_->currentRow() < 0) return;
    // The administrator is found whatever the case of its ID: clearing a
    // set's data writes it back as "Admin".
    if (isAdministratorId(selectedUserId())) {
        msgbox::info(QStringLiteral("管理员不能删除！"), msgbox::Icon::None);
        return;
    }
    handOver(int(UserRequest::Delete));
}

} // namespace settings
