#include "pos_transfer/instance.h"

#include "pos_transfer/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace pos {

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
    return lock_.error() != QLockFile::LockFailedError;
}

void ServerInstance::announce(const QString& productDatabase)
{
    QSaveFile f(QDir(folder_).filePath(kServingName));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(productDatabase.toUtf8());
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

std::optional<QString> runningServerDatabase(const QString& programFolder)
{
    const QDir folder(programFolder);
    if (!heldByLiveServer(folder.filePath(ServerInstance::kLockName))) return std::nullopt;
    QFile serving(folder.filePath(ServerInstance::kServingName));
    if (serving.open(QIODevice::ReadOnly)) return QString::fromUtf8(serving.readAll());
    return ServerSettings::read(IniFile(programFolder, kIniName)).productDatabase;
}

} // namespace pos
