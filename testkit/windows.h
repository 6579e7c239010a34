// Driving windows in tests as a user would: open a window by its name
// through the registry, find a control by object name, type into it, press
// a key, click a button, a menu item or a toolbar key, and read grids and
// labels. Each action fails (throws StepError) when the control does not
// exist, is disabled or is hidden, since a user could not reach it either.
//
// Focus-out handlers only run in an active window, so every action first
// activates the control's window, and typing ends by moving the focus on.
#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

class QAbstractItemView;
class QAction;
class QMenu;
class QObject;
class QLineEdit;
class QWidget;

namespace testkit {

class StepError : public std::runtime_error {
public:
    explicit StepError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Opens a window through the registry and waits until it is active.
QWidget* openWindow(const QString& name);
// The open instance of a window; throws when it is not open.
QWidget* window(const QString& name);
void closeWindow(const QString& name);

// A control of an open window by object name ("nametxt_0" for an element
// of a control array). A widget or an action (menu item, toolbar key); a
// menu item wins over a toolbar key of the same name.
QObject* control(const QString& windowName, const QString& controlName);
// The key of a toolbar: WINDOW, TOOLBAR, KEY. findToolbarKey gives null
// where toolbarKey throws.
QAction* toolbarKey(const QString& windowName, const QString& toolbar, const QString& key);
QAction* findToolbarKey(const QString& windowName, const QString& toolbar, const QString& key);

// What a user can do with a control: set its text or choice (a box's text,
// a combo's or list's item, an option or check box by "1"/"0", a tab by its
// caption), press a key in it, click it.
void set(QObject* control, const QString& text);
// Types the text into the box as a user does, the focus kept there: the box
// focused, its text cleared, a key click per character (set() also leaves it).
void retype(QLineEdit* box, const QString& text);
void pressKey(QObject* control, const QString& key);
void click(QObject* control);
// Makes row `row` (from 1) current by clicking it.
void selectRow(QObject* grid, int row);
// Double-clicks row `row` (from 1) of a grid.
void doubleClickRow(QObject* grid, int row);
// Clicks the header of visible column `column` (from 1) of a grid.
void clickHeader(QObject* grid, int column);
// Presses the right button on row `row` (from 1) of a grid or list. A
// pop-up menu the press opens is handed to `whileOpen` while it is up, and
// closed unchosen afterwards unless `whileOpen` chose an item.
void rightClickRow(QObject* grid, int row, const std::function<void(QMenu*)>& whileOpen);
// The pop-up menu (a menu in no menu bar, menu or toolbar) above the action
// that is not open; null when the action lies in no pop-up or its pop-up is
// open. A user reaches a pop-up's items only while it is up.
QMenu* closedPopup(QAction* action);

// What a real message box does to the window under it: it takes the
// activation while it is up and hands it back when it closes. Scripted
// boxes show no window; the runner plays this inside each box's call.
void passActivationThroughBox();

// What a user reads: a control's text or caption; a grid's rows and cells
// (rows and visible columns from 1, the text as the grid shows it).
QString text(QObject* control);
int gridRows(QObject* grid);
// The caption of visible column `column` (from 1).
QString gridHeader(QObject* grid, int column);
QString gridCell(QObject* grid, int row, int column);

// The states a user sees. Within its window, the control that has the
// focus ("" when none), by object name; a control inside another (the line
// edit of a combo box) counts as the outer one.
bool hasFocus(QObject* control);
QString focusName(QObject* control);
// The state a user meets: a key on a disabled toolbar, a menu item under a
// disabled menu or in a disabled window is disabled.
bool isEnabled(QObject* control);
bool isShown(QObject* control);
// An option, check box or checkable action; throws for other controls.
bool isChecked(QObject* control);

// Lets queued events (timers at 0, deferred deletes) run.
void settle();

} // namespace testkit
