#include "platform/db/failure.h"

#include "platform/db/log_lines.h"

#include <QDir>
#include <QFileInfo>

namespace db {

namespace {
QString gFailureLog;
QDateTime (*gNow)() = nullptr;

// One record a line: the line breaks of the texts would split it.
QString oneLine(QString s) { return s.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' '); }
} // namespace

void setFailureLog(const QString& path, QDateTime (*now)())
{
    gFailureLog = path;
    gNow = now;
}
QString failureLog() { return gFailureLog; }

void logFailure(const QString& told, const QString& details)
{
    if (gFailureLog.isEmpty()) return;
    QDir().mkpath(QFileInfo(gFailureLog).absolutePath());
    const QString when = gNow ? gNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
    // The statement may quote the books' data: the owner's alone, like them
    // (appendRecord). Unwritten, the box has been shown all the same.
    appendRecord(gFailureLog, (when + u'\t' + oneLine(told) + u'\t' + oneLine(details) + u'\n').toUtf8());
}

QString failureLogged(const QString& windowText, const DbError& e)
{
    const QString text = failureText(windowText, e);
    if (e.cause() == Cause::Told || e.cause() == Cause::Entry) return text;
    logFailure(text, e.message());
    msgbox::keepDetails(text, e.message());
    return text;
}

void showFailure(const QString& windowText, const DbError& e, msgbox::Icon icon)
{
    const QString text = failureText(windowText, e);
    if (e.cause() == Cause::Told || e.cause() == Cause::Entry) return msgbox::info(text, icon);
    logFailure(text, e.message());
    msgbox::detailed(text, e.message(), icon);
}

} // namespace db
