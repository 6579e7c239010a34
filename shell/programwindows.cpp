#include "shell/programwindows.h"

#include "accounts/account_windows.h"
#include "documents/documentwindows.h"
#include "masterdata/windows.h"
#include "settings/settingswindows.h"
#include "shell/shellwindows.h"

namespace shell {

void registerProgramWindows()
{
    registerShellWindows();
    accounts::registerAccountWindows();
    masterdata::registerMasterDataWindows();
    settings::registerSettingsWindows();
    documents::registerDocumentWindows();
}

} // namespace shell
