#include "testkit/windows.h"

#include "platform/activex/control.h"
#include "shell/windowregistry.h"

#include <QCalendarWidget>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace testkit {

namespace {

// The child window of the main window's frame that holds `w`, or nullptr.
QMdiSubWindow* frameChild(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(p)) return child;
    return nullptr;
}

void activate(QWidget* w)
{
    // A user clicks into a child window of the frame, which makes it the
    // active child, as well as into a window of its own.
    if (QMdiSubWindow* child = frameChild(w); child && child->mdiArea()->activeSubWindow() != child)
        child->mdiArea()->setActiveSubWindow(child);
    QWidget* top = w->window();
    if (!top->isVisible()) top->show();
    top->raise();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    (void)QTest::qWaitForWindowActive(top, 1000);
}

QWidget* reachableWidget(QObject* c, const char* what)
{
    auto* w = qobject_cast<QWidget*>(c);
    if (!w) throw StepError(QStringLiteral("%1 is not a %2").arg(c->objectName(), QLatin1String(what)));
    if (!w->isVisible()) throw StepError(w->objectName() + QStringLiteral(" is hidden"));
    if (!w->isEnabled()) throw StepError(w->objectName() + QStringLiteral(" is disabled"));
    return w;
}

// The button that shows a toolbar key, null for an action on no toolbar.
QToolButton* toolbarButton(QAction* a)
{
    for (QObject* o : a->associatedObjects())
        if (auto* bar = qobject_cast<QToolBar*>(o))
            if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) return b;
    return nullptr;
}

// What keeps a user from choosing the action ("" when nothing does): it or
// a menu above it hidden (when `hiddenCounts`) or disabled, its toolbar
// button disabled (a disabled toolbar), or its window disabled (the main
// window while a dependent window is open).
QString actionBlocker(QAction* a, bool hiddenCounts)
{
    auto blocked = [hiddenCounts](QAction* x, const QString& name) -> QString {
        if (hiddenCounts && !x->isVisible()) return name + QStringLiteral(" is hidden");
        if (!x->isEnabled()) return name + QStringLiteral(" is disabled");
        return {};
    };
    if (QString why = blocked(a, a->objectName()); !why.isEmpty()) return why;
    if (QToolButton* b = toolbarButton(a); b && !b->isEnabled()) return a->objectName() + QStringLiteral(" is disabled");
    for (QObject* p = a->parent(); p; p = p->parent())
        if (auto* menu = qobject_cast<QMenu*>(p))
            if (QString why = blocked(menu->menuAction(), menu->objectName()); !why.isEmpty()) return why;
    for (QObject* p = a->parent(); p; p = p->parent())
        if (auto* w = qobject_cast<QWidget*>(p); w && !w->isEnabled())
            return w->window()->objectName() + QStringLiteral(" is disabled");
    return {};
}

// An action is reachable when it and every menu above it is shown and enabled.
void checkReachable(QAction* a)
{
    if (const QString why = actionBlocker(a, true); !why.isEmpty()) throw StepError(why);
}

// The window a control belongs to as the user sees it: the form of a child
// window of the frame, else the control's own window.
QWidget* formOf(QWidget* w)
{
    if (QMdiSubWindow* child = frameChild(w); child && child->widget()) return child->widget();
    return w->window();
}

// Moves the focus out of the box, as a user's click beside it would, so the
// box's focus-out handler runs. The focus rests on the form, where a box
// coming and going leaves it, not in a box of the form: a window given the
// activation back with no focus at all would put it in its first box.
void leave(QWidget* w)
{
    if (!w->hasFocus()) return;
    formOf(w)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

void focus(QWidget* w)
{
    activate(w);
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// Plain keys for what a keyboard types directly; Chinese text arrives as
// an input method commits it.
void typeText(QWidget* w, const QString& text)
{
    QString composed;
    auto commit = [&] {
        if (composed.isEmpty()) return;
        QInputMethodEvent event;
        event.setCommitString(composed);
        QApplication::sendEvent(w, &event);
        composed.clear();
    };
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f) {
            commit();
            QTest::keyClick(w, ch.toLatin1());
        } else {
            composed += ch;
        }
    }
    commit();
}

void typeInto(QWidget* w, const QString& text)
{
    focus(w);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    typeText(w, text);
    leave(w);
}

bool truth(const QString& text, bool* ok)
{
    static const QStringList yes{"1", "true", "yes", "是", "checked"};
    static const QStringList no{"0", "false", "no", "否", "unchecked"};
    *ok = yes.contains(text, Qt::CaseInsensitive) || no.contains(text, Qt::CaseInsensitive);
    return yes.contains(text, Qt::CaseInsensitive);
}

