#include "shell/windowregistry.h"

#include "shell/help.h"
#include "shell/mdiframe.h"
#include "shell/screen_fit.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHash>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <exception>

namespace shell {

namespace {

struct Entry {
    WindowFactory factory;
    Placement placement = Placement::Frame;
    QPointer<QWidget> instance;
};

QMap<QString, Entry>& entries()
{
    static QMap<QString, Entry> map;
    return map;
}

// The hourglass is shown while a window is made and taken back once it is
// shown, also when making it fails.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// How many owners stand between a window and the main window (0: not owned by it).
int ownedDepth(const QWidget* w, const QWindow* main)
{
    int depth = 0;
    for (const QWindow* o = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr; o;
         o = o->transientParent()) {
        ++depth;
        if (o == main) return depth;
    }
    return 0;
}

// The window the clerk works in while the main window is disabled: the
// deepest shown window the main window owns, `fallback` when there is none.
// Looked for in the order the windows were made, so that of two at one
// depth the first made wins whatever the addresses of the two.
QWidget* frontOwnedWindow(QWidget* fallback)
{
    QWidget* main = mainWindow();
    if (!main || !main->windowHandle()) return fallback;
    QHash<const QWindow*, QWidget*> widgets;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle()) widgets.insert(w->windowHandle(), w);
    QWidget* front = fallback;
    int deepest = 0;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        QWidget* w = widgets.value(window);
        const int depth = w ? ownedDepth(w, main->windowHandle()) : 0;
        if (depth > deepest) {
            deepest = depth;
            front = w;
        }
    }
    return front;
}

// Enables the main window again when a dependent window goes away, by its
// own buttons, by its close box or by being destroyed. While the main window
// is disabled, the keyboard it is given (a click on it) goes on to the
// window in front of it.
class DependentGuard : public QObject {
public:
    // `from`: the window the clerk was in when it was opened.
    DependentGuard(QWidget* window, QWidget* from) : QObject(window), window_(window), main_(mainWindow())
    {
        window->installEventFilter(this);
        if (from && from != window && from != main_ && from->isWindow()) from_ = from;
        if (main_ && main_ != window) {
            main_->installEventFilter(this);
            // Disabling the main window takes the focus out of it; enabled
            // again it would hand the focus to its first control, in the
            // first working window opened.
            clerkIn_ = main_->focusWidget();
            if (QMdiArea* area = frameArea()) child_ = area->currentSubWindow();
        }
    }
    ~DependentGuard() override { release(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Minimising hides a window spontaneously; that does not end it.
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched == window_) release();
        if (event->type() == QEvent::WindowActivate && watched == main_ && !released_)
            QTimer::singleShot(0, this, [this] {
                QWidget* front = frontOwnedWindow(window_);
                if (released_ || !front->isVisible()) return;
                front->raise();
                front->activateWindow();
            });
        return false;
    }

private:
    // Once only: a window that hands over to the next dependent window hides
    // first and is deleted later, when the next one holds the main window.
    void release()
    {
        if (released_) return;
        released_ = true;
        // The windows it owns (a query it opened, that one's preview) go
        // with it, as owned windows do: left behind they would stand over
        // nothing, with the main window taking input again.
        if (const QWindow* own = window_->windowHandle())
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != window_ && w->isVisible() && ownedDepth(w, own) > 0) w->close();
        if (main_) main_->removeEventFilter(this);
        if (QWidget* main = mainWindow()) {
            main->setEnabled(true);
            if (QMdiArea* area = frameArea(); area && child_ && child_->mdiArea() == area) area->setActiveSubWindow(child_);
            if (clerkIn_ && clerkIn_->window() == main && clerkIn_->isEnabled() && clerkIn_->isVisible())
                clerkIn_->setFocus(Qt::ActiveWindowFocusReason);
            // Opened from a window of its own (the navigation panel), the
            // front goes back there.
            QWidget* back = from_ && from_->isVisible() && !from_->isMinimized() ? from_.data() : main;
            back->raise();
            back->activateWindow();
        }
    }

    QWidget* window_;
    QPointer<QWidget> main_;
    QPointer<QWidget> from_;
    QPointer<QWidget> clerkIn_;
    QPointer<QMdiSubWindow> child_;
    bool released_ = false;
};

} // namespace

void registerWindow(const QString& name, WindowFactory factory, Placement placement)
{
    Entry& e = entries()[name];
    e.factory = std::move(factory);
    e.placement = placement;
}

void unregisterWindow(const QString& name) { entries().remove(name); }

bool isRegistered(const QString& name) { return entries().contains(name); }

QStringList registeredWindows() { return entries().keys(); }

QWidget* findWindow(const QString& name)
{
    auto it = entries().find(name);
    return it == entries().end() ? nullptr : it->instance.data();
}

QWidget* mainWindow() { return findWindow(QStringLiteral("frmMain")); }

