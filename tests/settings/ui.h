// Small helpers for driving the settings window in tests.
#pragma once

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <stdexcept>

namespace ui {

template <class T>
T* child(QObject* root, const QString& name)
{
    T* w = root->findChild<T*>(name);
    if (!w) throw std::runtime_error("no child " + name.toStdString());
    return w;
}

// Clicks a toolbar button by its key, as a user would: nothing when disabled.
inline void clickKey(QToolBar* toolbar, const QString& key)
{
    for (QAction* a : toolbar->actions())
        if (a->objectName() == key) {
            if (toolbar->isEnabled()) a->trigger();
            return;
        }
    throw std::runtime_error("no key " + key.toStdString());
}

inline QAction* keyAction(QToolBar* toolbar, const QString& key)
{
    for (QAction* a : toolbar->actions())
        if (a->objectName() == key) return a;
    throw std::runtime_error("no key " + key.toStdString());
}

inline void selectEntry(QListWidget* list, const QString& text)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty()) throw std::runtime_error("no entry " + text.toStdString());
    list->setCurrentItem(items.first());
}

inline QStringList entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Types text key by key (Chinese characters included), so that key filters see every key.
inline void type(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) QTest::keyClick(box, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces a box's text by typing.
inline void retype(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    type(box, text);
}

inline bool activate(QWidget* w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

} // namespace ui
