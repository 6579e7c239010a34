// Start-up after the splash. The splash's timer runs the start-up step: the
// account-set chooser installs itself here (setStartupStep); until then the
// step opens the main window without a login.
#pragma once

#include <functional>

struct Module1;

namespace shell {

void setStartupStep(std::function<void()> step);
void runStartupStep();

// The step used while no chooser is installed: enters the account set marked
// "选定" (or the first one), gives every right and opens frmMain.
void openMainWindowWithoutLogin();

// Every right and the administrator flag (the login-free start, tests).
void grantEveryRight(Module1& m);

} // namespace shell
