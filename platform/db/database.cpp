#include "platform/db/database.h"

#include "platform/db/statement.h"

#include "platform/db/log_lines.h"
#include "platform/db/maintenance.h"
#include "platform/db/scratch.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>
#include <charconv>
#include <cmath>
#include <limits>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace db {

DbError::DbError(const QString& message, Cause cause, Holder holder)
    : std::runtime_error(message.toStdString()), cause_(cause), holder_(holder)
{
}

Cause causeOf(int sqliteCode, const QString& message)
{
    // Extended codes (SQLITE_BUSY_SNAPSHOT is 517) carry the primary code in their low byte.
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Cause::Busy;
    case SQLITE_FULL: return Cause::DiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Cause::Damaged;
    case SQLITE_CONSTRAINT: return Cause::Refused;
    default: break;
    }
    for (const char* missing : {"no such table", "no such column", "has no column named"})
        if (message.contains(QLatin1String(missing))) return Cause::Incomplete;
    return Cause::Other;
}

QString causeText(const DbError& e)
{
    switch (e.cause()) {
    case Cause::Busy: return e.holder() == Holder::Compaction ? kCompactingLine : kBusyLine;
    case Cause::DiskFull: return kDiskFull;
    case Cause::Damaged: return kDamagedLine;
    case Cause::Incomplete: return kIncompleteLine;
    case Cause::Refused: return kRefusedLine;
    case Cause::Told: return e.message();
    case Cause::Entry: return {};
    case Cause::Other: break;
    }
    return kOtherLine;
}

QString failureText(const QString& windowText, const DbError& e)
{
    if (e.cause() == Cause::Told || windowText.isEmpty()) return causeText(e);
    if (e.cause() == Cause::Entry) return windowText;
    return windowText + u'\n' + causeText(e);
}

namespace {
QAtomicInt connectionSeq;

// A file system with less room than SQLite asks for at a time when it
// grows the log's index (32 KB) or a file by a few pages, or with room for
// no further file: the log or its index that cannot be made is then the
// disk's fault, though bytes are left. (SQLite tries the index again for
// reading when it cannot make it, so the errno it keeps is not the one of
// the failed making.) A file system that counts no files says nothing.
bool nearlyFull(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < 1024 * 1024) return true;
    struct statvfs files {};
    return ::statvfs(QFile::encodeName(folder).constData(), &files) == 0 && files.f_files > 0 && files.f_favail == 0;
}

// SQLite makes a missing file (and later its -wal and -shm files, which
// take the file's mode) with the umask's mode, usually readable by every
// user of the machine: the books are the owner's alone.
void createOwnerOnly(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u':')) return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

// trimmed(x) in SQL: the text without the blanks QString::trimmed takes
// (the ideographic space among them), Null kept, a number as its text as
// SQLite's trim gives it. trim(x, <every blank>) did the same, but parsed
// its two dozen characters again at every row.
void trimmedSql(sqlite3_context* c, int, sqlite3_value** v)
{
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
    const int size = sqlite3_value_bytes(v[0]);
    // A text that starts and ends with a character of ASCII other than a
    // blank (the most) is its own trimmed text.
    const auto plain = [](unsigned char b) { return b < 0x80 && b != ' ' && (b < '\t' || b > '\r'); };
    if (size == 0 || (plain(text[0]) && plain(text[size - 1])))
        return sqlite3_result_text(c, text, size, SQLITE_TRANSIENT);
    const QByteArray trimmed = QString::fromUtf8(text, size).trimmed().toUtf8();
    sqlite3_result_text(c, trimmed.constData(), int(trimmed.size()), SQLITE_TRANSIENT);
}

