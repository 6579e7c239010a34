// The main window's client area as the frame of the working windows: each
// working window lives in it as a child window, and the frame tells a child
// when it becomes (and stops being) the active child, the way a top-level
// window hears it from the window system.
#pragma once

class QMdiArea;
class QMenu;
class QWidget;

namespace shell {

// The frame of the open main window, or nullptr when there is none.
QMdiArea* frameArea();

// Puts a window into the frame as a child window (once), shows it, makes it
// the active child and gives it the focus. A new child gets the frame's
// cascaded placement and a first size that shows its controls, within the
// frame; it opens maximized when it is designed so or when the active child
// is maximized, and restoring it gives it that placement and size. An open
// child is brought forward (restored when minimized).
void showInFrame(QMdiArea* area, QWidget* window);

// The 窗口 menu's list of the frame's children, after its fixed items: a
// separator and one item per open child (in the order they were opened),
// captioned with the child's caption, the active child checked; choosing
// an item brings that child forward. Built anew each time the menu opens.
void listChildrenIn(QMenu* menu, QMdiArea* area);

// The frame's children hear WindowActivate and WindowDeactivate when they
// become and stop being the active child, including when the main window
// gets the activation back (from a message box or another top-level
// window) with the child still current; not the main window's own
// activation, which reaches every child at once.
void followChildActivation(QMdiArea* area);

// Alt+letter in the active child clicks the child's button of that access
// key, before the main window's menus of the same letter.
void keepChildAccessKeys(QMdiArea* area);

// The working window of the frame's active child, or nullptr.
QWidget* activeChildWindow(const QMdiArea* area);

} // namespace shell
