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

// The product database that the server running for `programFolder` serves;
// nothing when no server runs there. A server that has not said it yet is
// taken to serve the one "Vandrel.INI" names, which it read at its start.
std::optional<QString> runningServerDatabase(const QString& programFolder);

} // namespace pos
