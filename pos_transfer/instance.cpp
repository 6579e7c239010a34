#include "pos_transfer/instance.h"

#include "pos_transfer/inifile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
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

std::optional<QString> runningServerDatabase(const QString& programFolder)
{
    const QDir folder(programFolder);
    QLockFile lock(folder.filePath(ServerInstance::kLockName));
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0) return std::nullopt;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return std::nullopt; // left by a killed server
    QFile serving(folder.filePath(ServerInstance::kServingName));
    if (serving.open(QIODevice::ReadOnly)) return QString::fromUtf8(serving.readAll());
    return ServerSettings::read(IniFile(programFolder, kIniName)).productDatabase;
}

} // namespace pos
