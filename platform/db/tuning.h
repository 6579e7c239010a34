// What a connection is told in SQLite's own terms: SQL functions of ours
// and the size of its page cache. Callers say what they want; the C
// interface and the pragmas stay here.
#pragma once

#include <QVariant>

namespace db {

class Database;

// f(x) as the SQL function `name` of one argument on this connection: a
// number in, a number out, Null for Null. f must depend on x alone.
void addNumberFunction(Database& db, const char* name, double (*f)(double));

// Holds the connection's page cache at `kibibytes` while it lives, then
// gives back the size it had (a failure to give it back only slows reads).
class CacheLimit {
public:
    CacheLimit(Database& db, int kibibytes);
    ~CacheLimit();
    CacheLimit(const CacheLimit&) = delete;
    CacheLimit& operator=(const CacheLimit&) = delete;

private:
    Database& db_;
    QVariant before_;
};

} // namespace db
