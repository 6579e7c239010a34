#include "platform/db/schema.h"

#include "platform/db/database.h"

#include <QFile>

namespace db {

QString schemaScript(Template t)
{
    const char* name = t == Template::Base ? ":/bak_null/base.sql"
                     : t == Template::Main ? ":/bak_null/maindata.sql"
                                           : ":/bak_null/product.sql";
    QFile f(QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("schema template missing: %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

void applySchema(Database& db, Template t)
{
    Transaction tx(db);
    db.execScript(schemaScript(t));
    tx.commit();
}

} // namespace db
