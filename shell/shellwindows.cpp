#include "shell/shellwindows.h"

#include "platform/agent/setagent.h"
#include "shell/assistant.h"
#include "shell/connections.h"
#include "shell/frmmain.h"
#include "shell/frmsplash.h"
#include "shell/windowregistry.h"

namespace shell {

void registerShellWindows()
{
    registerWindow(QStringLiteral("frmMain"), [] { return new frmMain; }, Placement::TopLevel);
    registerWindow(QStringLiteral("frmsplash"), [] { return new frmsplash; }, Placement::TopLevel);
    registerWindow(QStringLiteral("setagent"), [] { return new agent::setagent(programFolder(), reloadAssistant); },
                   Placement::TopLevel);
}

} // namespace shell