// Visible columns in the order the grid shows them.
QList<int> visibleColumns(QAbstractItemView* view)
{
    QList<int> cols;
    auto* table = qobject_cast<QTableView*>(view);
    const int n = view->model() ? view->model()->columnCount() : 0;
    for (int v = 0; v < n; ++v) {
        const int logical = table ? table->horizontalHeader()->logicalIndex(v) : v;
        if (!table || !table->isColumnHidden(logical)) cols << logical;
    }
    return cols;
}

QAbstractItemView* gridOf(QObject* c)
{
    auto* view = qobject_cast<QAbstractItemView*>(c);
    if (!view || !view->model()) throw StepError(c->objectName() + QStringLiteral(" is not a grid"));
    while (view->model()->canFetchMore({})) view->model()->fetchMore({});
    return view;
}

// Row `row` (from 1) at the first visible column.
QModelIndex rowIndex(QAbstractItemView* view, int row)
{
    if (row < 1 || row > view->model()->rowCount()) throw StepError(QStringLiteral("%1 has no row %2").arg(view->objectName()).arg(row));
    const QList<int> cols = visibleColumns(view);
    return view->model()->index(row - 1, cols.isEmpty() ? 0 : cols.first());
}

// The model column of visible column `column` (from 1).
int logicalColumn(QAbstractItemView* view, int column)
{
    const QList<int> cols = visibleColumns(view);
    if (column < 1 || column > cols.size())
        throw StepError(QStringLiteral("%1 has no column %2").arg(view->objectName()).arg(column));
    return cols[column - 1];
}

} // namespace

void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

QWidget* openWindow(const QString& name)
{
    if (!shell::isRegistered(name)) throw StepError(QStringLiteral("no window named ") + name);
    QWidget* w = shell::openWindow(name);
    if (!w) throw StepError(QStringLiteral("window %1 could not be opened").arg(name));
    activate(w);
    settle();
    return w;
}

QWidget* window(const QString& name)
{
    QWidget* w = shell::findWindow(name);
    if (!w) throw StepError(QStringLiteral("window %1 is not open").arg(name));
    return w;
}

void closeWindow(const QString& name)
{
    window(name)->close();
    settle();
}

QObject* control(const QString& windowName, const QString& controlName)
{
    QWidget* w = window(windowName);
    if (controlName.isEmpty()) return w;
    const auto actions = w->findChildren<QAction*>(controlName);
    for (QAction* a : actions)
        for (QObject* o : a->associatedObjects())
            if (qobject_cast<QMenu*>(o)) return a;
    if (!actions.isEmpty()) return actions.first();
    if (auto* c = w->findChild<QWidget*>(controlName)) return c;
    throw StepError(QStringLiteral("%1 has no control %2").arg(windowName, controlName));
}

QAction* findToolbarKey(const QString& windowName, const QString& toolbar, const QString& key)
{
    auto* bar = window(windowName)->findChild<QToolBar*>(toolbar);
    if (!bar) return nullptr;
    for (QAction* a : bar->actions())
        if (a->objectName() == key) return a;
    return nullptr;
}

QAction* toolbarKey(const QString& windowName, const QString& toolbar, const QString& key)
{
    if (QAction* a = findToolbarKey(windowName, toolbar, key)) return a;
    if (!window(windowName)->findChild<QToolBar*>(toolbar))
        throw StepError(QStringLiteral("%1 has no toolbar %2").arg(windowName, toolbar));
    throw StepError(QStringLiteral("toolbar %1 has no key %2").arg(toolbar, key));
}

void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
}