// round_half_away(x, factor, nudge) for a number x: the SQL form's own
// steps, `sign * CAST(abs(x) * factor * nudge + 0.5 AS INTEGER) / factor`,
// in the same double operations, in one call instead of a dozen opcodes and
// abs()'s call per row. Callers pass only numbers; anything else is Null.
// roundedHalfAway is its figure for the number v[0]: false, the statement's
// error set, where abs() would refuse it.
bool roundedHalfAway(sqlite3_context* c, sqlite3_value** v, double& out)
{
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER &&
        sqlite3_value_int64(v[0]) == std::numeric_limits<sqlite3_int64>::min()) {
        sqlite3_result_error(c, "integer overflow", -1);
        return false;
    }
    const double x = sqlite3_value_double(v[0]), factor = sqlite3_value_double(v[1]);
    const double scaled = std::fabs(x) * factor * sqlite3_value_double(v[2]) + 0.5;
    // CAST(... AS INTEGER) of a double: clamped to the integer range, else cut toward zero.
    constexpr auto lowest = std::numeric_limits<sqlite3_int64>::min(), highest = std::numeric_limits<sqlite3_int64>::max();
    const sqlite3_int64 whole = scaled <= double(lowest) ? lowest : scaled >= double(highest) ? highest : sqlite3_int64(scaled);
    out = double(x < 0 ? -whole : whole) / factor;
    return true;
}

void roundHalfAwaySql(sqlite3_context* c, int, sqlite3_value** v)
{
    const int type = sqlite3_value_type(v[0]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return sqlite3_result_null(c);
    if (double r; roundedHalfAway(c, v, r)) sqlite3_result_double(c, r);
}

// numbers_total(x [, factor, nudge]): total(x), each x rounded first as
// round_half_away(x, factor, nudge) when those are given, while every x is a
// number or Null; Null once an x is a text or a blob, which the caller then
// reads its own way. One call a row: the CASE that told a stored number
// from a text figure, and the rounding's call, took longer than the sum.
struct NumbersTotal {
    double sum;
    bool notNumbers;
};

void numbersTotalStep(sqlite3_context* c, int argc, sqlite3_value** v)
{
    auto* t = static_cast<NumbersTotal*>(sqlite3_aggregate_context(c, sizeof(NumbersTotal)));
    if (!t) return sqlite3_result_error_nomem(c);
    const int type = sqlite3_value_type(v[0]);
    if (type == SQLITE_NULL || t->notNumbers) return;
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        t->notNumbers = true;
        return;
    }
    // total() adds each number as a double, in the order of the rows.
    double x = sqlite3_value_double(v[0]);
    if (argc == 3 && !roundedHalfAway(c, v, x)) return;
    t->sum += x;
}

void numbersTotalFinal(sqlite3_context* c)
{
    const auto* t = static_cast<NumbersTotal*>(sqlite3_aggregate_context(c, 0));
    if (t && t->notNumbers) return sqlite3_result_null(c);
    sqlite3_result_double(c, t ? t->sum : 0.0);
}

// real_of(x): CAST(x AS REAL), the leading number of a text read to the
// nearest double as the program's own reading of a typed figure reads it.
// SQLite's own reading of a text of 17 significant digits may land a unit
// in the last place off, and a figure read by SQL then differs from the
// same figure read by the program: a quantity taken back to 0 leaves
// 1.8e-15, which an average cost is then divided by.
void realOfSql(sqlite3_context* c, int, sqlite3_value** v)
{
    switch (sqlite3_value_type(v[0])) {
    case SQLITE_NULL: return sqlite3_result_null(c);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_result_double(c, sqlite3_value_double(v[0]));
    default: break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
    if (!text) return sqlite3_result_double(c, 0.0);
    const char* const end = text + sqlite3_value_bytes(v[0]);
    // The extent the cast reads: blanks, a sign, digits with one point,
    // an exponent when digits follow it.
    const auto digit = [&](const char* p) { return p < end && *p >= '0' && *p <= '9'; };
    const char* p = text;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    const char* const number = p;
    bool digits = false;
    for (; digit(p); ++p) digits = true;
    if (p < end && *p == '.')
        for (++p; digit(p); ++p) digits = true;
    if (!digits) return sqlite3_result_double(c, 0.0);
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e < end && (*e == '-' || *e == '+')) ++e;
        if (digit(e)) {
            while (digit(e)) ++e;
            p = e;
        }
    }
    double value = 0;
    // Beyond the range of a double: the cast's own infinity or 0.
    if (std::from_chars(number, p, value).ec != std::errc()) return sqlite3_result_double(c, sqlite3_value_double(v[0]));
    sqlite3_result_double(c, negative ? -value : value);
}

