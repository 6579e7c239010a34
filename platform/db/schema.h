// The empty templates of the three databases, kept as schema scripts.
// Applying one is idempotent: an older file gains the tables it lacks.
#pragma once

#include <QString>

namespace db {

class Database;

enum class Template {
    Base,    // the account-set list (data/base.db)
    Main,    // an account set's main database (data/<set>/<set>.db)
    Product, // an account set's product database (data/<set>/product.db)
};

QString schemaScript(Template t);
// Also gives a product database its identity (platform/db/identity.h)
// when it has none.
void applySchema(Database& db, Template t);

} // namespace db
