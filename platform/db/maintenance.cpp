#include "platform/db/maintenance.h"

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

// Runs a check pragma; "ok" alone means sound. Fills `problems` otherwise.
// Returns an outcome when the check could not run at all.
std::optional<MaintenanceResult> runCheck(QSqlQuery& q, const char* pragma, QStringList& problems)
{
    if (!q.exec(QString::fromLatin1(pragma))) {
        // Locked by a writer is busy, not damaged; anything else is a failure.
        const QString code = q.lastError().nativeErrorCode();
        const bool busy = code == QLatin1String("5") || code == QLatin1String("6");
        return MaintenanceResult{busy ? Outcome::Skipped : Outcome::Failed, q.lastError().text()};
    }
    while (q.next())
        if (q.value(0).toString() != QLatin1String("ok")) problems << q.value(0).toString();
    q.finish();
    return std::nullopt;
}

qint64 pragmaValue(QSqlQuery& q, const char* pragma)
{
    const qint64 v = q.exec(QString::fromLatin1(pragma)) && q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return v;
}

MaintenanceResult checkThenCompact(QSqlDatabase& c)
{
    QSqlQuery q(c);
    auto run = [&q](const char* sql) {
        const bool ok = q.exec(QString::fromLatin1(sql));
        q.finish();
        return ok;
    };

    // The quick check reads every page but skips matching each index with
    // its table, the slow part of a large file; the full check runs only to
    // name what the quick one found wrong.
    QStringList problems;
    if (auto r = runCheck(q, "PRAGMA quick_check", problems)) return *r;
    if (!problems.isEmpty()) {
        problems.clear();
        if (auto r = runCheck(q, "PRAGMA integrity_check", problems)) return *r;
        if (problems.isEmpty()) problems << QStringLiteral("quick check failed");
        return {Outcome::Failed, QStringLiteral("integrity check: ") + problems.join(QStringLiteral("; "))};
    }

    // Rewriting the whole file pays only when it gives back a useful share.
    const qint64 pages = pragmaValue(q, "PRAGMA page_count");
    const qint64 free = pragmaValue(q, "PRAGMA freelist_count");
    if (free * 5 <= pages) return {Outcome::Checked, {}};

    // In WAL mode even an idle reader keeps the exclusive lock from us; a
    // file someone else holds is not compacted, since that could lose writes.
    if (!run("PRAGMA locking_mode=EXCLUSIVE") || !run("BEGIN EXCLUSIVE"))
        return {Outcome::Skipped, QStringLiteral("in use by another connection")};
    if (!run("COMMIT") || !run("VACUUM")) return {Outcome::Failed, q.lastError().text()};
    return {Outcome::Compacted, {}};
}
} // namespace

MaintenanceResult repairAndCompact(const QString& path)
{
    using Outcome = MaintenanceResult::Outcome;
    if (!QFileInfo::exists(path)) return {Outcome::Failed, QStringLiteral("file not found: %1").arg(path)};

    const QString name = QStringLiteral("tovalin-maint-%1").arg(seq.fetchAndAddRelaxed(1));
    MaintenanceResult result;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(path);
        // No waiting: a file in use by someone else is simply left alone.
        c.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        result = c.open() ? checkThenCompact(c) : MaintenanceResult{Outcome::Failed, c.lastError().text()};
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace db
