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

// What a definition of a text function calls: SQLite holds it as long as the
// definition stands, so no statement ever reaches freed memory.
struct TextTarget {
    std::function<double(std::string_view)> f;
};

namespace {

void callTextFunction(sqlite3_context* c, int, sqlite3_value** v)
{
    const auto* held = static_cast<const std::shared_ptr<TextTarget>*>(sqlite3_user_data(c));
    const std::function<double(std::string_view)>* f = held && (*held)->f ? &(*held)->f : nullptr;
    if (!f) return sqlite3_result_error(c, "the function is called where nothing defines it", -1);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
    try {
        sqlite3_result_double(c, f->operator()(text ? std::string_view(text, std::size_t(sqlite3_value_bytes(v[0])))
                                                    : std::string_view()));
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

} // namespace

TextFunction::TextFunction(Database& db, const char* name, std::function<double(std::string_view)> f)
    : target_(std::make_shared<TextTarget>(TextTarget{std::move(f)}))
{
    sqlite3* h = sqliteHandle(db.handle());
    if (!h) throw DbError(QStringLiteral("no SQLite connection"));
    // SQLite deletes its share when the definition goes, and at once when it fails.
    if (sqlite3_create_function_v2(h, name, 1, SQLITE_UTF8, new std::shared_ptr<TextTarget>(target_), &callTextFunction,
                                   nullptr, nullptr, [](void* held) { delete static_cast<std::shared_ptr<TextTarget>*>(held); })
        != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
}

// The definition stays, empty, until the name is defined again or the
// connection closes: a statement that calls it then fails.
TextFunction::~TextFunction() { target_->f = nullptr; }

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

void stopAutoCheckpoints(Database& db) { db.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")); }

void checkpointWithoutWaiting(Database& db) { db.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")); }

} // namespace db
