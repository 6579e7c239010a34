// The settings windows in the window registry.
#pragma once

namespace settings {
// Registers `config` (the menu item "系统设置" opens it) and lets its List1
// pop up the main window's menu `pop`.
void registerSettingsWindows();
} // namespace settings
