#include "platform/db/maintenance.h"

#include "platform/db/database.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

namespace db {

namespace {
QAtomicInt seq;

using Outcome = MaintenanceResult::Outcome;

// Why a statement could not run: locked by a writer is busy, not damaged;
// anything else is a failure. The driver reports extended codes
// (SQLITE_BUSY_RECOVERY is 261): the primary code is the low byte.
MaintenanceResult notRun(const QSqlQuery& q)
{
    const int code = q.lastError().nativeErrorCode().toInt() & 0xff;
    const bool busy = code == 5 || code == 6;
    return {busy ? Outcome::Skipped : Outcome::Failed, q.lastError().text()};
}

// Runs a check pragma; "ok" alone means sound. Fills `problems` otherwise.
// Returns an outcome when the check could not run at all.
std::optional<MaintenanceResult> runCheck(QSqlQuery& q, const char* pragma, QStringList& problems)
{
    if (!q.exec(QString::fromLatin1(pragma))) return notRun(q);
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
MaintenanceResult check(QSqlQuery& q)
{
    QStringList problems;
    if (auto r = runCheck(q, "PRAGMA quick_check", problems)) return *r;
    if (problems.isEmpty()) return {Outcome::Checked, {}};
    problems.clear();
    if (auto r = runCheck(q, "PRAGMA integrity_check", problems)) return *r;
    if (problems.isEmpty()) problems << QStringLiteral("quick check failed");
    return {Outcome::Failed, QStringLiteral("integrity check: ") + problems.join(QStringLiteral("; "))};
}

MaintenanceResult compact(QSqlQuery& q)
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
    if (!pages || !free) return {Outcome::Failed, q.lastError().text()};
    if (*free * 5 <= *pages) return {Outcome::Kept, {}};

    if (const MaintenanceResult r = check(q); r.outcome != Outcome::Checked) return r;
    // In WAL mode even an idle reader keeps the exclusive lock from us; a
    // file someone else holds is not compacted, since that could lose writes.
    if (!run("PRAGMA locking_mode=EXCLUSIVE") || !run("BEGIN EXCLUSIVE"))
        return {Outcome::Skipped, QStringLiteral("in use by another connection")};
    if (!run("COMMIT") || !run("VACUUM")) return {Outcome::Failed, q.lastError().text()};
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

std::optional<MaintenanceResult> configure(QSqlQuery& q)
{
    for (const char* pragma : kConnectionSettings)
        if (!q.exec(QString::fromLatin1(pragma))) return notRun(q);
    for (const char* pragma : kMaintenanceSettings)
        if (!q.exec(QString::fromLatin1(pragma))) return notRun(q);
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
            const auto refused = configure(q);
            result = refused ? *refused : work(q);
        } else {
            result = {Outcome::Failed, c.lastError().text()};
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

} // namespace db
