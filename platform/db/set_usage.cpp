#include "platform/db/set_usage.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

using Reason = SetUnavailable::Reason;

constexpr auto kLongestWait = std::chrono::seconds(10);
constexpr auto kRetryEvery = std::chrono::milliseconds(20);
const QString kHolderPrefix = QStringLiteral(".held-by-");
const QString kPendingPrefix = QStringLiteral(".holding-");

std::atomic<unsigned> gHolderSeq{0};

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

int openDirectory(const QByteArray& path)
{
    int fd;
    do fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// flock, not fcntl: its locks belong to the open file, so two holders in one
// process are two holders, and it works on a directory opened read-only.
bool lockNow(int fd, int op)
{
    int r;
    do r = ::flock(fd, op | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

void closeFd(int& fd) noexcept
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Whether `fd` is still the folder at `path`: a delete or rename that had
// the folder while we waited leaves us holding a folder nobody uses.
bool stillAt(int fd, const QByteArray& path)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::stat(path.constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Claims take it around their attempt, and so does a holder making its own
// lock exclusive: flock's conversion lets go first when it fails, and the
// gate keeps any claim out until the shared lock is back.
class Gate {
public:
    explicit Gate(const QString& folder) : fd_(openDirectory(QFile::encodeName(QFileInfo(folder).absolutePath())))
    {
        if (fd_ < 0) return;
        int r;
        do r = ::flock(fd_, LOCK_EX);
        while (r != 0 && errno == EINTR);
    }
    ~Gate() { closeFd(fd_); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

private:
    int fd_;
};

// A holder keeps its file locked while it lives; a file nobody locks was
// left by a process that died.
bool holderAlive(int fd)
{
    if (!lockNow(fd, LOCK_SH)) return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    return false;
}

std::vector<SetHolder> listHolders(const QString& folder, const QString& except)
{
    std::vector<SetHolder> out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({kHolderPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString file = dir.filePath(name);
        if (file == except) continue;
        int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (holderAlive(fd)) {
            char buf[512];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            const QStringList lines = QString::fromUtf8(buf, n > 0 ? n : 0).split(u'\n');
            if (lines.size() >= 2) out.push_back({lines[0], lines[1].toLongLong()});
        }
        closeFd(fd);
    }
    std::sort(out.begin(), out.end(), [](const SetHolder& a, const SetHolder& b) { return a.pid < b.pid; });
    return out;
}

void removeDeadHolders(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({kHolderPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray file = QFile::encodeName(dir.filePath(name));
        int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (!holderAlive(fd)) ::unlink(file.constData());
        closeFd(fd);
    }
}

} // namespace

std::vector<SetHolder> setHolders(const QString& setFolder) { return listHolders(QDir(setFolder).absolutePath(), {}); }

SetUsage::SetUsage(const QString& setFolder, const QString& program) : folder_(QDir(setFolder).absolutePath())
{
    const QByteArray path = QFile::encodeName(folder_);
    folderFd_ = openDirectory(path);
    if (folderFd_ < 0) {
        const int e = errno;
        throw SetUnavailable(e == ENOENT || e == ENOTDIR ? Reason::Gone : Reason::Failed,
                             QStringLiteral("cannot open %1: %2").arg(folder_, systemError(e)));
    }
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (!lockNow(folderFd_, LOCK_SH)) {
        const int e = errno;
        if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            release();
            throw SetUnavailable(e == EWOULDBLOCK ? Reason::Busy : Reason::Failed,
                                 QStringLiteral("cannot hold %1: %2").arg(folder_, systemError(e)));
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
    if (!stillAt(folderFd_, path)) {
        release();
        throw SetUnavailable(Reason::Gone, QStringLiteral("%1 was deleted or renamed").arg(folder_));
    }
    removeDeadHolders(folder_);

    // The file only names us; without it (a folder we may not write) the
    // lock still holds the set.
    const QString tag = QStringLiteral("%1-%2").arg(::getpid()).arg(++gHolderSeq);
    const QByteArray pending = QFile::encodeName(QDir(folder_).filePath(kPendingPrefix + tag));
    const QString named = QDir(folder_).filePath(kHolderPrefix + tag);
    int fd = ::open(pending.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    const QByteArray text = program.toUtf8() + '\n' + QByteArray::number(qint64(::getpid())) + '\n';
    // Locked before it gets its name, so a listed file is never taken for a dead one.
    if (lockNow(fd, LOCK_EX) && ::write(fd, text.constData(), size_t(text.size())) == text.size()
        && ::rename(pending.constData(), QFile::encodeName(named).constData()) == 0) {
        holderFd_ = fd;
        holderFile_ = named;
    } else {
        ::unlink(pending.constData());
        closeFd(fd);
    }
}

SetUsage::~SetUsage() { release(); }

SetUsage::SetUsage(SetUsage&& other) noexcept
    : folder_(std::move(other.folder_)), holderFile_(std::move(other.holderFile_)),
      folderFd_(std::exchange(other.folderFd_, -1)), holderFd_(std::exchange(other.holderFd_, -1))
{
}

SetUsage& SetUsage::operator=(SetUsage&& other) noexcept
{
    if (this != &other) {
        release();
        folder_ = std::move(other.folder_);
        holderFile_ = std::move(other.holderFile_);
        folderFd_ = std::exchange(other.folderFd_, -1);
        holderFd_ = std::exchange(other.holderFd_, -1);
    }
    return *this;
}

void SetUsage::release() noexcept
{
    // The name goes before the lock, so no one finds the file unlocked.
    if (holderFd_ >= 0) ::unlink(QFile::encodeName(holderFile_).constData());
    closeFd(holderFd_);
    closeFd(folderFd_);
    holderFile_.clear();
}

SetClaim::SetClaim(const QString& setFolder)
{
    const QString folder = QDir(setFolder).absolutePath();
    const QByteArray path = QFile::encodeName(folder);
    // A rename between our open and our lock moves the folder we locked
    // away from the name: then the name is looked at again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        fd_ = openDirectory(path);
        if (fd_ < 0) {
            claimed_ = errno == ENOENT;
            return;
        }
        bool locked;
        {
            Gate gate(folder);
            locked = lockNow(fd_, LOCK_EX);
        }
        if (!locked) {
            closeFd(fd_);
            holders_ = listHolders(folder, {});
            return;
        }
        if (stillAt(fd_, path)) {
            claimed_ = true;
            return;
        }
        closeFd(fd_);
    }
}

SetClaim::SetClaim(SetUsage& own)
{
    if (!own.holds()) return;
    Gate gate(own.folder_);
    if (lockNow(own.folderFd_, LOCK_EX)) {
        claimed_ = true;
        own_ = &own;
        return;
    }
    // The failed conversion let go of the shared lock; behind the gate no
    // claim can have come between, so it is had again at once.
    if (!lockNow(own.folderFd_, LOCK_SH)) ::flock(own.folderFd_, LOCK_SH);
    holders_ = listHolders(own.folder_, own.holderFile_);
}

SetClaim::~SetClaim()
{
    if (own_) ::flock(own_->folderFd_, LOCK_SH); // from exclusive to shared never waits
    closeFd(fd_);
}

} // namespace db
