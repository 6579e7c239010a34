// Small builders the finance windows share for their named controls.
#pragma once

#include <QComboBox>

namespace finance {

template <class T> T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// An editable combo whose typed part stays as typed (no inline completion).
inline QComboBox* typedCombo(QWidget* parent, const char* name)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->setCompleter(nullptr);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace finance
