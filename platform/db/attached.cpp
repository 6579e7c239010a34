#include "platform/db/attached.h"

#include "platform/db/database.h"

namespace db {

Attached::Attached(Database& db, const QString& path, const QString& schema) : db_(db), schema_(schema)
{
    db_.run(QStringLiteral("ATTACH DATABASE ? AS ") + schema_, {path});
}

Attached::~Attached()
{
    try {
        db_.run(QStringLiteral("DETACH DATABASE ") + schema_);
    } catch (...) {
        // The connection is broken; the next open starts without it.
    }
}

} // namespace db
