// Small window helpers for these tests: find a control, click a toolbar key,
// type as a user would.
#pragma once

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace ui {

template <typename T = QWidget>
T* find(QWidget* window, const QString& name)
{
    T* w = window->findChild<T*>(name);
    if (!w) ADD_FAILURE() << "no control " << name.toStdString();
    return w;
}

inline QAction* key(QWidget* window, const QString& toolbar, const QString& key)
{
    for (QAction* a : find<QToolBar>(window, toolbar)->actions())
        if (a->objectName() == key) return a;
    ADD_FAILURE() << "no toolbar key " << key.toStdString();
    return nullptr;
}

// Clicks a toolbar key the way a user can: only when it and its toolbar are enabled.
inline bool click(QWidget* window, const QString& toolbar, const QString& k)
{
    QAction* a = key(window, toolbar, k);
    if (!a || !a->isEnabled() || !a->isVisible() || !find<QToolBar>(window, toolbar)->isEnabled()) return false;
    a->trigger();
    return true;
}

// Types character by character; characters outside ASCII arrive as text
// with no key code, as an input method delivers them.
inline void type(QWidget* box, const QString& text)
{
    box->setFocus();
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(box, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
}

inline void enter(QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }

inline QString text(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return {};
}

inline int rows(QWidget* window) { return find<QTableView>(window, QStringLiteral("DBGrid1"))->model()->rowCount(); }
inline int currentRow(QWidget* window) { return find<QTableView>(window, QStringLiteral("DBGrid1"))->currentIndex().row(); }
inline QString cell(QWidget* window, int r, int c)
{
    auto* m = find<QTableView>(window, QStringLiteral("DBGrid1"))->model();
    return m->index(r, c).data().toString();
}
inline void select(QWidget* window, int r)
{
    auto* g = find<QTableView>(window, QStringLiteral("DBGrid1"));
    g->setCurrentIndex(g->model()->index(r, 0));
}

inline void show(QWidget* w)
{
    w->show();
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w);
}

} // namespace ui
