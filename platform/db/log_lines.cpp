#include "platform/db/log_lines.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {
// Closes the descriptor without losing the errno of what failed before.
void closeKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

int openPrivate(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::fchmod(fd, 0600); // a file made by an older version may be readable by others
    return fd;
}
} // namespace

qsizetype writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            break;
        }
        done += n;
    }
    return done;
}

bool appendPrivate(const QString& path, const QByteArray& bytes)
{
    const int fd = openPrivate(path);
    if (fd < 0) return false;
    // Held while this record goes in, so that taking a cut one out again
    // never takes another program's record with it.
    ::flock(fd, LOCK_EX);
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    const qsizetype done = writeAll(fd, bytes);
    const bool whole = done == bytes.size();
    if (!whole && done > 0 && sized) {
        const int saved = errno;
        (void)!::ftruncate(fd, before.st_size);
        errno = saved;
    }
    closeKeepingErrno(fd); // the lock goes with it
    return whole;
}

qint64 appendPrivateSome(const QString& path, const QByteArray& bytes)
{
    const int fd = openPrivate(path);
    if (fd < 0) return -1;
    const qsizetype done = writeAll(fd, bytes);
    closeKeepingErrno(fd);
    return done;
}

bool endCutLine(const QString& path, QByteArrayView lineEnd)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0 || !f.seek(f.size() - 1)) return true;
    char last = 0;
    if (!f.getChar(&last) || last == '\n') return true;
    // Cut between its CR and its LF: only the LF is missing.
    const QByteArrayView missing = last == '\r' && lineEnd.startsWith('\r') ? lineEnd.sliced(1) : lineEnd;
    return appendPrivate(path, missing.toByteArray());
}

bool appendRecord(const QString& path, const QByteArray& record, QByteArrayView lineEnd)
{
    // On a disk still full the cut line stays unended, and so nothing is
    // written after it.
    return endCutLine(path, lineEnd) && appendPrivate(path, record);
}

bool noRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

} // namespace db
