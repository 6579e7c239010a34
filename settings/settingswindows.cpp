#include "settings/settingswindows.h"

#include "settings/config_window.h"
#include "shell/frmmain.h"
#include "shell/windowregistry.h"

#include <QMenu>

namespace settings {

void registerSettingsWindows()
{
    shell::registerWindow(QStringLiteral("config"), [] { return new config; });
    config::popupMenu() = [](const QPoint& at) {
        if (auto* main = qobject_cast<frmMain*>(shell::mainWindow()); main && main->pop) main->pop->popup(at);
    };
}

} // namespace settings
