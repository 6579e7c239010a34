// Another database file attached to a connection for the length of a run,
// so that one statement reads both: the product file's price list beside
// the main file's rows. ATTACH and DETACH run outside a transaction, so an
// Attached is made before the run's transaction and outlives it.
#pragma once

#include <QString>

namespace db {

class Database;

class Attached {
public:
    Attached(Database& db, const QString& path, const QString& schema);
    ~Attached();
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    Database& db_;
    QString schema_;
};

} // namespace db
