// The windows of account sets, login and users, registered by name in the
// shell's window registry, and the start-up after the splash: the chooser,
// then the login, then frmMain. Closing the chooser or the login without
// going on leaves no window open, which ends the program.
#pragma once

namespace accounts {

// Registers AccountSetChooser, LoginWindow, zhangtaopassfrm, userfrm,
// userrightfrm and ClearDataForm, and installs the start-up step.
void registerAccountWindows();

// The start-up step the splash runs: opens the chooser.
void startAfterSplash();

} // namespace accounts
