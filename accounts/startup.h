// The start-up after the splash: the account-set chooser, then the login.
// The shell's splash hands over to it and opens frmMain when it ends with a
// logged-in user; otherwise the program ends.
#pragma once

#include <QObject>
#include <QPointer>

namespace accounts {

class AccountSetChooser;
class LoginWindow;

class Startup : public QObject {
    Q_OBJECT
public:
    explicit Startup(QObject* parent = nullptr);
    ~Startup() override;

    // Shows the chooser (which opens "create" when there is no account set).
    void start();

    AccountSetChooser* chooser() const { return chooser_; }
    LoginWindow* login() const { return login_; }

signals:
    // true: a set was entered (Module1's paths) and a user logged in (rights).
    void finished(bool loggedIn);

private:
    void showLogin();

    QPointer<AccountSetChooser> chooser_;
    QPointer<LoginWindow> login_;
};

// Runs the chooser and the login in a local event loop; true when a set was
// entered and a user logged in.
bool runStartup();

} // namespace accounts
