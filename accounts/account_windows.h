// The windows of account sets, login and users, registered by name in the
// shell's window registry, and the start-up after the splash: the chooser,
// then the login, then frmMain. Closing the chooser or the login without
// going on leaves no window open, which ends the program.
#pragma once

#include <QString>

namespace accounts {

// Registers AccountSetChooser, LoginWindow, zhangtaopassfrm, userfrm,
// userrightfrm and ClearDataForm, and installs the start-up step.
void registerAccountWindows();

// What a start that cannot open the set list says before it ends.
inline const QString kCannotStart = QStringLiteral("账套列表无法打开，程序将退出。");
// The start-up step the splash runs: opens the chooser.
void startAfterSplash();

} // namespace accounts
