// Base of the windows that run while frmMain is disabled (the rights
// prompt, the user and rights dialogs, clearing data); they are opened
// through shell::openDependentWindow. A window either hands the request on
// to the next window or ends it; ending it, by a button or by the close box,
// clears the request and gives frmMain back. A window that hands over closes
// before it opens the next one, which disables frmMain again.
#pragma once

#include <QWidget>

namespace accounts {

class DependentWindow : public QWidget {
    Q_OBJECT
public:
    explicit DependentWindow(QWidget* parent = nullptr);

signals:
    // Emitted once, whenever the window closes; `handedOver` tells whether
    // another window carries the request on.
    void closed(bool handedOver);

protected:
    // Closes the window; the next window has been opened and keeps frmMain disabled.
    void closeHandingOver();
    // Closes the window and ends the request.
    void closeEndingRequest();
    // Clears what the request left in the shared state (its flags).
    virtual void endRequest() = 0;

    void closeEvent(QCloseEvent* e) override;
    // A window shown again (its single instance is kept until deleted) starts a new request.
    void showEvent(QShowEvent* e) override;

private:
    bool handedOver_ = false;
    bool ended_ = false;
};

// Enables, shows and focuses frmMain (when it is open).
void giveBackMainWindow();

// Ends a user request in the shared state: the three request flags and the
// hand-over variables (the password among them) are cleared.
void clearUserRequest();

} // namespace accounts