void addFunctions(const QSqlDatabase& c)
{
    sqlite3* h = sqliteHandle(c);
    if (!h) throw DbError(QStringLiteral("no SQLite connection"));
    sqlite3_create_function_v2(h, "trimmed", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               &trimmedSql, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "round_half_away", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               &roundHalfAwaySql, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "real_of", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               &realOfSql, nullptr, nullptr, nullptr);
    for (int args : {1, 3})
        sqlite3_create_function_v2(h, "numbers_total", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, nullptr, &numbersTotalStep, &numbersTotalFinal, nullptr);
}


// The SQLite statement under a query the driver prepared.
sqlite3_stmt* statementHandle(const QSqlQuery& q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    return h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0 ? *static_cast<sqlite3_stmt* const*>(h.constData())
                                                                       : nullptr;
}

// Whether a statement's rows may change width with the schema: a `*` that
// does not stand alone in parentheses (as in count(*)) may be a column list.
bool widthFollowsSchema(const QString& sql)
{
    for (qsizetype i = sql.indexOf(u'*'); i >= 0; i = sql.indexOf(u'*', i + 1))
        if (i == 0 || sql[i - 1] != u'(' || i + 1 == sql.size() || sql[i + 1] != u')') return true;
    return false;
}

// Splits a schema script at ';' outside quotes and comments.
QStringList splitStatements(const QString& script)
{
    QStringList out;
    QString cur;
    bool inSingle = false, inDouble = false, inLineComment = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (inLineComment) {
            if (c == u'\n') inLineComment = false;
            continue;
        }
        if (!inSingle && !inDouble && c == u'-' && i + 1 < script.size() && script[i + 1] == u'-') {
            inLineComment = true;
            continue;
        }
        if (c == u'\'' && !inDouble) inSingle = !inSingle;
        if (c == u'"' && !inSingle) inDouble = !inDouble;
        if (c == u';' && !inSingle && !inDouble) {
            if (!cur.trimmed().isEmpty()) out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}
} // namespace

DbError Database::describe(const QSqlError& e, const QString& sql)
{
    return advised(e.nativeErrorCode().toInt(), QStringLiteral("%1 [%2]").arg(e.text(), sql.left(200)));
}

DbError Database::sqliteError(const char* what, const QString& sql)
{
    return advised(sqlite3_extended_errcode(sqlite_), QStringLiteral("%1 %2 [%3]").arg(QString::fromUtf8(sqlite3_errmsg(sqlite_)),
                                                                                       QString::fromLatin1(what), sql.left(200)));
}

bool outOfRoom(const QString& path, int sqliteCode, sqlite3* h)
{
    const int primary = sqliteCode & 0xff;
    if (primary == SQLITE_FULL) return true;
    // The -shm file that cannot be made or grown fails its open or its write.
    if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN) return false;
    return (h && noRoom(sqlite3_system_errno(h))) || nearlyFull(path);
}

Cause causeAt(const QString& path, int sqliteCode, const QString& message, sqlite3* h)
{
    return outOfRoom(path, sqliteCode, h) ? Cause::DiskFull : causeOf(sqliteCode, message);
}

DbError Database::advised(int sqliteCode, const QString& detail)
{
    // Asked once: emptying the log after a full disk runs a statement,
    // which takes the errno of the failure along.
    const Cause cause = causeAt(path_, sqliteCode, detail, sqlite_);
    noteFailure(cause == Cause::DiskFull);
    return DbError(detail, cause, cause == Cause::Busy && compactionHolds(path_) ? Holder::Compaction : Holder::Unknown);
}