namespace {

// A window of its own opens centred over the window it belongs to: the main
// window while it is open, else the window in front (the chooser, for the
// log-in), the whole of it on the screen. Placed by the program before it is
// first shown, not left to the window manager, which would put it at the
// screen's corner. A window that chose its own place keeps it.
void centreOverOwner(QWidget* w)
{
    if (w->testAttribute(Qt::WA_Moved)) return;
    QWidget* owner = mainWindow();
    if (!owner || owner == w || !owner->isVisible()) owner = QApplication::activeWindow();
    if (!owner || owner == w || !owner->isVisible()) return;
    // Before it is shown the window has no frame yet: the owner's is the one
    // the window manager will give it.
    const QMargins frame = owner->windowHandle() ? owner->windowHandle()->frameMargins() : QMargins();
    const QSize size = (w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint())
                           .expandedTo(w->minimumSizeHint())
                           .expandedTo(w->minimumSize());
    QRect client(QPoint(), size);
    client.moveCenter(owner->frameGeometry().center() + QPoint((frame.left() - frame.right()) / 2, (frame.top() - frame.bottom()) / 2));
    const QScreen* screen = owner->screen();
    w->setGeometry(screen ? fitFrameInto(client, frame, screen->availableGeometry()) : client);
}

// A window that disables the main window belongs to it for the window
// manager (WM_TRANSIENT_FOR, kept above it): a click on the greyed main
// window raises the two together, the dependent window on top, instead of
// burying it under a program that takes no input. A window opened while the
// main window is disabled belongs to the window in front, which opened it.
// The toolkit names a window's owner to the window manager for dialogs,
// tool windows and splash windows only: any other window is made a dialog
// (the about box keeps its borderless splash look). A widget parent would
// name it too, but would share the main window's disabling.
bool namesItsOwner(Qt::WindowType type)
{
    return type == Qt::Dialog || type == Qt::Tool || type == Qt::SplashScreen;
}

QWidget* ownerOf(const QWidget* w, bool dependent)
{
    QWidget* main = mainWindow();
    if (!main || main == w || !w->isWindow() || !main->windowHandle()) return nullptr;
    QWidget* owner = dependent ? main : main->isEnabled() ? nullptr : QApplication::activeWindow();
    return owner && owner != w && owner->windowHandle() ? owner : nullptr;
}

void ownByOwner(QWidget* w, bool dependent)
{
    QWidget* owner = ownerOf(w, dependent);
    if (!owner) return;
    // Kept above its owner by the window manager, it is not also kept above
    // every window (the about box, a splash): a box shown while it is up
    // would come up under it, out of the clerk's reach.
    Qt::WindowFlags flags = w->windowFlags() & ~Qt::WindowStaysOnTopHint;
    if (!namesItsOwner(w->windowType())) flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    if (flags != w->windowFlags()) {
        const bool shown = w->isVisible();
        w->setWindowFlags(flags);
        if (shown) w->show();
    }
    w->winId(); // the native window exists, to carry its owner from its first showing
    w->windowHandle()->setTransientParent(owner->windowHandle());
}

// A window opened another way than through the registry while the main
// window is disabled (a print preview) is owned the same way as it first
// shows: its native window is made, not yet mapped, so its owner and its
// kind go to the window manager with its first showing.
class OwnWhenShown : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        QWindow* window = w->isWindow() ? w->windowHandle() : nullptr;
        if (!window || window->transientParent() || w->windowType() != Qt::Window) return false;
        if (QWidget* owner = ownerOf(w, false)) {
            window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
            window->setTransientParent(owner->windowHandle());
        }
        return false;
    }
};

void ownWindowsWhenShown()
{
    static QPointer<OwnWhenShown> filter;
    if (filter || !qApp) return;
    filter = new OwnWhenShown(qApp);
    qApp->installEventFilter(filter);
}

void showTopLevel(QWidget* w)
{
    w->show();
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

QWidget* open(const QString& name, Placement placement, bool dependent = false)
{
    auto it = entries().find(name);
    if (it == entries().end()) return nullptr;
    WaitCursor wait;
    QWidget* w = it->instance.data();
    QMdiArea* frame = placement == Placement::Frame ? frameArea() : nullptr;
    if (!w) {
        try {
            w = it->factory();
        } catch (const std::exception& e) {
            qWarning("window %s could not be created: %s", qPrintable(name), e.what());
            return nullptr;
        }
        if (!w) return nullptr;
        w->setObjectName(name);
        w->setAttribute(Qt::WA_DeleteOnClose);
        it = entries().find(name); // the factory may have registered windows
        it->instance = w;
        if (frame && w != mainWindow()) {
            showInFrame(frame, w); // the frame's F1 serves its children
            return w;
        }
        setWindowHelpKey(w, name);
        ownByOwner(w, dependent);
        if (w != mainWindow()) centreOverOwner(w);
    }
    // A window keeps the place it was opened in.
    if (frame && !w->isWindow()) showInFrame(frame, w);
    else showTopLevel(w);
    return w;
}

} // namespace

QWidget* openWindow(const QString& name)
{
    auto it = entries().find(name);
    return open(name, it == entries().end() ? Placement::Frame : it->placement);
}

namespace {
void makeDependentFrom(QWidget* window, QWidget* from)
{
    if (!window || window->property("dependentGuard").toBool()) return;
    window->setProperty("dependentGuard", true);
    ownWindowsWhenShown();
    new DependentGuard(window, from);
    ownByOwner(window, true);
    if (QWidget* main = mainWindow(); main && main != window) main->setEnabled(false);
}
} // namespace

void makeDependent(QWidget* window) { makeDependentFrom(window, QApplication::activeWindow()); }

QWidget* openDependentWindow(const QString& name)
{
    QWidget* from = QApplication::activeWindow(); // before the window takes the front
    QWidget* w = open(name, Placement::TopLevel, true);
    makeDependentFrom(w, from);
    return w;
}

void closeAllWindows(const QWidget* except)
{
    for (const QString& name : entries().keys()) {
        QWidget* w = findWindow(name);
        if (w && w != except && w != mainWindow()) w->close();
    }
}

void closeWorkingWindows()
{
    for (const QString& name : entries().keys()) {
        const auto it = entries().constFind(name);
        QWidget* w = it == entries().constEnd() || it->placement != Placement::Frame ? nullptr : it->instance.data();
        if (w && w != mainWindow()) w->close();
    }
}

void unloadAllWindows()
{
    // The main window goes last, so that dependent windows hand it back.
    for (const QString& name : entries().keys()) {
        if (QWidget* w = findWindow(name); w && w != mainWindow()) delete w;
    }
    delete mainWindow();
}

} // namespace shell
