#include "shell/mdiframe.h"

#include "shell/windowregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>

namespace shell {

namespace {

class ChildActivation : public QObject {
public:
    explicit ChildActivation(QMdiArea* area) : QObject(area), area_(area)
    {
        area->installEventFilter(this);
        area->viewport()->installEventFilter(this);
        connect(area, &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow* child) { moveTo(area_->isActiveWindow() ? child : nullptr); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::WindowActivate && type != QEvent::WindowDeactivate) return false;
        // The main window's own (de)activation passes through the viewport
        // to every child: the children hear theirs from moveTo only.
        if (watched == area_->viewport()) return true;
        moveTo(type == QEvent::WindowActivate ? area_->currentSubWindow() : nullptr);
        return false;
    }

private:
    void moveTo(QMdiSubWindow* child)
    {
        if (child == active_) return;
        if (active_) tell(active_->widget(), QEvent::WindowDeactivate);
        active_ = child;
        if (child) tell(child->widget(), QEvent::WindowActivate);
    }

    static void tell(QWidget* window, QEvent::Type type)
    {
        if (!window) return;
        QEvent event(type);
        QCoreApplication::sendEvent(window, &event);
    }

    QMdiArea* area_;
    QPointer<QMdiSubWindow> active_;
};

// The button of `window` that Alt+`key` stands for, or nullptr.
QAbstractButton* accessKeyButton(const QWidget* window, int key)
{
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == pressed) return b;
    return nullptr;
}

// A window of its own took Alt+letter for its own buttons; inside the frame
// the main window's menus claim the same letters ("系统[&S]" and "查询(&S)"),
// and a key claimed twice does nothing. The active child keeps its keys.
class ChildAccessKeys : public QObject {
public:
    explicit ChildAccessKeys(QMdiArea* area) : QObject(area), area_(area) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* target = qobject_cast<QWidget*>(watched);
        const QMdiSubWindow* child = area_->activeSubWindow();
        if (key->modifiers() != Qt::AltModifier || !target || !child || !child->widget() ||
            !child->widget()->isAncestorOf(target))
            return false;
        QAbstractButton* button = accessKeyButton(child->widget(), key->key());
        if (!button) return false;
        event->accept(); // an accepted override keeps the key from the shortcuts
        if (type == QEvent::KeyPress) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
        }
        return true;
    }

private:
    QMdiArea* area_;
};

// The first size of a child: what its design asked for, else three quarters
// of the frame, as the window system's default placement gives; at least
// what its controls need; within the frame.
// Read before the window goes into its child window, which sizes it anew.
QSize firstSize(const QMdiArea* area, const QWidget* window)
{
    const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : area->viewport()->size() * 3 / 4;
    return size.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
}

// The child window around a window of `size`, within the frame.
QSize childSize(const QMdiArea* area, const QMdiSubWindow* child, QSize size)
{
    const QMargins m = child->contentsMargins(); // the title bar and the borders
    return (size + QSize(m.left() + m.right(), m.top() + m.bottom())).boundedTo(area->viewport()->size());
}

// The frame's placement, moved back inside the frame where the child would
// reach past its edge.
void keepInside(const QMdiArea* area, QMdiSubWindow* child)
{
    const QSize room = area->viewport()->size() - child->size();
    const QPoint at(std::clamp(child->x(), 0, std::max(0, room.width())), std::clamp(child->y(), 0, std::max(0, room.height())));
    if (at != child->pos()) child->move(at);
}

// A top-level window grows when its controls come to need more room; a
// child window of the frame does the same, within the frame.
class GrowWithControls : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) grow(static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void grow(QWidget* window)
    {
        auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        if (!child || !child->mdiArea() || child->isMaximized() || child->isMinimized()) return;
        const QSize need = window->minimumSizeHint().expandedTo(window->minimumSize());
        if (need.width() <= window->width() && need.height() <= window->height()) return;
        const QSize more = need.expandedTo(window->size()) - window->size();
        child->resize((child->size() + more).boundedTo(child->mdiArea()->viewport()->size()));
        keepInside(child->mdiArea(), child);
    }
};

} // namespace

QMdiArea* frameArea()
{
    auto* main = qobject_cast<QMainWindow*>(mainWindow());
    return main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
}

void followChildActivation(QMdiArea* area) { new ChildActivation(area); }

void keepChildAccessKeys(QMdiArea* area) { new ChildAccessKeys(area); }

QWidget* activeChildWindow(const QMdiArea* area)
{
    const QMdiSubWindow* child = area ? area->currentSubWindow() : nullptr;
    return child ? child->widget() : nullptr;
}

void showInFrame(QMdiArea* area, QWidget* window)
{
    auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!child) {
        const bool maximized = window->windowState() & Qt::WindowMaximized;
        const QSize size = firstSize(area, window);
        child = area->addSubWindow(window);
        child->setObjectName(window->objectName() + QStringLiteral("_child"));
        // A window that closes itself takes its child window with it.
        QObject::connect(window, &QObject::destroyed, child, &QObject::deleteLater);
        window->installEventFilter(new GrowWithControls(child));
        if (maximized) {
            child->showMaximized();
        } else {
            child->show(); // the title bar's height is known once shown
            child->resize(childSize(area, child, size));
            keepInside(area, child);
        }
    }
    if (child->isMinimized()) child->showNormal();
    child->show();
    area->setActiveSubWindow(child);
    QWidget* main = area->window();
    main->raise();
    main->activateWindow();
}

} // namespace shell
