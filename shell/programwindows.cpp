#include "shell/programwindows.h"

#include "accounts/account_windows.h"
#include "shell/shellwindows.h"

namespace shell {

void registerProgramWindows()
{
    registerShellWindows();
    accounts::registerAccountWindows();
}

} // namespace shell
