// The settings windows in the window registry.
#pragma once

namespace settings {
// Registers `config`, which the menu item "系统设置" opens.
void registerSettingsWindows();
} // namespace settings
