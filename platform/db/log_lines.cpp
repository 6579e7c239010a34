#include "platform/db/log_lines.h"

#include <QElapsedTimer>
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

// Read and write: the last byte is read through the descriptor that holds
// the lock (endCutLine). Without `create`, a missing file stays missing.
int openPrivate(const QString& path, bool create = true)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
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

namespace {
// The bytes in whole or not at all, the lock held: a part a full disk left
// is truncated off again.
bool appendWhole(int fd, const QByteArray& bytes)
{
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    const qsizetype done = writeAll(fd, bytes);
    const bool whole = done == bytes.size();
    if (!whole && done > 0 && sized) {
        const int saved = errno;
        (void)!::ftruncate(fd, before.st_size);
        errno = saved;
    }
    return whole;
}

// What the file's last line lacks of `lineEnd`, the lock held: nothing when
// the file is empty or its last line ends; only the LF of a line cut
// between its CR and its LF. Read under the lock, the last byte is never
// that of another program's record a full disk is about to take out again.
QByteArray missingEnd(int fd, QByteArrayView lineEnd)
{
    struct stat st {};
    char last = 0;
    if (::fstat(fd, &st) != 0 || st.st_size == 0 || ::pread(fd, &last, 1, st.st_size - 1) != 1 || last == '\n')
        return {};
    return (last == '\r' && lineEnd.startsWith('\r') ? lineEnd.sliced(1) : lineEnd).toByteArray();
}

// Opens the file and holds its lock while `f` writes; the lock goes with
// the descriptor. False, errno saying why, when it could not be opened.
template <typename F>
bool locked(const QString& path, bool create, F f)
{
    const int fd = openPrivate(path, create);
    if (fd < 0) return false;
    // Held while the records go in, so that taking a cut one out again
    // never takes another program's record with it, and no program ends a
    // line another is still writing.
    ::flock(fd, LOCK_EX);
    const bool done = f(fd);
    closeKeepingErrno(fd);
    return done;
}
} // namespace

bool appendPrivate(const QString& path, const QByteArray& bytes)
{
    return locked(path, true, [&](int fd) { return appendWhole(fd, bytes); });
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
    const bool written = locked(path, false, [&](int fd) {
        const QByteArray missing = missingEnd(fd, lineEnd);
        return missing.isEmpty() || appendWhole(fd, missing);
    });
    return written || errno == ENOENT; // no file, no line to end
}

bool appendRecord(const QString& path, const QByteArray& record, QByteArrayView lineEnd)
{
    // On a disk still full the cut line stays unended, and so nothing is
    // written after it.
    return locked(path, true, [&](int fd) {
        const QByteArray missing = missingEnd(fd, lineEnd);
        return (missing.isEmpty() || appendWhole(fd, missing)) && appendWhole(fd, record);
    });
}

bool whileCopyLocked(const QString& path, int waitMs, const std::function<void()>& f)
{
    const int fd = openPrivate(path, false);
    if (fd < 0) return false;
    // A lock of the open file on a byte far beyond any log's end: neither
    // the records' flock nor a record written waits for it.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(1) << 62;
    lock.l_len = 1;
    QElapsedTimer waited;
    waited.start();
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if ((errno != EAGAIN && errno != EACCES && errno != EINTR) || waited.elapsed() >= waitMs) {
            closeKeepingErrno(fd);
            return false;
        }
        ::usleep(2000);
    }
    f();
    ::close(fd); // the lock goes with it
    return true;
}

bool noRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

} // namespace db
