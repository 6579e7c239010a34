/*
 * Runs the chooser and then the login, and reports through finished: false when either is
 * cancelled, true after a login. runStartup turns that signal into a return value by running a
 * local event loop until it arrives.
 */
#include "accounts/startup.h"

#include "accounts/account_set_chooser.h"
#include "accounts/login_window.h"
#include "shell/connections.h"

#include <QEventLoop>

namespace accounts {

Startup::Startup(QObject* parent) : QObject(parent) {}

Startup::~Startup()
{
    // Windows that deleted themselves on closing have left these pointers null, and deleting null
    // does nothing.
    delete chooser_;
    delete login_;
}

void Startup::start()
{
    chooser_ = new AccountSetChooser(shell::baseDb(), shell::programFolder());
    chooser_->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser_, &AccountSetChooser::entered, this, &Startup::showLogin);
    connect(chooser_, &AccountSetChooser::cancelled, this, [this] { emit finished(false); });
    chooser_->show();
    chooser_->activateWindow();
    chooser_->start();
}

void Startup::showLogin()
{
    chooser_->hide();
    // The chooser is still emitting entered when this runs, so it must not be deleted at once.
    chooser_->deleteLater();
    login_ = new LoginWindow;
    login_->setAttribute(Qt::WA_DeleteOnClose);
    connect(login_, &LoginWindow::loggedIn, this, [this] { emit finished(true); });
    connect(login_, &LoginWindow::cancelled, this, [this] { emit finished(false); });
    login_->show();
    login_->activateWindow();
}

bool runStartup()
{
    Startup s;
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&s, &Startup::finished, &loop, [&](bool done) {
        ok = done;
        loop.quit();
    });
    s.start();
    loop.exec();
    return ok;
}

} // namespace accounts
