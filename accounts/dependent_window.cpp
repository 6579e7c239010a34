#include "accounts/dependent_window.h"

#include "accounts/main_window.h"
#include "shell/module1.h"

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
    if (!ended_) {
        ended_ = true;
        if (!handedOver_) {
            endRequest();
            enableMainWindow();
        }
        emit closed(handedOver_);
    }
    e->accept();
}

void DependentWindow::showEvent(QShowEvent* e)
{
    if (ended_) ended_ = handedOver_ = false;
    QWidget::showEvent(e);
}

void clearUserRequest()
{
    Module1& m = module1();
    m.gUserAddPending = m.gUserModifyPending = m.gUserDeletePending = false;
    m.gEditUserId.clear();
    m.gEditUserName.clear();
    m.gEditUserPassword.clear();
    m.gEditUserGroup.clear();
}

} // namespace accounts
