// Runs a window's step so that a failure of the database (a locked or
// damaged file, a full disk) is shown as a message instead of ending the
// program; the operations themselves run in transactions and leave the
// data as it was.
#pragma once

#include "platform/msgbox/msgbox.h"

#include <QGuiApplication>

#include <exception>

namespace shell {

// False when the step failed; its failure's text has been shown, with the
// normal cursor back over a wait cursor the step had put up.
template <class F>
bool guarded(F&& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        QGuiApplication::restoreOverrideCursor();
        msgbox::info(QString::fromUtf8(e.what()), msgbox::Icon::Critical);
        return false;
    }
}

} // namespace shell
