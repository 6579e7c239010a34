// A product database's identity: a random id made with the database and
// kept in it. What belongs to one database (the POS server's journals of
// received records) finds it by this id wherever the file now lies, and
// never goes into a cleared database or a new one made under its name,
// which each have a new id. A copy of the file keeps it: it is the same
// database.
#pragma once

#include <QString>
#include <optional>

namespace db {

class Database;

// The identity, made first when the database has none yet (in its own
// transaction, or the caller's). Two programs making one at once get the
// same: the first one stored wins.
QString identity(Database& db);
// The identity as stored; "" when there is none.
QString storedIdentity(Database& db);
// Gives the database a new identity, inside the caller's transaction: for
// an operation that makes it another database (emptying it).
void renewIdentity(Database& db);
// The identity of the database file at `path`, read without writing to it
// or making it: "" when no database is there (no file, not a database, or
// none with an identity), nothing when it cannot be read now (another
// program holds it locked).
std::optional<QString> identityOfFile(const QString& path);

} // namespace db
