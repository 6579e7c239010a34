// Registers the document windows with the window registry, so that the
// menus, the scenario runner and the screenshot tool can open them.
#pragma once

namespace documents {
void registerDocumentWindows();
}
