/*
 * A button and the close box end in the same closeEvent. Unless the next window has taken over, it
 * ends the request and gives the main window back; either way it emits closed.
 */
#include "accounts/dependent_window.h"
#include "accounts/users_page_link.h"

#include "shell/module1.h"
#include "shell/windowregistry.h"

#include <QCloseEvent>

namespace accounts {

DependentWindow::DependentWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void DependentWindow::closeHandingOver()
{
    handedOver_ = true;
    close();
}

void DependentWindow::closeEndingRequest()
{
    handedOver_ = false;
    close();
}

void DependentWindow::closeEvent(QCloseEvent* e)
{
    // A repeated close event finds ended_ set, so the request is not ended twice.
    if (!ended_) {
        ended_ = true;
        if (!handedOver_) {
            endRequest();
            giveBackMainWindow();
        }
        emit closed(handedOver_);
    }
    e->accept();
}

void DependentWindow::showEvent(QShowEvent* e)
{
    // Only a window that has been closed starts afresh; a show event without a close before it
    // leaves the flags alone.
    if (ended_) ended_ = handedOver_ = false;
    QWidget::showEvent(e);
}

void giveBackMainWindow()
{
    QWidget* main = shell::mainWindow();
    if (!main) return;
    main->setEnabled(true);
    main->show();
    main->activateWindow();
    main->setFocus();
}

void clearUserRequest()
{
    Module1& m = module1();
    m.gUserAddPending = m.gUserModifyPending = m.gUserDeletePending = false;
    m.gEditUserId.clear();
    m.gEditUserName.clear();
    m.gEditUserPassword.clear();
    m.gEditUserGroup.clear();
    handOverUserAsRead(std::nullopt);
}

} // namespace accounts
