/*
 * Finds the main window by object name among the top-level widgets and enables or disables it;
 * without one the call does nothing.
 */
#include "masterdata/main_window.h"

#include <QApplication>
#include <QWidget>

namespace masterdata {

QWidget* frmMain()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmMain") return w;
    return nullptr;
}

void setMainWindowEnabled(bool on)
{
    QWidget* m = frmMain();
    if (!m) return;
    m->setEnabled(on);
    if (on) m->setFocus(Qt::OtherFocusReason);
}

} // namespace masterdata
