#include "shell/programwindows.h"

#include "masterdata/windows.h"
#include "shell/shellwindows.h"

namespace shell {

void registerProgramWindows()
{
    registerShellWindows();
    masterdata::registerMasterDataWindows();
}

} // namespace shell
