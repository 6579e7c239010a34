#include "shell/programwindows.h"

#include "shell/shellwindows.h"

namespace shell {

void registerProgramWindows()
{
    registerShellWindows();
}

} // namespace shell
