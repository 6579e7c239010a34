// The one server of a program folder: the lock a running server holds
// ("tillvex.lock"), and the product database it serves ("tillvex.serving"),
// so that the office program can tell which account set's sales it stores
// before it starts one for another set.
#pragma once

#include <QLockFile>
#include <QString>
#include <optional>

namespace pos {

class ServerInstance {
public:
    explicit ServerInstance(const QString& programFolder);
    ~ServerInstance();
    ServerInstance(const ServerInstance&) = delete;
    ServerInstance& operator=(const ServerInstance&) = delete;

    // Takes the lock, readable by its owner only. False only when a running
    // server holds it (a folder where no lock can be made does not stop it).
    bool lock();
    // Says which product database this server serves, until it ends.
    void announce(const QString& productDatabase);

    static inline const QString kLockName = QStringLiteral("tillvex.lock");
    static inline const QString kServingName = QStringLiteral("tillvex.serving");

private:
    QString folder_;
    QLockFile lock_;
    bool announced_ = false;
};

// The one server of an account set: while it serves the set, a server
// holds an exclusive advisory lock on a file in the set's folder, which
// names its program folder. A second server on the set (from another
// program folder whose "Vandrel.INI" names the same product database) is
// refused, as the shops of the two would get different card changes. The
// kernel drops the lock of a server that dies.
class ServedSet {
public:
    ServedSet() = default;
    ~ServedSet();
    ServedSet(const ServedSet&) = delete;
    ServedSet& operator=(const ServedSet&) = delete;

    // Takes the set of `productDatabase` for the server of `programFolder`;
    // "" when taken (or when there is no set to take: no database named,
    // its folder not there), else the refusal to show, in Chinese, naming
    // the server that serves it.
    QString take(const QString& productDatabase, const QString& programFolder);
    bool holds() const { return fd_ >= 0; }

    static inline const QString kFileName = QStringLiteral("..served-by-tillvex");

private:
    int fd_ = -1;
};

// The program folder of the server that serves the set of
// `productDatabase` now; nothing when none does.
std::optional<QString> serverOfSet(const QString& productDatabase);
// The refusal of a second server on a set, naming the first.
QString servedElsewhereText(const QString& productDatabase, const QString& firstServer);

// The product database that the server running for `programFolder` serves;
// nothing when no server runs there. A server that has not said it yet is
// taken to serve the one "Vandrel.INI" names, which it read at its start.
std::optional<QString> runningServerDatabase(const QString& programFolder);
// The same, only once the running server has said it (nothing before, also
// while a file left by a server killed earlier still names its database).
std::optional<QString> announcedServerDatabase(const QString& programFolder);

// What "tillvex.serving" says: the database and the process that wrote it
// (0 for a file of an earlier release, which named no process).
struct ServerAnnouncement {
    QString database;
    qint64 pid = 0;
};
std::optional<ServerAnnouncement> readAnnouncement(const QString& programFolder);
// The process id of the live server holding the program folder's lock; 0
// when none does (or its id cannot be read).
qint64 serverProcess(const QString& programFolder);
// Whether `a` was written by the server `holder` (serverProcess) holding
// the lock now, not left by one killed before it.
bool announcedByHolder(const QString& programFolder, const ServerAnnouncement& a, qint64 holder);

} // namespace pos