void set(QObject* c, const QString& text)
{
    QWidget* w = reachableWidget(c, "control to set");
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const int i = combo->findText(text, Qt::MatchExactly);
        if (i >= 0) {
            focus(combo);
            combo->setCurrentIndex(i);
            emit combo->activated(i);
            emit combo->textActivated(text);
            leave(combo);
        } else if (combo->isEditable()) {
            typeInto(combo, text);
        } else {
            throw StepError(QStringLiteral("%1 has no item \"%2\"").arg(combo->objectName(), text));
        }
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        const auto items = list->findItems(text, Qt::MatchExactly);
        if (items.isEmpty()) throw StepError(QStringLiteral("%1 has no item \"%2\"").arg(list->objectName(), text));
        selectRow(list, list->row(items.first()) + 1);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == text) {
                if (!tabs->isTabEnabled(i)) throw StepError(QStringLiteral("tab \"%1\" is disabled").arg(text));
                QTabBar* bar = tabs->tabBar();
                activate(bar);
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
        }
        throw StepError(QStringLiteral("%1 has no tab \"%2\"").arg(tabs->objectName(), text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && (button->isCheckable())) {
        bool ok = false;
        const bool on = truth(text, &ok);
        if (!ok) throw StepError(QStringLiteral("\"%1\" is not 1 or 0").arg(text));
        if (button->isChecked() != on) click(button);
        if (button->isChecked() != on) throw StepError(button->objectName() + QStringLiteral(" did not change"));
    } else if (auto* date = qobject_cast<QDateEdit*>(w)) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) throw StepError(QStringLiteral("\"%1\" is not a date yyyy-mm-dd").arg(text));
        focus(date);
        if (date->calendarPopup()) {
            // Picked in the calendar, as a clerk picks a date: Enter on the
            // chosen day, also when the picker shows that day already.
            QCalendarWidget* calendar = date->calendarWidget();
            calendar->setSelectedDate(d);
            QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
        } else {
            date->setDate(d);
        }
        leave(date);
    } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
               qobject_cast<QAbstractSpinBox*>(w)) {
        if (w->property("readOnly").toBool()) throw StepError(w->objectName() + QStringLiteral(" is read-only"));
        typeInto(w, text);
    } else {
        throw StepError(w->objectName() + QStringLiteral(" cannot be set"));
    }
    QApplication::processEvents();
}

void pressKey(QObject* c, const QString& key)
{
    QWidget* w = reachableWidget(c, "control");
    const QKeySequence seq = QKeySequence::fromString(key);
    if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown) throw StepError(QStringLiteral("unknown key ") + key);
    focus(w);
    QTest::keyClick(w, seq[0].key(), seq[0].keyboardModifiers());
    QApplication::processEvents();
}

void click(QObject* c)
{
    if (auto* a = qobject_cast<QAction*>(c)) {
        checkReachable(a);
        // A toolbar key is clicked on its button, so the focus moves as it would.
        for (QObject* o : a->associatedObjects()) {
            if (auto* bar = qobject_cast<QToolBar*>(o); bar && bar->isVisible()) {
                if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)); b && b->isVisible()) {
                    activate(b);
                    QTest::mouseClick(b, Qt::LeftButton);
                    QApplication::processEvents();
                    return;
                }
            }
        }
        // Choosing an item closes the pop-up it lies in first, as a menu does.
        for (QObject* p = a->parent(); p; p = p->parent())
            if (auto* menu = qobject_cast<QMenu*>(p); menu && menu->isVisible()) menu->hide();
        a->trigger();
        QApplication::processEvents();
        return;
    }
    QWidget* w = reachableWidget(c, "control to click");
    activate(w);
    // An option or check box reacts on its indicator and caption only, which
    // sit at its left; other controls anywhere inside.
    const bool indicator = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    const QPoint at = indicator ? QPoint(std::min(8, w->width() / 2), w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

void selectRow(QObject* c, int row)
{
    QAbstractItemView* view = gridOf(c);
    reachableWidget(view, "grid");
    const QModelIndex index = rowIndex(view, row);
    view->scrollTo(index);
    activate(view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    if (view->currentIndex().row() != row - 1) view->setCurrentIndex(index);
    QApplication::processEvents();
}

void doubleClickRow(QObject* c, int row)
{
    selectRow(c, row);
    QAbstractItemView* view = gridOf(c);
    const QModelIndex index = rowIndex(view, row);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QApplication::processEvents();
}

void clickHeader(QObject* c, int column)
{
    auto* table = qobject_cast<QTableView*>(gridOf(c));
    if (!table) throw StepError(c->objectName() + QStringLiteral(" has no column headers"));
    reachableWidget(table, "grid");
    const int logical = logicalColumn(table, column);
    QHeaderView* header = table->horizontalHeader();
    if (!header->isVisible()) throw StepError(table->objectName() + QStringLiteral("'s header is hidden"));
    table->scrollTo(table->model()->index(0, logical));
    activate(header);
    const int x = header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QApplication::processEvents();
}

void rightClickRow(QObject* c, int row, const std::function<void(QMenu*)>& whileOpen)
{
    QAbstractItemView* view = gridOf(c);
    reachableWidget(view, "grid");
    const QModelIndex index = rowIndex(view, row);
    view->scrollTo(index);
    activate(view);
    // A pop-up opened by exec() holds the press until it closes: it is
    // handed over from inside, while it is up.
    QPointer<QMenu> open;
    auto handOver = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || open) return;
        open = menu;
        whileOpen(menu);
        if (open && open->isVisible()) open->hide(); // nothing chosen: the pop-up closes
    };
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, handOver);
    watch.start();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(index).center());
    watch.stop();
    QApplication::processEvents();
    handOver(); // a pop-up opened by popup() is up only now
}

