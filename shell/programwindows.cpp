#include "shell/programwindows.h"

#include "documents/documentwindows.h"
#include "shell/shellwindows.h"

namespace shell {

void registerProgramWindows()
{
    registerShellWindows();
    documents::registerDocumentWindows();
}

} // namespace shell
