/*
 * Keeps one guarded pointer to the main window; it turns null when that window is deleted, and
 * enabling or disabling then does nothing.
 */
#include "accounts/main_window.h"

#include <QPointer>
#include <QWidget>

namespace accounts {

namespace {
QPointer<QWidget> gMain;
}

void setMainWindow(QWidget* frmMain) { gMain = frmMain; }
QWidget* mainWindow() { return gMain; }

void disableMainWindow()
{
    if (gMain) gMain->setEnabled(false);
}

void enableMainWindow()
{
    if (!gMain) return;
    gMain->setEnabled(true);
    gMain->show();
    gMain->activateWindow();
    gMain->setFocus();
}

} // namespace accounts