void Database::noteFailure(bool noRoom)
{
    if (!noRoom) return;
    diskFull_ = true;
    if (depth_ == 0) truncateLog();
}

// The log a failed commit leaves behind holds the rolled-back pages, and on
// a full disk it can be neither written over nor its index grown: new
// connections to the file were seen to fail ("disk I/O error"), the
// program's own next start among them, until room was made. Emptied here
// while this connection still can.
void Database::truncateLog()
{
    diskFull_ = false;
    if (sqlite_) sqlite3_exec(sqlite_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
}

sqlite3* sqliteHandle(const QSqlDatabase& connection) { return sqliteHandle(connection.driver()); }

sqlite3* sqliteHandle(const QSqlDriver* driver)
{
    const QVariant h = driver ? driver->handle() : QVariant();
    return h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
}

Database::Database(const QString& path, int busyTimeoutMs)
    : path_(path), connectionName_(QStringLiteral("tovalin-db-%1").arg(connectionSeq.fetchAndAddRelaxed(1))),
      busyTimeoutMs_(busyTimeoutMs)
{
    createOwnerOnly(path);
    open();
}

Database::~Database()
{
    forgetPrivateCopies(this);
    drop();
    for (Statement* s : statements_) s->orphan();
}

void Database::keepPrivateCopies(const QStringList& tables)
{
    privateCopies_ = tables;
    handle();
    makePrivateCopies(*this, tables);
}

void Database::open()
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    c.setDatabaseName(path_);
    c.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
    if (!c.open()) {
        const DbError err = advised(c.lastError().nativeErrorCode().toInt(),
                                    QStringLiteral("cannot open %1: %2").arg(path_, c.lastError().text()));
        c = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
        throw err;
    }
    open_ = true;
    sqlite_ = sqliteHandle(c); // a failing pragma's errno is read on it
    // WAL survives in the file; setting it again is cheap and idempotent. A
    // query run over a million lines fills its work table in one transaction:
    // with SQLite's 2 MB page cache it spills to the log part way, so the time
    // grows faster than the rows. At a million lines such a run and the lines
    // it reads pass 128 MB: pages were spilled and read back, half again the
    // reads of twice the half-million run. 256 MB holds them; the cache only
    // grows as pages are read. The b-trees a statement builds for itself
    // (DISTINCT, a sort's runs) live in memory: in a temporary file they get
    // a page cache of their own of 2 MB, and a DISTINCT over a few hundred
    // thousand rows went to that file and back at every row.
    QSqlQuery q(c);
    for (const char* pragma : kConnectionSettings)
        if (!q.exec(QString::fromLatin1(pragma))) throw describe(q.lastError(), QString::fromLatin1(pragma));
    addFunctions(c);
    // A file opened again (after compaction) gets its empty copies back.
    if (!privateCopies_.isEmpty()) makePrivateCopies(*this, privateCopies_);
}

void Database::close()
{
    if (depth_ > 0) throw DbError(QStringLiteral("cannot close %1 inside a transaction").arg(path_));
    drop();
}

