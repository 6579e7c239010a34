// Runs a window's handler so that a failure of the database (a locked or
// damaged file) is shown as a message instead of ending the program; the
// operations themselves run in transactions and leave the data as it was.
#pragma once

#include "platform/msgbox/msgbox.h"

#include <exception>

namespace accounts {

template <class F>
void guarded(F&& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        msgbox::info(QString::fromUtf8(e.what()), msgbox::Icon::Critical);
    }
}

} // namespace accounts
