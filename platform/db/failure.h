// How every window shows a database failure: its own text and the cause in
// the clerk's words in the box; the technical text (SQLite's message, the
// statement) behind the box's details button and in the failure log, a file
// beside the operation log, where whoever mends the set finds it later.
#pragma once

#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"

#include <QDateTime>

namespace db {

// What a query, a listing or a read that failed says before its cause.
inline const QString kQueryFailed = QStringLiteral("查询没有完成。");

void showFailure(const QString& windowText, const DbError& e, msgbox::Icon icon = msgbox::Icon::Critical);

// For a failure whose text is handed back to be shown later: its text
// (failureText), the technical text logged now and kept for the box that
// shows the text (msgbox::keepDetails).
QString failureLogged(const QString& windowText, const DbError& e);

// The failure log's file ("" keeps no log) and the clock its lines are
// dated by; the program sets both with its folder.
void setFailureLog(const QString& path, QDateTime (*now)() = nullptr);
QString failureLog();
// Appends one failure: when, what the clerk was told, the technical text.
void logFailure(const QString& told, const QString& details);

} // namespace db
