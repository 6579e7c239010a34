#include "platform/db/tuning.h"

#include "platform/db/database.h"

#include <sqlite3.h>

namespace db {

namespace {

void callNumberFunction(sqlite3_context* c, int, sqlite3_value** v)
{
    auto f = reinterpret_cast<double (*)(double)>(sqlite3_user_data(c));
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) sqlite3_result_null(c);
    else sqlite3_result_double(c, f(sqlite3_value_double(v[0])));
}

} // namespace

void addNumberFunction(Database& db, const char* name, double (*f)(double))
{
    sqlite3* h = sqliteHandle(db.handle());
    if (!h) throw DbError(QStringLiteral("no SQLite connection"));
    if (sqlite3_create_function_v2(h, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, reinterpret_cast<void*>(f),
                                   &callNumberFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
}

// A negative cache_size counts kibibytes rather than pages.
CacheLimit::CacheLimit(Database& db, int kibibytes) : db_(db), before_(db.value(QStringLiteral("PRAGMA cache_size")))
{
    db_.run(QStringLiteral("PRAGMA cache_size = %1").arg(-kibibytes));
}

CacheLimit::~CacheLimit()
{
    try {
        db_.run(QStringLiteral("PRAGMA cache_size = %1").arg(before_.toLongLong()));
    } catch (const DbError&) {
    }
}

} // namespace db
