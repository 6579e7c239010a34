// The one registry through which every working window is opened: the main
// menus, the navigation panel and the tests all reach a window by its name
// here. Each library registers its windows by name (see
// registerProgramWindows), so the main window never has to know them.
//
// Opening a window: hourglass, create the single instance on first use,
// show it modeless, bring it forward and give it the focus; a second opening
// only brings the open instance forward. Closing a window unloads it; the
// next opening creates it again.
//
// While the main window is open, working windows open as child windows of
// its frame; the main window itself, the navigation panel, the start-up
// windows, the help and the dependent windows stand outside it as windows
// of their own.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace shell {

using WindowFactory = std::function<QWidget*()>;

enum class Placement {
    Frame,    // a working window: a child window of the main window's frame
    TopLevel, // a window of its own beside the main window
};

// Registers (or replaces) the factory of a window. The window gets `name` as
// its object name.
void registerWindow(const QString& name, WindowFactory factory, Placement placement = Placement::Frame);
void unregisterWindow(const QString& name);
bool isRegistered(const QString& name);
QStringList registeredWindows();

// Opens the window as above. Returns the instance, or nullptr when the name
// is not registered or the window could not be created; the program keeps
// running either way.
QWidget* openWindow(const QString& name);

// Opens a window that must finish first: the main window is disabled until
// the window closes, whichever way it closes. It stands outside the frame,
// whose children the disabled main window would keep from any input. Every
// window shown while the main window is disabled, by this registry or
// another way (a print preview), belongs to the window in front. Once the
// window closes the front goes back to the window the clerk was in: the
// working window active in the frame, or the window of its own (the
// navigation panel) it was opened from.
QWidget* openDependentWindow(const QString& name);

// Makes an already created window dependent (for windows opened another way).
void makeDependent(QWidget* window);

// The open instance of a window, or nullptr.
QWidget* findWindow(const QString& name);

// Closes every open window but the main window and `except`, each through
// its own close handling (on exit).
void closeAllWindows(const QWidget* except = nullptr);
// Closes every open working window (one placed in the main window's frame)
// through its own close handling: once the set's data is emptied, what
// they show and hold is gone.
void closeWorkingWindows();
// Deletes every open window, the main window last, without asking anything
// (between tests and scenario files).
void unloadAllWindows();

// The main window, when it is open.
QWidget* mainWindow();

} // namespace shell
