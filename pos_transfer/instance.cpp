#include "pos_transfer/instance.h"

#include "pos_transfer/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pos {

static bool heldByLiveServer(const QString& lockPath);

ServerInstance::ServerInstance(const QString& programFolder)
    : folder_(programFolder), lock_(QDir(programFolder).filePath(kLockName))
{
    lock_.setStaleLockTime(0); // a lock left by a killed server is found stale by its process id
}

ServerInstance::~ServerInstance()
{
    if (announced_) QFile::remove(QDir(folder_).filePath(kServingName));
}

bool ServerInstance::lock()
{
    if (lock_.tryLock(0)) {
        // Made under the process's umask: narrowed as the other files are.
        ::chmod(QFile::encodeName(QDir(folder_).filePath(kLockName)).constData(), 0600);
        return true;
    }
    // A lock left by a server gone that cannot be replaced (the disk is
    // full) stops no start either.
    return lock_.error() != QLockFile::LockFailedError || !heldByLiveServer(QDir(folder_).filePath(kLockName));
}

void ServerInstance::announce(const QString& productDatabase)
{
    QSaveFile f(QDir(folder_).filePath(kServingName));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The announcing process's id after the path: a file left by a killed
    // server is told from the announcement of the one now holding the lock.
    f.write(productDatabase.toUtf8() + '\n' + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    announced_ = f.commit();
}

// Whether a live server holds the lock, judged as the server itself judges it
// when it starts: a copy of the lock is offered to QLockFile, which takes a
// lock whose process is gone, or whose process id now belongs to another
// program (after a reboot, say), and refuses one a running server holds.
// The copy keeps the real lock untouched while a server may be starting.
static bool heldByLiveServer(const QString& lockPath)
{
    QTemporaryDir scratch;
    if (!scratch.isValid()) return true;
    const QString copy = QDir(scratch.path()).filePath(ServerInstance::kLockName);
    if (!QFile::copy(lockPath, copy)) return QFileInfo::exists(lockPath);
    QLockFile probe(copy);
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}

std::optional<ServerAnnouncement> readAnnouncement(const QString& programFolder)
{
    QFile serving(QDir(programFolder).filePath(ServerInstance::kServingName));
    if (!serving.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray content = serving.readAll();
    ServerAnnouncement a;
    // "path\npid\n"; an earlier release wrote the path alone.
    if (content.endsWith('\n')) {
        content.chop(1);
        const qsizetype nl = content.lastIndexOf('\n');
        bool ok = false;
        const qint64 pid = nl < 0 ? 0 : content.mid(nl + 1).toLongLong(&ok);
        if (ok && pid > 0) {
            a.pid = pid;
            content.truncate(nl);
        }
    }
    a.database = QString::fromUtf8(content);
    return a;
}

qint64 serverProcess(const QString& programFolder)
{
    const QString lockPath = QDir(programFolder).filePath(ServerInstance::kLockName);
    if (!heldByLiveServer(lockPath)) return 0;
    qint64 pid = 0;
    QString host, application;
    QLockFile lock(lockPath);
    if (!lock.getLockInfo(&pid, &host, &application)) return 0;
    return pid;
}

bool announcedByHolder(const QString& programFolder, const ServerAnnouncement& a, qint64 holder)
{
    if (a.pid != 0) return a.pid == holder;
    // An earlier release names no process, and announces only once it holds
    // the lock: a file older than the lock was left by a server before it.
    const QDir folder(programFolder);
    return QFileInfo(folder.filePath(ServerInstance::kServingName)).lastModified() >=
           QFileInfo(folder.filePath(ServerInstance::kLockName)).lastModified();
}

namespace {

// The announcement of the server holding the lock: one that names another
// process, or one older than the lock, was left by a server killed before
// the one running announced.
std::optional<ServerAnnouncement> liveAnnouncement(const QString& programFolder, bool* runs)
{
    const std::optional<ServerAnnouncement> a = readAnnouncement(programFolder);
    const qint64 holder = serverProcess(programFolder);
    *runs = holder != 0 || heldByLiveServer(QDir(programFolder).filePath(ServerInstance::kLockName));
    if (!a || !*runs || !announcedByHolder(programFolder, *a, holder)) return std::nullopt;
    return a;
}

} // namespace

std::optional<QString> runningServerDatabase(const QString& programFolder)
{
    bool runs = false;
    if (const std::optional<ServerAnnouncement> a = liveAnnouncement(programFolder, &runs)) return a->database;
    if (!runs) return std::nullopt;
    return ServerSettings::read(IniFile(programFolder, kIniName)).productDatabase;
}

std::optional<QString> announcedServerDatabase(const QString& programFolder)
{
    bool runs = false;
    const std::optional<ServerAnnouncement> a = liveAnnouncement(programFolder, &runs);
    return a ? std::optional<QString>(a->database) : std::nullopt;
}

namespace {

QString servedSetFile(const QString& productDatabase)
{
    return QDir(QFileInfo(productDatabase).absolutePath()).filePath(ServedSet::kFileName);
}

} // namespace

ServedSet::~ServedSet()
{
    if (fd_ >= 0) ::close(fd_); // the lock goes with it
}

QString ServedSet::take(const QString& productDatabase, const QString& programFolder)
{
    if (productDatabase.isEmpty() || fd_ >= 0) return {};
    const QByteArray path = QFile::encodeName(servedSetFile(productDatabase));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return {}; // no folder yet: the writer waits for it, and takes it then as any server would
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return servedElsewhereText(productDatabase, serverOfSet(productDatabase).value_or(QString()));
    }
    const QByteArray name = QDir(programFolder).absolutePath().toUtf8() + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, name.constData(), std::size_t(name.size()), 0) != name.size()) {
        // Held all the same: the name only tells a second server whom it met.
    }
    fd_ = fd;
    return {};
}

std::optional<QString> serverOfSet(const QString& productDatabase)
{
    const QByteArray path = QFile::encodeName(servedSetFile(productDatabase));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<QString> server;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN); // nobody serves it
    } else {
        char buffer[4096];
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
        server = QString::fromUtf8(buffer, n > 0 ? qsizetype(n) : 0).trimmed();
    }
    ::close(fd);
    return server;
}

QString servedElsewhereText(const QString& productDatabase, const QString& firstServer)
{
    return QStringLiteral("账套“%1”的数据已由另一个数据传输服务程序接收（程序文件夹：%2），"
                          "同一账套不能由两个数据传输服务程序同时接收。")
        .arg(QFileInfo(productDatabase).absoluteDir().dirName(),
             firstServer.isEmpty() ? QStringLiteral("未知") : QDir::toNativeSeparators(firstServer));
}

} // namespace pos
