#include "platform/db/set_usage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

using Reason = SetUnavailable::Reason;

constexpr auto kLongestWait = std::chrono::seconds(10);
// The gate is only ever held for a lock attempt; a longer wait means its
// holder hangs, and a claim is refused rather than wait with it.
constexpr auto kLongestGateWait = std::chrono::seconds(3);
constexpr auto kRetryEvery = std::chrono::milliseconds(20);
// The guard's own files start with "..", which no set name can (they may not
// contain ".."), so none of them is ever taken for a set's file or folder.
const QString kHolderPrefix = QStringLiteral("..held-by-");
const QString kPendingPrefix = QStringLiteral("..holding-");
const QString kGateFile = QStringLiteral("..set-gate");
const QString kClearingFile = QStringLiteral("..clearing");

QString clearingMark(const QString& folder) { return QDir(folder).filePath(kClearingFile); }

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
// lock exclusive or shared again: flock's conversion lets go first, and the
// gate keeps any other claim out until the lock is back. It is a file of
// its own beside the set folders, not the data folder: a program may hold
// that folder as a set (a server whose database lies in it).
class Gate {
public:
    explicit Gate(const QString& folder)
    {
        const QString file = QDir(QFileInfo(folder).absolutePath()).filePath(kGateFile);
        do fd_ = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + kLongestGateWait;
        while (!lockNow(fd_, LOCK_EX)) {
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
                closeFd(fd_);
                return;
            }
            std::this_thread::sleep_for(kRetryEvery);
        }
    }
    ~Gate() { closeFd(fd_); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    bool passed() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A holder keeps its file locked while it lives; a file nobody locks was
// left by a process that died.
bool holderAlive(int fd)
{
    if (!lockNow(fd, LOCK_SH)) return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    return false;
}

// The holders' files: "..held-by-<pid>-<n>", exactly.
QStringList holderFiles(const QDir& dir)
{
    static const QRegularExpression shape(QLatin1Char('^') + QRegularExpression::escape(kHolderPrefix) + QStringLiteral("[0-9]+-[0-9]+$"));
    QStringList out;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (shape.match(name).hasMatch()) out << name;
    return out;
}

// Each program once, though it may hold the set more than once.
std::vector<SetHolder> listHolders(const QString& folder, const QString& except)
{
    std::vector<SetHolder> out;
    const QDir dir(folder);
    for (const QString& name : holderFiles(dir)) {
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
    std::sort(out.begin(), out.end(), [](const SetHolder& a, const SetHolder& b) {
        return std::tie(a.pid, a.program) < std::tie(b.pid, b.program);
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void removeDeadHolders(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : holderFiles(dir)) {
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
    if (QFileInfo::exists(clearingMark(folder_))) {
        release();
        throw SetUnavailable(Reason::Busy, QStringLiteral("%1 is being cleared").arg(folder_));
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

void markClearing(const QString& setFolder)
{
    const QByteArray file = QFile::encodeName(clearingMark(setFolder));
    int fd;
    do fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throw DbError(QStringLiteral("cannot mark %1 as being cleared: %2").arg(setFolder, systemError(errno)));
    ::close(fd);
}

void unmarkClearing(const QString& setFolder)
{
    if (::unlink(QFile::encodeName(clearingMark(setFolder)).constData()) != 0 && errno != ENOENT)
        throw DbError(QStringLiteral("cannot unmark %1: %2").arg(setFolder, systemError(errno)));
}

bool clearingMarked(const QString& setFolder) { return QFileInfo::exists(clearingMark(setFolder)); }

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
        bool locked = false;
        {
            const Gate gate(folder);
            locked = gate.passed() && lockNow(fd_, LOCK_EX);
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
    const Gate gate(own.folder_);
    if (!gate.passed()) {
        holders_ = listHolders(own.folder_, own.holderFile_);
        return;
    }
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
    if (own_) {
        // Behind the gate no other claim comes between letting go of the
        // exclusive lock and having the shared one.
        const Gate gate(own_->folder_);
        ::flock(own_->folderFd_, LOCK_SH);
    }
    closeFd(fd_);
}

} // namespace db
