// Small helpers to drive the windows of this folder as a user would: find a
// control by its object name, type into it, press a button.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace ui {

template <class T = QWidget>
T* find(const QObject* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
}

inline void type(const QObject* parent, const char* name, const QString& text)
{
    if (auto* e = find<QLineEdit>(parent, name)) e->setText(text);
}

inline void choose(const QObject* parent, const char* name, const QString& text)
{
    if (auto* c = find<QComboBox>(parent, name)) c->setEditText(text);
}

inline void click(const QObject* parent, const char* name)
{
    if (auto* b = find<QAbstractButton>(parent, name)) b->click();
}

// The visible top-level window of that object name, or nullptr.
inline QWidget* window(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

// Lets closed windows be deleted before the next case.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace ui
