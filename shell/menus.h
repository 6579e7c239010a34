// The main window's menus as one descriptor list: every item with its
// caption, object name, the window it opens (or the command it runs) and
// the right that gates it. frmMain builds its menu bar from this list; the
// navigation panel can read the same list to open the same windows.
#pragma once

#include <QString>
#include <vector>

struct Module1;

namespace shell {

// The right an item needs. Gating is applied once, when the main window
// loads; the windows themselves test no right for being opened.
enum class Gate {
    None,
    Baselook,        // gRightBaselook
    PricelookOrAdmin,
    SystemlookOrAdmin,
    Admin,           // gIsAdmin
    Viplook,
    Link,
    Cwlook,          // used on the finance menu: without it the menu is not shown
};

bool gateOpen(Gate gate, const Module1& m);

enum class Kind {
    Menu,      // a top-level menu or a submenu; items that follow belong to it
    EndMenu,   // closes the innermost submenu
    Separator,
    Window,    // opens `window` through the window registry
    Dependent, // opens `window` and disables the main window until it closes
    Command,   // runs the main window's handler named by `objectName`
};

struct MenuEntry {
    Kind kind;
    QString caption;
    QString objectName;
    QString window; // Window and Dependent items
    Gate gate = Gate::None;
    QString shortcut = {};
};

// The whole menu bar in order.
const std::vector<MenuEntry>& mainMenuEntries();

} // namespace shell
