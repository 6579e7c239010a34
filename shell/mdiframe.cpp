#include "shell/mdiframe.h"

#include "shell/windowregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QIcon>
#include <QPixmap>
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
// what its controls need.
// Read before the window goes into its child window, which sizes it anew.
QSize firstSize(const QMdiArea* area, const QWidget* window)
{
    const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : area->viewport()->size() * 3 / 4;
    return size.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
}

// The frame's placement, moved back inside the frame where the child would
// reach past its edge.
void keepInside(const QMdiArea* area, QMdiSubWindow* child)
{
    const QSize room = area->viewport()->size() - child->size();
    const QPoint at(std::clamp(child->x(), 0, std::max(0, room.width())), std::clamp(child->y(), 0, std::max(0, room.height())));
    if (at != child->pos()) child->move(at);
}

// The frame's default placement cascades its children: each new child a
// title bar's height down and right of the last, so that the title bars of
// the windows under it stay in sight, and back to the corner once the
// cascade has come a third of the way down the frame, or sooner where the
// child at its whole size (`outer`, its frame included) would reach past
// the frame's edge from the next place: a child keeps the size it has alone
// wherever the frame can hold it.
QPoint cascadePlace(QMdiArea* area, const QMdiSubWindow* child, QSize outer)
{
    const int step = std::max(1, child->contentsMargins().top());
    const QSize frame = area->viewport()->size();
    const int steps = std::max(1, frame.height() / (3 * step));
    const QList<QMdiSubWindow*> children = area->subWindowList();
    const bool alone = std::all_of(children.begin(), children.end(), [child](const QMdiSubWindow* c) { return c == child; });
    int place = alone ? 0 : (area->property("cascadePlace").toInt() + 1) % (steps + 1);
    const auto fits = [&](int p) { return p * step + outer.width() <= frame.width() && p * step + outer.height() <= frame.height(); };
    if (!fits(place)) place = 0;
    area->setProperty("cascadePlace", place);
    return QPoint(place * step, place * step);
}

// Where and how large a new child opens when it is not maximized: at the
// cascade's next place, with the window at its first size, cut to fit the
// frame from there (only a child larger than the frame is cut) but not
// below what its controls need (such a child goes back inside the frame).
// Set before the child is first shown, so that a child maximized at once
// (by its design, or because the child before it was) restores to this.
void placeNormal(QMdiArea* area, QMdiSubWindow* child, QSize size, QSize need)
{
    const QMargins m = child->contentsMargins(); // the title bar and the borders
    const QSize frame(m.left() + m.right(), m.top() + m.bottom());
    const QPoint at = cascadePlace(area, child, size + frame);
    const QSize room = area->viewport()->size() - QSize(at.x(), at.y());
    child->setGeometry(QRect(at, (size + frame).boundedTo(room).expandedTo(need + frame).boundedTo(area->viewport()->size())));
    keepInside(area, child);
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

QIcon noIcon()
{
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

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
        const QSize need = window->minimumSizeHint().expandedTo(window->minimumSize());
        child = area->addSubWindow(window);
        child->setObjectName(window->objectName() + QStringLiteral("_child"));
        // A child given no icon would show the toolkit's own logo in its
        // title bar (and in the menu bar once maximised); the program has
        // no icon, so it shows none, as the main window does.
        if (!window->testAttribute(Qt::WA_SetWindowIcon)) child->setWindowIcon(noIcon());
        // A window that closes itself takes its child window with it.
        QObject::connect(window, &QObject::destroyed, child, &QObject::deleteLater);
        window->installEventFilter(new GrowWithControls(child));
        placeNormal(area, child, size, need);
        if (maximized) child->showMaximized();
    }
    if (child->isMinimized()) child->showNormal();
    child->show();
    area->setActiveSubWindow(child);
    QWidget* main = area->window();
    main->raise();
    main->activateWindow();
}

void listChildrenIn(QMenu* menu, QMdiArea* area)
{
    QObject::connect(menu, &QMenu::aboutToShow, area, [menu, area] {
        for (QAction* a : menu->actions())
            if (a->property("childItem").toBool()) delete a;
        const QList<QMdiSubWindow*> children = area->subWindowList(QMdiArea::CreationOrder);
        if (children.isEmpty()) return;
        menu->addSeparator()->setProperty("childItem", true);
        for (QMdiSubWindow* child : children) {
            QString caption = child->windowTitle();
            QAction* a = menu->addAction(caption.replace(u'&', QStringLiteral("&&")));
            a->setProperty("childItem", true);
            a->setCheckable(true);
            a->setChecked(child == area->currentSubWindow());
            QObject::connect(a, &QAction::triggered, area, [area, child = QPointer<QMdiSubWindow>(child)] {
                if (child && child->widget()) showInFrame(area, child->widget());
            });
        }
    });
}

} // namespace shell
