// Emptying an account set's data: every table of its main and product
// databases but `config` (the barcode structure stays), and the
// administrator "admin" made again with every right and the password the
// clearing administrator typed, so that users can still be maintained. The
// product database gets a new identity with its emptying.
#pragma once

#include <QString>

namespace db {
class Database;
class SetUsage;
}

namespace accounts {

// Throws db::DbError. The main database is emptied in one transaction and
// the product database in a second one after it: a failure in the first
// leaves everything as it was; a failure in the second leaves only the
// product data, and running the clearing again finishes it.
void clearAccountSetData(db::Database& main, db::Database& product, const QString& adminPasswordHash);

// The same for the set this program holds through `own`, which it has to
// itself while clearing: "" when cleared, else the message saying which
// other program has the set open (nothing is cleared then).
QString clearHeldAccountSet(db::SetUsage& own, db::Database& main, db::Database& product,
                            const QString& adminPasswordHash);

} // namespace accounts
