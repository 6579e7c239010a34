// Runs a window's step so that a failure of the database (a locked or
// damaged file, a full disk) is shown as a message instead of ending the
// program; the operations themselves run in transactions and leave the
// data as it was.
#pragma once

#include "platform/db/failure.h"
#include "platform/msgbox/msgbox.h"

#include <QGuiApplication>

#include <exception>

namespace shell {

// What a step that names no text of its own says failed.
inline const QString kStepFailed = QStringLiteral("操作没有完成，数据保持不变。");

// False when the step failed; its failure has been shown, with the normal
// cursor back over a wait cursor the step had put up: a database failure
// as `windowText` and its cause (db::showFailure), any other as its text.
template <class F>
bool guarded(F&& step, const QString& windowText = kStepFailed)
{
    try {
        step();
        return true;
    } catch (const db::DbError& e) {
        QGuiApplication::restoreOverrideCursor();
        db::showFailure(windowText, e);
        return false;
    } catch (const std::exception& e) {
        QGuiApplication::restoreOverrideCursor();
        msgbox::info(QString::fromUtf8(e.what()), msgbox::Icon::Critical);
        return false;
    }
}

} // namespace shell
