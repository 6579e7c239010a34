// The login to the entered account set: user ID and password. A wrong ID or
// password gets one message and the window stays; cancel ends the start-up.
#pragma once

#include <QWidget>

class QLineEdit;

namespace accounts {

class LoginWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget* parent = nullptr);

    void cmdok_Click();
    void cmdcancel_Click();

signals:
    void loggedIn();  // the rights are set in Module1
    void cancelled();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QLineEdit* userid_;
    QLineEdit* passtxt_;
    bool done_ = false;
};

} // namespace accounts