void Database::drop()
{
    if (!open_) return;
    cache_.clear(); // prepared statements go before their connection
    finalizeDirect();
    for (Statement* s : statements_) s->release();
    sqlite_ = nullptr;
    {
        QSqlDatabase c = QSqlDatabase::database(connectionName_, false);
        if (c.isOpen()) {
            if (depth_ > 0) QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
            c.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName_);
    open_ = false;
    depth_ = 0;
}

QSqlDatabase Database::handle()
{
    if (!open_) open();
    return QSqlDatabase::database(connectionName_, false);
}

void Database::checkInjectedFailure(const QString& sql)
{
    if (failCountdown_ < 0) return;
    if (failCountdown_-- == 0) {
        failCountdown_ = -1;
        throw DbError(QStringLiteral("injected failure [%1]").arg(sql.left(200)), failCause_);
    }
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& args)
{
    checkInjectedFailure(sql);
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw describe(q.lastError(), sql);
    for (const QVariant& a : args) q.addBindValue(a);
    if (!q.exec()) throw describe(q.lastError(), sql);
    return q;
}

int Database::schemaVersion()
{
    if (!schemaVersion_ &&
        sqlite3_prepare_v3(sqlite_, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &schemaVersion_, nullptr) !=
            SQLITE_OK)
        throw sqliteError("", QStringLiteral("PRAGMA schema_version"));
    const int v = sqlite3_step(schemaVersion_) == SQLITE_ROW ? sqlite3_column_int(schemaVersion_, 0) : -1;
    sqlite3_reset(schemaVersion_);
    return v;
}

QSqlQuery& Database::execCached(const QString& sql, const QVariantList& args)
{
    checkInjectedFailure(sql);
    auto it = cache_.find(sql);
    // The driver sizes a query's first row before its step, and a statement
    // SQLite prepares again at that step (the schema changed) may give rows
    // of another width: the driver then writes past that row and loses the
    // new column's value. Such a query is prepared anew before it runs; only
    // one whose width may change pays the look at the schema.
    if (it != cache_.end() && it->second.schema >= 0 && it->second.schema != schemaVersion()) {
        cache_.erase(it);
        it = cache_.end();
    }
    if (it == cache_.end()) {
        // Statements built from changing text must not grow the cache forever.
        if (cache_.size() >= 256) cache_.clear();
        Cached c{QSqlQuery(handle())};
        c.query.setForwardOnly(true);
        if (!c.query.prepare(sql)) throw describe(c.query.lastError(), sql);
        sqlite3_stmt* s = statementHandle(c.query);
        c.values = s ? sqlite3_bind_parameter_count(s) : int(args.size());
        if (s && sqlite3_column_count(s) > 0 && widthFollowsSchema(sql)) c.schema = schemaVersion();
        it = cache_.emplace(sql, std::move(c)).first;
    }
    const int values = it->second.values;
    if (args.size() != values)
        throw DbError(QStringLiteral("%1 values expected, %2 given [%3]").arg(values).arg(args.size()).arg(sql.left(200)));
    QSqlQuery& q = it->second.query;
    for (int i = 0; i < args.size(); ++i) q.bindValue(i, args[i]);
    if (!q.exec()) {
        const DbError error = describe(q.lastError(), sql);
        q.finish();
        throw error;
    }
    return q;
}

void Database::finalizeDirect()
{
    for (sqlite3_stmt* s : std::as_const(direct_)) sqlite3_finalize(s);
    direct_.clear();
    sqlite3_finalize(schemaVersion_);
    schemaVersion_ = nullptr;
}

namespace {

// Binds a value as Qt's SQLite driver binds it (a null text, like no value,
// as Null); false for the kinds left to the driver.
bool bindPlain(sqlite3_stmt* s, int i, const QVariant& v, int& rc)
{
    if (v.isNull()) {
        rc = sqlite3_bind_null(s, i);
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString& t = *static_cast<const QString*>(v.constData());
        rc = t.isNull() ? sqlite3_bind_null(s, i)
                        : sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_STATIC);
        return true;
    }
    case QMetaType::Double: rc = sqlite3_bind_double(s, i, v.toDouble()); return true;
    case QMetaType::Int:
    case QMetaType::Bool: rc = sqlite3_bind_int(s, i, v.toInt()); return true;
    case QMetaType::UInt:
    case QMetaType::LongLong: rc = sqlite3_bind_int64(s, i, v.toLongLong()); return true;
    default: return false;
    }
}

} // namespace

