// The windows of the shell itself, registered by name: frmMain, frmsplash
// and setagent.
#pragma once

namespace shell {
void registerShellWindows();
}
