#include "platform/db/maintenance.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {
QAtomicInt seq;

using Outcome = MaintenanceResult::Outcome;

MaintenanceResult checkThenCompact(QSqlDatabase& c)
{
    QSqlQuery q(c);
    auto run = [&q](const char* sql) {
        const bool ok = q.exec(QString::fromLatin1(sql));
        q.finish();
        return ok;
    };

    if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
        // Locked by a writer is busy, not damaged; anything else is a failure.
        const QString code = q.lastError().nativeErrorCode();
        const bool busy = code == QLatin1String("5") || code == QLatin1String("6");
        return {busy ? Outcome::Skipped : Outcome::Failed, q.lastError().text()};
    }
    QStringList problems;
    while (q.next())
        if (q.value(0).toString() != QLatin1String("ok")) problems << q.value(0).toString();
    q.finish();
    if (!problems.isEmpty()) return {Outcome::Failed, QStringLiteral("integrity check: ") + problems.join(QStringLiteral("; "))};

    // In WAL mode even an idle reader keeps the exclusive lock from us; a
    // file someone else holds is not compacted, since that could lose writes.
    if (!run("PRAGMA locking_mode=EXCLUSIVE") || !run("BEGIN EXCLUSIVE"))
        return {Outcome::Skipped, QStringLiteral("in use by another connection")};
    if (!run("COMMIT") || !run("VACUUM")) return {Outcome::Failed, q.lastError().text()};
    return {Outcome::Compacted, {}};
}
}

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
