/*
 * Reads, creates and replaces the id in the one row, Slot 1, of DatabaseIdentity. Callers with an
 * open Database share that row through storedIdentity; identityOfFile instead opens a bare path on
 * a short-lived read-only connection of its own.
 */
#include "platform/db/identity.h"

#include "platform/db/database.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

namespace db {

namespace {

// The UUID's 16 raw bytes as 32 hex digits, without braces or dashes.
QString newId() { return QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex()); }

} // namespace

QString storedIdentity(Database& db)
{
    return db.value(QStringLiteral("SELECT Id FROM DatabaseIdentity WHERE Slot = 1")).toString();
}

QString identity(Database& db)
{
    if (QString id = storedIdentity(db); !id.isEmpty()) return id;
    Transaction tx(db);
    db.run(QStringLiteral("INSERT INTO DatabaseIdentity (Slot, Id) VALUES (1, ?) ON CONFLICT (Slot) DO NOTHING"), {newId()});
    // Read back rather than returning the id just made: on a conflict the insert does nothing and
    // the stored one counts.
    QString id = storedIdentity(db);
    tx.commit();
    return id;
}

void renewIdentity(Database& db)
{
    db.run(QStringLiteral("INSERT INTO DatabaseIdentity (Slot, Id) VALUES (1, ?) "
                          "ON CONFLICT (Slot) DO UPDATE SET Id = excluded.Id"),
           {newId()});
}

std::optional<QString> identityOfFile(const QString& path)
{
    if (!QFileInfo(path).isFile()) return QString();
    static QAtomicInt seq;
    // Qt's connection names are process-wide, and adding one twice replaces the first; the atomic
    // counter keeps simultaneous calls apart.
    const QString name = QStringLiteral("tovalin-identity-%1").arg(seq.fetchAndAddRelaxed(1));
    std::optional<QString> id;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(path);
        c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
        if (c.open()) {
            QSqlQuery q(c);
            // Looking for the table first tells "no identity" from a failed read, which leaves
            // `id` unset.
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'DatabaseIdentity'")) &&
                q.next()) {
                if (q.value(0).toInt() == 0) id = QString();
                else if (q.exec(QStringLiteral("SELECT Id FROM DatabaseIdentity WHERE Slot = 1")))
                    id = q.next() ? q.value(0).toString() : QString();
            } else if (q.lastError().nativeErrorCode().toInt() == SQLITE_NOTADB) {
                // SQLite reads the header only at the first statement, so a foreign file can pass
                // open() and fail here.
                id = QString();
            }
            // Releases the statement before its connection closes; `c` must also leave scope
            // before removeDatabase.
            q = QSqlQuery();
            c.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return id;
}

} // namespace db
