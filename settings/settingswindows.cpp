#include "settings/settingswindows.h"

#include "settings/config_window.h"
#include "shell/windowregistry.h"

namespace settings {

void registerSettingsWindows()
{
    shell::registerWindow(QStringLiteral("config"), [] { return new config; });
}

} // namespace settings
