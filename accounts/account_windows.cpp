#include "accounts/account_windows.h"

#include "accounts/account_set_chooser.h"
#include "accounts/clear_data_form.h"
#include "accounts/login_window.h"
#include "accounts/userfrm.h"
#include "accounts/userrightfrm.h"
#include "accounts/users_page_link.h"
#include "accounts/zhangtaopassfrm.h"
#include "platform/db/failure.h"
#include "shell/connections.h"
#include "shell/startup.h"
#include "shell/windowregistry.h"

#include <QCoreApplication>

namespace accounts {

namespace {
UsersPageLink& page()
{
    static UsersPageLink p;
    return p;
}
std::optional<UserRecord>& handedOverUser()
{
    static std::optional<UserRecord> u;
    return u;
}
} // namespace

void handOverUserAsRead(std::optional<UserRecord> read) { handedOverUser() = std::move(read); }
std::optional<UserRecord> userAsRead() { return handedOverUser(); }

void setUsersPage(UsersPageLink p) { page() = std::move(p); }
QString selectedUserId() { return page().selectedId ? page().selectedId() : QString(); }
void rereadUsersPage()
{
    if (page().reread) page().reread();
}

void registerAccountWindows()
{
    shell::registerWindow(QStringLiteral("AccountSetChooser"), [] {
        auto* w = new AccountSetChooser(shell::baseDb(), shell::programFolder());
        // The login opens before the chooser closes, so the program never
        // stands without a window.
        QObject::connect(w, &AccountSetChooser::entered, w, [w] {
            shell::openWindow(QStringLiteral("LoginWindow"));
            w->close();
        });
        return w;
    }, shell::Placement::TopLevel);
    shell::registerWindow(QStringLiteral("LoginWindow"), [] {
        auto* w = new LoginWindow;
        QObject::connect(w, &LoginWindow::loggedIn, w, [] { shell::openWindow(QStringLiteral("frmMain")); });
        return w;
    }, shell::Placement::TopLevel);
    shell::registerWindow(QStringLiteral("zhangtaopassfrm"), [] { return new zhangtaopassfrm; }, shell::Placement::TopLevel);
    shell::registerWindow(QStringLiteral("userfrm"), [] { return new userfrm; }, shell::Placement::TopLevel);
    shell::registerWindow(QStringLiteral("userrightfrm"), [] { return new userrightfrm; }, shell::Placement::TopLevel);
    shell::registerWindow(QStringLiteral("ClearDataForm"), [] { return new ClearDataForm; }, shell::Placement::TopLevel);
    shell::setStartupStep(startAfterSplash);
}

void startAfterSplash()
{
    // The chooser lists the set list's sets: a list that cannot be opened
    // (a full disk, a damaged file) is told, and the program ends rather
    // than stand without a window.
    try {
        shell::baseDb().value(QStringLiteral("SELECT count(*) FROM zhangtao"));
    } catch (const db::DbError& e) {
        db::showFailure(kCannotStart, e);
        QCoreApplication::exit(1);
        return;
    }
    shell::openWindow(QStringLiteral("AccountSetChooser"));
}

} // namespace accounts
