#include "shell/programwindows.h"

#include "settings/settingswindows.h"
#include "shell/shellwindows.h"

namespace shell {

void registerProgramWindows()
{
    registerShellWindows();
    settings::registerSettingsWindows();
}

} // namespace shell
