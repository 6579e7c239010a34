// The main window as the dependent windows see it: they disable it while
// they are open and enable it again however they close.
#pragma once

class QWidget;

namespace masterdata {
// The open main window ("frmMain"), or nullptr.
QWidget* frmMain();
void setMainWindowEnabled(bool on);
} // namespace masterdata