QMenu* closedPopup(QAction* a)
{
    for (QObject* p = a->parent(); p; p = p->parent()) {
        auto* menu = qobject_cast<QMenu*>(p);
        if (!menu) continue;
        const auto places = menu->menuAction()->associatedObjects();
        const bool placed = std::any_of(places.begin(), places.end(), [](QObject* o) {
            return qobject_cast<QMenuBar*>(o) || qobject_cast<QMenu*>(o) || qobject_cast<QToolBar*>(o);
        });
        if (!placed) return menu->isVisible() ? nullptr : menu;
    }
    return nullptr;
}

void passActivationThroughBox()
{
    QPointer<QWidget> under = QApplication::activeWindow();
    if (!under) return;
    {
        // Modal over the window, so the window sees a modal widget up when
        // it loses the activation.
        QDialog box(under);
        box.setObjectName(QStringLiteral("scripted message box"));
        box.setModal(true);
        activate(&box);
    }
    QApplication::processEvents();
    if (under) activate(under);
}

bool hasFocus(QObject* c)
{
    auto* w = qobject_cast<QWidget*>(c);
    if (!w) return false;
    QWidget* f = w->window()->focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

QString focusName(QObject* c)
{
    auto* w = qobject_cast<QWidget*>(c);
    QWidget* f = w ? w->window()->focusWidget() : nullptr;
    if (!f) return {};
    // The line edit inside a combo box or a date box is named by its owner.
    while (f->objectName().isEmpty() && f->parentWidget() && !f->isWindow()) f = f->parentWidget();
    return f->objectName();
}

bool isEnabled(QObject* c)
{
    if (auto* a = qobject_cast<QAction*>(c)) return actionBlocker(a, false).isEmpty();
    return qobject_cast<QWidget*>(c)->isEnabled();
}

bool isShown(QObject* c)
{
    if (auto* a = qobject_cast<QAction*>(c)) {
        // A toolbar key shows as its button.
        if (QToolButton* b = toolbarButton(a)) return b->isVisible();
        return a->isVisible();
    }
    return qobject_cast<QWidget*>(c)->isVisible();
}

bool isChecked(QObject* c)
{
    if (auto* a = qobject_cast<QAction*>(c); a && a->isCheckable()) return a->isChecked();
    if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable()) return b->isChecked();
    throw StepError(c->objectName() + QStringLiteral(" is no option or check box"));
}

QString text(QObject* c)
{
    if (auto* a = qobject_cast<QAction*>(c)) return a->text();
    // A window's caption, also of a child window of the frame, whatever the
    // window is (the help window is a page browser).
    if (auto* w = qobject_cast<QWidget*>(c); w && (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())))
        return w->windowTitle();
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
    if (auto* cb = qobject_cast<QComboBox*>(c)) return cb->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(c)) return s->text();
    if (auto* t = qobject_cast<QTextEdit*>(c)) return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(c)) return p->toPlainText();
    if (auto* g = qobject_cast<QGroupBox*>(c)) return g->title();
    if (auto* tw = qobject_cast<QTabWidget*>(c)) return tw->tabText(tw->currentIndex());
    if (auto* lw = qobject_cast<QListWidget*>(c)) return lw->currentItem() ? lw->currentItem()->text() : QString();
    if (auto* ax = qobject_cast<activex::Control*>(c))
        if (const activex::Result caption = ax->get(activex::stock::Caption); caption.ok()) return caption.value.toString();
    throw StepError(c->objectName() + QStringLiteral(" has no text"));
}

int gridRows(QObject* c) { return gridOf(c)->model()->rowCount(); }

QString gridHeader(QObject* c, int column)
{
    QAbstractItemView* view = gridOf(c);
    return view->model()->headerData(logicalColumn(view, column), Qt::Horizontal, Qt::DisplayRole).toString();
}

QString gridCell(QObject* c, int row, int column)
{
    QAbstractItemView* view = gridOf(c);
    const QList<int> cols = visibleColumns(view);
    if (row < 1 || row > view->model()->rowCount() || column < 1 || column > cols.size())
        throw StepError(QStringLiteral("%1 has no cell %2 %3").arg(view->objectName()).arg(row).arg(column));
    const QModelIndex index = view->model()->index(row - 1, cols[column - 1]);
    const QVariant value = index.data(Qt::DisplayRole);
    if (auto* d = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(index)))
        return d->displayText(value, view->locale());
    return value.toString();
}

} // namespace testkit
