#include "pos_transfer/logfile.h"

#include "platform/db/log_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pos {

bool makePrivate(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return ::close(fd) == 0;
    return errno == EEXIST && ::chmod(name.constData(), 0600) == 0;
}

LogFile::LogFile(const QString& folder, const QString& base, const QDate& today) : folder_(folder), base_(base)
{
    // One month back, same year: January steps back to December of the
    // same year, as the logs carry no year in their names.
    const int month = today.month() == 1 ? 12 : today.month() - 1;
    for (int day = today.day(); day <= today.day() + 2; ++day) {
        const QString name = QStringLiteral("%1%2%3.txt")
                                 .arg(base)
                                 .arg(month, 2, 10, QLatin1Char('0'))
                                 .arg(day, 2, 10, QLatin1Char('0'));
        QFile::remove(QDir(folder).filePath(name));
    }
}

QString LogFile::fileFor(const QString& folder, const QString& base, const QDate& day)
{
    return QDir(folder).filePath(QStringLiteral("%1%2%3.txt")
                                     .arg(base)
                                     .arg(day.month(), 2, 10, QLatin1Char('0'))
                                     .arg(day.day(), 2, 10, QLatin1Char('0')));
}

QString LogFile::currentFile() const { return fileFor(folder_, base_, QDate::currentDate()); }

void LogFile::print(const QString& text)
{
    const QString file = currentFile();
    if (!QFileInfo(file).dir().exists()) return; // no log folder: no logs, by design
    const QString line = QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + u'>' + text + u'\n';
    QMutexLocker lock(&mutex_);
    // A line cut by a full disk (in this run or one before) is ended
    // first, so that this one begins a line of its own.
    if (file != checked_) cut_ = true;
    if (cut_) cut_ = !db::endCutLine(file, "\n");
    checked_ = file;
    if (!db::appendPrivate(file, line.toUtf8())) cut_ = true;
}

void appendReceiveLog(const QString& folder, const QByteArray& payload)
{
    appendReceiveLog(folder, QList<QByteArray>{payload});
}

void appendReceiveLog(const QString& folder, const QList<QByteArray>& payloads)
{
    QByteArray lines;
    for (const QByteArray& p : payloads) lines += p + "\r\n";
    appendReceiveBytes(folder, lines);
}

qint64 appendReceiveBytes(const QString& folder, const QByteArray& lines)
{
    return db::appendPrivateSome(QDir(folder).filePath(kReceiveLogName), lines);
}

void endCutReceiveLine(const QString& folder) { db::endCutLine(QDir(folder).filePath(kReceiveLogName), "\r\n"); }

} // namespace pos
