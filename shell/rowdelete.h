// The row-delete protocol. A document window's line grid stores its code in
// gPopupFormCode and pops up the main window's menu pop1; its item "删行"
// calls the vDelColData of the window that code stands for and resets the
// code to 0.
#pragma once

#include <QString>

namespace shell {

// What a document window offers the "删行" item.
class RowDeleteTarget {
public:
    virtual ~RowDeleteTarget() = default;
    virtual void vDelColData() = 0;
};

// The window (registry name) a code stands for, "" for a code no window has.
QString rowDeleteWindow(int code);

// Pops up one of the main window's hidden menus ("pop", "pop1") at the
// mouse; nothing when the main window is not open.
void vPopupMenu(const QString& menu);

// Run by the line grid: keeps the code and pops up pop1 at the mouse.
void vPopupRowDelete(int code);

// The item "删行": only an open window is asked; with its window not open
// the code is simply reset.
void vDeleteRow();

} // namespace shell
