// The navigation panel's vocabulary without widgets: its pages, its
// one-button toolbars and its pop-up menus. Every window the panel opens is
// looked up in the main menus' descriptor list, so the panel opens the
// same windows under the same rights as the menus and cannot drift from
// them.
#pragma once

#include "shell/menus.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace navigation {

struct Page {
    QString name;    // Frame_jinhuo, Frame_jibenziliao_0 ...
    QString caption;
};

// The welcome page first, then the group pages, then the sub-pages.
const std::vector<Page>& pages();

enum class Action {
    Open,      // the main-menu item that opens `target`
    PopupA,    // hourglass on the panel while menu `target` is up
    PopupB,    // wait cursor, then menu `target`
    PopupC,    // menu `target` only
    ShowPage,  // page `target`
    Help,
    About,
    PrintTags, // the main window's hang-tag command
};

struct Button {
    QString toolbar;  // object name of the toolbar (Toolbar16_0 for the array)
    QString caption;
    QString key;
    QString tooltip;
    QString page;     // the page or strip that holds it
    int left, top, width; // twips within the page
    Action action;
    QString target;
};

const std::vector<Button>& buttons();

struct MenuItem {
    QString name;     // object name of the action
    QString caption;
    QString window;   // empty for a submenu head or a panel command
    int level = 0;    // 1 for the items of a submenu
    bool submenu = false;
    bool hidden = false; // built, but the panel never shows it
};

struct PopupMenu {
    QString name;     // 公司进货mnu ...
    QString caption;
    std::vector<MenuItem> items;
};

const std::vector<PopupMenu>& popupMenus();

// The main-menu entry that opens `window`, or nullptr.
const shell::MenuEntry* mainEntryFor(const QString& window);

// The right a button needs: the gate of the main-menu item that opens the
// same window (the finance group button takes the finance menu's gate).
shell::Gate buttonGate(const Button& button);
shell::Gate groupButtonGate(int number);

struct GroupButton {
    QString name;    // Pellkey1 ...
    QString caption;
    QString page;
    int top;         // twips within Frame_zong
};

// In tab order, Pellkey1 to Pellkey7.
const std::vector<GroupButton>& groupButtons();

} // namespace navigation