// The driver binds a value by a name it makes for each position, which
// costs a statement of many values (a write of many rows, a read of many
// keys) more than SQLite's own work, and it makes its values' record again
// at every run: run(), value() and rows() bind on SQLite's interface, as the
// driver would, and read the columns into the values the driver gives
// (whole numbers qlonglong, reals double, texts QString, blobs QByteArray,
// Null a null QString). Statements they cannot take whole (several in one
// text, values of other kinds, a text SQLite refuses) go the driver's way,
// with its messages; so does a count of values that does not fit, which
// execCached() refuses.
sqlite3_stmt* Database::direct(const QString& sql, const QVariantList& args)
{
    if (!open_ || !sqlite_) return nullptr;
    auto it = direct_.find(sql);
    if (it == direct_.end()) {
        // Statements built from changing text must not grow the cache forever.
        if (direct_.size() >= 256) finalizeDirect();
        QString error;
        sqlite3_stmt* s = prepareOne(sqlite_, sql, error);
        if (!s) return nullptr;
        it = direct_.insert(sql, s);
    }
    sqlite3_stmt* s = *it;
    if (sqlite3_bind_parameter_count(s) != args.size()) return nullptr;
    int bound = SQLITE_OK;
    for (int i = 0; i < args.size() && bound == SQLITE_OK; ++i)
        if (!bindPlain(s, i + 1, args[i], bound)) return nullptr;
    checkInjectedFailure(sql);
    if (bound != SQLITE_OK) throw directError(s, sql, "Unable to bind parameters");
    return s;
}

sqlite3_stmt* Database::prepareOne(sqlite3* h, const QString& sql, QString& error)
{
    sqlite3_stmt* s = nullptr;
    const void* tail = nullptr;
    if (sqlite3_prepare16_v3(h, sql.utf16(), int(sql.size() * sizeof(QChar)), SQLITE_PREPARE_PERSISTENT, &s, &tail) !=
        SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(h));
    } else if (!s) {
        error = QStringLiteral("no statement in the text");
    } else if (!QStringView(static_cast<const QChar*>(tail), sql.constData() + sql.size()).trimmed().isEmpty()) {
        error = QStringLiteral("more than one statement in one text");
    } else {
        return s;
    }
    sqlite3_finalize(s);
    return nullptr;
}

DbError Database::directError(sqlite3_stmt* s, const QString& sql, const char* what)
{
    // A failed step's message is the one its reset gives.
    sqlite3_reset(s);
    return sqliteError(what, sql);
}

bool Database::stepDirect(sqlite3_stmt* s, const QString& sql)
{
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) throw directError(s, sql, "Unable to fetch row");
    sqlite3_reset(s);
    return false;
}

namespace {

QVariant column(sqlite3_stmt* s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(s, i));
    case SQLITE_FLOAT: return sqlite3_column_double(s, i);
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i));
    default:
        return QString(static_cast<const QChar*>(sqlite3_column_text16(s, i)),
                       sqlite3_column_bytes16(s, i) / qsizetype(sizeof(QChar)));
    }
}

} // namespace

Database::Written Database::run(const QString& sql, const QVariantList& args)
{
    if (sqlite3_stmt* s = direct(sql, args)) {
        stepDirect(s, sql);
        sqlite3_reset(s);
        const qint64 id = sqlite3_last_insert_rowid(sqlite_);
        return {id ? QVariant(id) : QVariant(), sqlite3_changes(sqlite_)};
    }
    QSqlQuery& q = execCached(sql, args);
    Written w{q.lastInsertId(), q.numRowsAffected()};
    q.finish();
    return w;
}

QVariant Database::value(const QString& sql, const QVariantList& args)
{
    if (sqlite3_stmt* s = direct(sql, args)) {
        const QVariant v = stepDirect(s, sql) ? column(s, 0) : QVariant();
        sqlite3_reset(s); // a statement left open would hold its read snapshot
        return v;
    }
    QSqlQuery& q = execCached(sql, args);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish(); // a statement left open would hold its read snapshot
    return v;
}

std::optional<QSqlRecord> Database::first(const QString& sql, const QVariantList& args)
{
    QSqlQuery& q = execCached(sql, args);
    std::optional<QSqlRecord> r;
    if (q.next()) r = q.record();
    q.finish();
    return r;
}

