#include "platform/db/maintenance.h"

#include "platform/db/database.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {

namespace {
QAtomicInt seq;

using Outcome = MaintenanceResult::Outcome;

// Why the query failed on the file at `path`; no room for the log's index
// is the disk's fault, not the file's.
Cause causeOfQuery(const QSqlQuery& q, const QString& path)
{
    const QSqlError e = q.lastError();
    return causeAt(path, e.nativeErrorCode().toInt(), e.text(), sqliteHandle(q.driver()));
}

// Why a statement could not run: locked by a writer is busy, not damaged;
// anything else is a failure. The driver reports extended codes
// (SQLITE_BUSY_RECOVERY is 261): the primary code is the low byte.
MaintenanceResult notRun(const QSqlQuery& q, const QString& path)
{
    const Cause cause = causeOfQuery(q, path);
    return {cause == Cause::Busy ? Outcome::Skipped : Outcome::Failed, q.lastError().text(), cause};
}

// A failure of the file itself: no room for the rewritten file is the
// disk's fault, not the file's.
MaintenanceResult failed(const QSqlQuery& q, const QString& path)
{
    return {Outcome::Failed, q.lastError().text(), causeOfQuery(q, path)};
}

QString markPath(const QString& path)
{
    const QFileInfo f(path);
    return f.absoluteDir().filePath(QStringLiteral("..compacting-") + f.fileName());
}

// Runs a check pragma; "ok" alone means sound. Fills `problems` otherwise.
// Returns an outcome when the check could not run at all.
std::optional<MaintenanceResult> runCheck(QSqlQuery& q, const QString& path, const char* pragma, QStringList& problems)
{
    if (!q.exec(QString::fromLatin1(pragma))) return notRun(q, path);
    while (q.next())
        if (q.value(0).toString() != QLatin1String("ok")) problems << q.value(0).toString();
    q.finish();
    return std::nullopt;
}

std::optional<qint64> pragmaValue(QSqlQuery& q, const char* pragma)
{
    std::optional<qint64> v;
    if (q.exec(QString::fromLatin1(pragma)) && q.next()) v = q.value(0).toLongLong();
    q.finish();
    return v;
}

// The quick check reads every page but skips matching each index with its
// table, the slow part of a large file; the full check runs only to name
// what the quick one found wrong.
MaintenanceResult check(QSqlQuery& q, const QString& path)
{
    QStringList problems;
    if (auto r = runCheck(q, path, "PRAGMA quick_check", problems)) return *r;
    if (problems.isEmpty()) return {Outcome::Checked, {}};
    problems.clear();
    if (auto r = runCheck(q, path, "PRAGMA integrity_check", problems)) return *r;
    if (problems.isEmpty()) problems << QStringLiteral("quick check failed");
    return {Outcome::Failed, QStringLiteral("integrity check: ") + problems.join(QStringLiteral("; ")), Cause::Damaged};
}

MaintenanceResult compact(QSqlQuery& q, const QString& path)
{
    auto run = [&q](const char* sql) {
        const bool ok = q.exec(QString::fromLatin1(sql));
        q.finish();
        return ok;
    };
    // Rewriting the whole file pays only when it gives back a useful share.
    // The two counts come from the file's header: no page is read.
    const auto pages = pragmaValue(q, "PRAGMA page_count");
    const auto free = pragmaValue(q, "PRAGMA freelist_count");
    if (!pages || !free) return failed(q, path);
    if (*free * 5 <= *pages) return {Outcome::Kept, {}};

    if (const MaintenanceResult r = check(q, path); r.outcome != Outcome::Checked) return r;
    // In WAL mode even an idle reader keeps the exclusive lock from us; a
    // file someone else holds is not compacted, since that could lose writes.
    const CompactionMark mark(path);
    if (!run("PRAGMA locking_mode=EXCLUSIVE") || !run("BEGIN EXCLUSIVE"))
        return {Outcome::Skipped, QStringLiteral("in use by another connection")};
    if (!run("COMMIT") || !run("VACUUM")) return failed(q, path);
    return {Outcome::Compacted, {}};
}

// The program's own connection settings. VACUUM builds the new file in a
// temporary database first: on SQLite's defaults that went to a file on
// disk through a page cache of 2 MB, and the pages the check had just read
// were read again.
// The check and the compaction each read every page once: through a
// mapping of the file (up to SQLite's largest, 2 GB) a page is read where
// the system keeps it instead of being copied into the page cache first.
// Only reads go through the mapping, and no one shrinks the file meanwhile:
// the compaction holds it alone, and the check's read keeps others'
// compaction out.
constexpr const char* kMaintenanceSettings[] = {"PRAGMA mmap_size=2147418112"};

std::optional<MaintenanceResult> configure(QSqlQuery& q, const QString& path)
{
    for (const char* pragma : kConnectionSettings)
        if (!q.exec(QString::fromLatin1(pragma))) return notRun(q, path);
    for (const char* pragma : kMaintenanceSettings)
        if (!q.exec(QString::fromLatin1(pragma))) return notRun(q, path);
    q.finish();
    return std::nullopt;
}

// Runs `work` on a connection of its own to the file, closed afterwards.
template <typename F>
MaintenanceResult onOwnConnection(const QString& path, int busyTimeoutMs, F work)
{
    if (!QFileInfo::exists(path)) return {Outcome::Failed, QStringLiteral("file not found: %1").arg(path)};

    const QString name = QStringLiteral("tovalin-maint-%1").arg(seq.fetchAndAddRelaxed(1));
    MaintenanceResult result;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(path);
        c.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        if (c.open()) {
            QSqlQuery q(c);
            const auto refused = configure(q, path);
            result = refused ? *refused : work(q, path);
        } else {
            result = {Outcome::Failed, c.lastError().text(),
                      causeAt(path, c.lastError().nativeErrorCode().toInt(), c.lastError().text())};
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}
} // namespace

// The check runs in the background beside the program's own writes: it
// waits out a passing lock rather than skip the file.
MaintenanceResult checkIntegrity(const QString& path) { return onOwnConnection(path, 5000, check); }

// No waiting: a file in use by someone else is simply left alone.
MaintenanceResult compactIfWorthwhile(const QString& path) { return onOwnConnection(path, 0, compact); }

CompactionMark::CompactionMark(const QString& path) : path_(markPath(path))
{
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
}

CompactionMark::~CompactionMark()
{
    if (fd_ < 0) return;
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

bool compactionHolds(const QString& path)
{
    const int fd = ::open(QFile::encodeName(markPath(path)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace db
