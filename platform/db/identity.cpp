#include "platform/db/identity.h"

#include "platform/db/database.h"

#include <QUuid>

namespace db {

namespace {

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

} // namespace db
