// Small builders the finance windows share for their named controls.
#pragma once

#include <QString>

namespace finance {

template <class T> T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace finance
