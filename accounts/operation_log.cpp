#include "accounts/operation_log.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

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

void OperationLog::append(const QString& operation, const QString& setName, const QString& userId, const QDateTime& when)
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
    QFile f(path());
    // Who did what to which account set is the owner's business, like the
    // books themselves; a log made by an older version is narrowed too.
    if (!f.open(QIODevice::Append | QIODevice::Text, kOwnerOnly) || !f.setPermissions(kOwnerOnly) ||
        f.write(line.toUtf8()) < 0 || !f.flush())
        throw std::runtime_error("cannot write the operation log " + path().toStdString());
    f.close();

    QSaveFile copy(datedCopyPath(when.date()));
    if (!f.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)) return;
    copy.setPermissions(kOwnerOnly); // before the text goes in
    copy.write(f.readAll());
    copy.commit();
}

QString OperationLog::text() const
{
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace accounts
