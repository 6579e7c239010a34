/*
 * Wraps one SQLite prepared statement and keeps it usable while its Database closes and reopens
 * the file underneath. Each object enters itself in the Database's list, through which the
 * Database can call release() or orphan() on it. Binding and stepping go through ready(), which
 * prepares again when no statement is there. A run goes bind, step until false, and the column
 * readers apply only to the row the last step() returned. Failures leave through fail(), which
 * resets the statement before throwing.
 */
#include "platform/db/statement.h"

#include "platform/db/database.h"

#include <sqlite3.h>

namespace db {

Statement::Statement(Database& db, const QString& sql) : db_(&db), sql_(sql)
{
    // Prepare first: when it throws, no destructor runs, and an entry already made would leave a
    // dangling pointer in the Database's list.
    prepare();
    db.statements_.push_back(this);
}

Statement::~Statement()
{
    sqlite3_finalize(s_);
    if (db_) std::erase(db_->statements_, this);
}

void Statement::prepare()
{
    // After orphan() there is neither statement nor Database, so the next bind or step arrives
    // here and throws.
    if (!db_) throw DbError(QStringLiteral("the connection of a kept statement is gone [%1]").arg(sql_.left(200)));
    handle_ = sqliteHandle(db_->handle());
    if (!handle_) throw DbError(QStringLiteral("no SQLite connection"));
    // A text of several statements is refused: only its first would run.
    QString error;
    s_ = Database::prepareOne(handle_, sql_, error);
    if (!s_) throw db_->advised(sqlite3_extended_errcode(handle_), QStringLiteral("%1 [%2]").arg(error, sql_.left(200)));
}

void Statement::release()
{
    sqlite3_finalize(s_);
    s_ = nullptr;
    handle_ = nullptr;
    // A run cut off here is over: the next step() counts as the first of a new one.
    running_ = false;
}

void Statement::orphan()
{
    release();
    db_ = nullptr;
}

void Statement::fail()
{
    // Code and message are read before reset(), because sqlite3_reset sets the connection's error
    // state itself.
    const int code = sqlite3_extended_errcode(handle_);
    const QString detail = QString::fromUtf8(sqlite3_errmsg(handle_));
    reset();
    throw db_->advised(code, QStringLiteral("%1 [%2]").arg(detail, sql_.left(200)));
}

void Statement::bind(int i, std::int64_t v)
{
    if (sqlite3_bind_int64(ready(), i, v) != SQLITE_OK) fail();
}

void Statement::bind(int i, double v)
{
    if (sqlite3_bind_double(ready(), i, v) != SQLITE_OK) fail();
}

void Statement::bind(int i, std::string_view utf8)
{
    // A view without data binds Null, as SQLite takes a null pointer.
    if (sqlite3_bind_text(ready(), i, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK) fail();
}

void Statement::bind(int i, const QString& v)
{
    // Only a null QString becomes Null; an empty one goes on as a text of length 0.
    if (v.isNull()) return bindNull(i);
    const QByteArray utf8 = v.toUtf8();
    bind(i, std::string_view(utf8.constData(), size_t(utf8.size())));
}

void Statement::bindNull(int i)
{
    if (sqlite3_bind_null(ready(), i) != SQLITE_OK) fail();
}

bool Statement::step()
{
    sqlite3_stmt* s = ready();
    // The check is made once a run, not once a row: a run of three rows steps four times and
    // checks once. If it throws, running_ is still false.
    if (!running_) {
        db_->checkInjectedFailure(sql_);
        running_ = true;
    }
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) fail();
    reset();
    return false;
}

void Statement::run()
{
    while (step()) {
    }
}

// sqlite3_reset keeps the bound values, so a slot not bound again runs with its last one.
void Statement::reset()
{
    if (s_) sqlite3_reset(s_);
    running_ = false;
}

Statement::Kind Statement::kind(int column) const
{
    switch (sqlite3_column_type(s_, column)) {
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_NULL:
        return Kind::Null;
    default:
        return Kind::Text;
    }
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(s_, column); }

double Statement::real(int column) const { return sqlite3_column_double(s_, column); }

std::string_view Statement::text(int column) const
{
    // The text is fetched before its length, since fetching may convert the column to UTF-8 and
    // the byte count must be that of the converted text.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
    return t ? std::string_view(t, size_t(sqlite3_column_bytes(s_, column))) : std::string_view();
}

QString Statement::string(int column) const
{
    const std::string_view t = text(column);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

QVariantList Statement::row(int count) const
{
    QVariantList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The kind is asked before the value is read: SQLite leaves a column's type undefined once
        // a read has converted it.
        switch (kind(i)) {
        case Kind::Integer: values << qlonglong(integer(i)); break;
        case Kind::Real: values << real(i); break;
        case Kind::Null: values << QVariant(QMetaType::fromType<QString>()); break;
        case Kind::Text: values << string(i); break;
        }
    }
    return values;
}

} // namespace db
