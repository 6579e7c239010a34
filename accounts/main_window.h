// The main window as the dependent windows of this folder see it: the
// window that opens one of them disables frmMain, and the dependent window
// enables it again when its request ends, by whatever path it closes.
// The shell registers frmMain here once it exists.
#pragma once

class QWidget;

namespace accounts {

void setMainWindow(QWidget* frmMain);
QWidget* mainWindow();
void disableMainWindow();
// Enables, shows and focuses frmMain (nothing when none is registered).
void enableMainWindow();

} // namespace accounts