std::vector<QVariantList> Database::rows(const QString& sql, const QVariantList& args)
{
    if (sqlite3_stmt* s = direct(sql, args)) {
        std::vector<QVariantList> out;
        // The width after the first step: a statement prepared again (the
        // schema changed) knows its new width only then.
        int n = -1;
        while (stepDirect(s, sql)) {
            if (n < 0) n = sqlite3_column_count(s);
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) row << column(s, i);
            out.push_back(std::move(row));
        }
        return out;
    }
    QSqlQuery& q = execCached(sql, args);
    std::vector<QVariantList> out;
    int n = -1; // the row's width, read once: record() builds a record each call
    while (q.next()) {
        if (n < 0) n = q.record().count();
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << q.value(i);
        out.push_back(std::move(row));
    }
    q.finish();
    return out;
}

void Database::execScript(const QString& script)
{
    for (const QString& stmt : splitStatements(script)) {
        checkInjectedFailure(stmt);
        QSqlQuery q(handle());
        if (!q.exec(stmt)) throw describe(q.lastError(), stmt);
    }
}

bool Database::tableExists(const QString& table)
{
    return value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                 {table}).toInt() > 0;
}

QStringList Database::columns(const QString& table)
{
    QStringList out;
    QSqlQuery q = exec(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (q.next()) out << q.value(0).toString();
    return out;
}

namespace {

// Whether the open transaction writes a file (the main one or an attached
// one): the TEMP schema (number 1) is the connection's own.
bool wroteTheFile(sqlite3* h)
{
    if (!h) return false;
    for (int i = 0; const char* name = sqlite3_db_name(h, i); ++i)
        if (i != 1 && sqlite3_txn_state(h, name) == SQLITE_TXN_WRITE) return true;
    return false;
}

} // namespace

Transaction::Transaction(Database& db, Lock lock) : db_(db)
{
    if (db_.depth_ == 0) {
        // IMMEDIATE takes the write lock now, so a busy file fails here,
        // before anything has been written. DEFERRED takes none: its first
        // read of the file fixes the commit it reads until its end, and its
        // writes of TEMP tables lock nothing of the file.
        // Through the connection's kept statements: a window that reads in
        // one snapshot per click would otherwise parse both texts each time.
        read_ = lock == Lock::Read;
        db_.run(read_ ? QStringLiteral("BEGIN DEFERRED") : QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        // Named by depth: the same few texts recur, so they stay prepared.
        savepoint_ = QStringLiteral("sp%1").arg(db_.depth_);
        db_.run(QStringLiteral("SAVEPOINT ") + savepoint_);
    }
    ++db_.depth_;
}

Transaction::~Transaction()
{
    if (open_) {
        try {
            rollback();
        } catch (...) {
            // The connection is gone or broken; nothing more can be undone.
        }
    }
}

void Transaction::commit()
{
    if (!open_) return;
    if (read_ && wroteTheFile(db_.sqlite_)) {
        rollback();
        throw DbError(QStringLiteral("a run that writes only its own copies wrote %1; nothing of it was kept").arg(db_.path()));
    }
    const int savedCountdown = db_.failCountdown_;
    db_.failCountdown_ = -1; // injected failures hit work, not the commit itself
    try {
        if (savepoint_.isEmpty()) db_.run(QStringLiteral("COMMIT"));
        else db_.run(QStringLiteral("RELEASE ") + savepoint_);
    } catch (...) {
        db_.failCountdown_ = savedCountdown;
        throw;
    }
    db_.failCountdown_ = savedCountdown;
    open_ = false;
    --db_.depth_;
}

void Transaction::rollback()
{
    if (!open_) return;
    open_ = false;
    --db_.depth_;
    db_.failCountdown_ = -1;
    QSqlQuery q(db_.handle());
    if (savepoint_.isEmpty()) {
        q.exec(QStringLiteral("ROLLBACK"));
        if (db_.diskFull_) db_.truncateLog();
    } else {
        q.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
        q.exec(QStringLiteral("RELEASE ") + savepoint_);
    }
}

} // namespace db
