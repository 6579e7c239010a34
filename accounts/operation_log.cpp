#include "accounts/operation_log.h"

#include "platform/db/failure.h"
#include "platform/db/log_lines.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace accounts {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

OperationLog::OperationLog(const QString& programFolder) : folder_(programFolder) {}

QString OperationLog::path() const { return QDir(folder_).filePath(QStringLiteral("zhangtaotxt.txt")); }

QString OperationLog::datedCopyPath(const QDate& day) const
{
    return QDir(folder_).filePath(QStringLiteral("zhangtaotxt-%1.txt").arg(day.toString(QStringLiteral("yyyyMMdd"))));
}

QString OperationLog::append(const QString& operation, const QString& setName, const QString& userId, const QDateTime& when)
{
    // Tabs and line breaks inside a field would break the line format.
    const auto field = [](QString s) {
        for (QChar& c : s)
            if (c.category() == QChar::Other_Control) c = u' ';
        return s;
    };
    const QString line = QStringList{when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), field(operation),
                                     field(setName), field(userId)}
                             .join(u'\t')
                       + u'\n';
    QDir().mkpath(folder_);
    // Who did what to which account set is the owner's business, like the
    // books themselves; a log made by an older version is narrowed too
    // (appendRecord).
    if (!db::appendRecord(path(), line.toUtf8())) {
        const int error = errno;
        const QString why = db::noRoom(error) ? kLogNoRoom : kLogUnwritable;
        db::logFailure(QStringLiteral("操作日志无法写入：") + why,
                       QStringLiteral("cannot write %1: %2").arg(path(), QString::fromLocal8Bit(std::strerror(error))));
        return why;
    }

    // Read and put in place under the log's copy lock: two programs' lines
    // that go in together are both in the copy put in place last, whichever
    // of the two read the log first. A program stopped halfway holds the
    // others' copies up for a second; the next operation's copy holds what
    // this one's would have.
    db::whileCopyLocked(path(), 1000, [&] {
        QFile f(path());
        QSaveFile copy(datedCopyPath(when.date()));
        if (!f.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)) return;
        copy.setPermissions(kOwnerOnly); // before the text goes in
        copy.write(f.readAll());
        copy.commit();
    });
    return {};
}

QString OperationLog::text() const
{
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace accounts
