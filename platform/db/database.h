// One connection to one SQLite file, standing in for a Jet database opened
// through DAO. Every value goes into a statement as a bound value; a failing
// statement throws DbError so that the caller's transaction guard rolls back.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QHash>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Statement;

// Why a database step failed, as the clerk is told it.
enum class Cause {
    Other,      // anything else: only the technical text says what
    Busy,       // another program held the write lock past the wait
    DiskFull,   // no room on the disk
    Damaged,    // the file is not a sound database
    Incomplete, // a table or column the program needs is missing from the set
    Refused,    // a rule of the set's own (a trigger, a constraint) refused the change
    Told,       // the text is already the clerk's own (a refusal of ours)
    Entry,      // what the clerk typed was refused: the window's text says it all
};

// Who held the set when a write found it busy, where that is known.
enum class Holder { Unknown, Compaction };

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, Cause cause = Cause::Other, Holder holder = Holder::Unknown);
    // The technical text (SQLite's and the statement's), or for Told the
    // clerk's text.
    QString message() const { return QString::fromUtf8(what()); }
    Cause cause() const { return cause_; }
    Holder holder() const { return holder_; }

private:
    Cause cause_;
    Holder holder_;
};

// What the clerk is told when a write or the opening of a set failed for
// want of room on the disk.
inline const QString kDiskFull = QStringLiteral("磁盘已满，账套无法写入，请腾出磁盘空间后再试一次。");
// ... when another program held the set's write lock past the wait.
inline const QString kBusyLine = QStringLiteral("账套正被另一个程序写入（记帐、导入或数据传输），请稍候再试一次。");
inline const QString kCompactingLine = QStringLiteral("账套正被另一个程序压缩整理，请稍候再试一次。");
inline const QString kDamagedLine = QStringLiteral("账套文件已损坏，请用备份恢复本账套。");
inline const QString kIncompleteLine = QStringLiteral("账套的结构不完整，缺少程序要用的表或字段，请恢复备份后再试。");
inline const QString kRefusedLine = QStringLiteral("账套的数据规则不允许这次修改，数据保持不变。");
inline const QString kOtherLine = QStringLiteral("数据库出错，详细信息见“显示详情...”。");

// The cause of a SQLite failure from its (extended) result code and message.
Cause causeOf(int sqliteCode, const QString& message);

// Whether a failure of the file at `path` was for want of room: SQLite says
// "database or disk is full" when a write finds no room, but only "disk I/O
// error" when the log's index (the -shm file) cannot be made or grow; the
// system's errno on the connection `h`, when given, says so too.
bool outOfRoom(const QString& path, int sqliteCode, sqlite3* h = nullptr);
// The cause of a failure of the file at `path`: no room first (outOfRoom),
// then causeOf.
Cause causeAt(const QString& path, int sqliteCode, const QString& message, sqlite3* h = nullptr);

// The cause in the clerk's words: one line, no SQLite text, no statement.
QString causeText(const DbError& e);
// What a window shows for a database failure: its own text (what did not
// happen), then the cause on a line of its own; a refusal of ours as it is.
// The technical text belongs in the box's details (showFailure), never here.
QString failureText(const QString& windowText, const DbError& e);

// What every connection of ours sets on opening (see Database::open): the
// write-ahead log, synchronous NORMAL, a page cache of 256 MB and
// temporary b-trees in memory.
inline constexpr const char* kConnectionSettings[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                                                      "PRAGMA cache_size=-262144", "PRAGMA temp_store=MEMORY"};

class Database {
public:
    // Opens (and creates when missing, readable by its owner only) the file.
    // WAL journal and a busy timeout let a second process (the POS server)
    // use the same file.
    explicit Database(const QString& path, int busyTimeoutMs = 5000);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    // The connection, opened again first when close() closed it.
    QSqlDatabase handle();
    // Lets go of the file (for compaction, at exit) while whoever holds this
    // object keeps a valid handle: the next statement opens it again. Not
    // inside a transaction.
    void close();
    bool isOpen() const { return open_; }
    const QString& connectionName() const { return connectionName_; }

    // Prepares, binds and runs one statement; the returned query stands
    // before its first row. Throws DbError on failure.
    QSqlQuery exec(const QString& sql, const QVariantList& args = {});
    // A statement that returns no rows (insert, update, delete, savepoint).
    // It and value/first/rows keep their statements prepared per connection,
    // so a statement run row by row is parsed once; they consume their
    // result before returning, so a cached statement is never shared.
    struct Written {
        QVariant lastInsertId;
        int rowsAffected = 0;
    };
    Written run(const QString& sql, const QVariantList& args = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant value(const QString& sql, const QVariantList& args = {});
    std::optional<QSqlRecord> first(const QString& sql, const QVariantList& args = {});
    // Every row, every column, in the order the statement gives.
    std::vector<QVariantList> rows(const QString& sql, const QVariantList& args = {});
    // Runs a script of ';'-separated statements (no bound values).
    void execScript(const QString& script);

    bool tableExists(const QString& table);
    QStringList columns(const QString& table);

    bool inTransaction() const { return depth_ > 0; }

    // Keeps this program's own copies of the given scratch tables on the
    // connection, now and whenever it opens its file again (scratch.h).
    void keepPrivateCopies(const QStringList& tables);
    const QStringList& privateCopies() const { return privateCopies_; }

    // A failure with its cause (a full disk named also when SQLite calls it
    // an I/O error, a busy file's holder when it is known), the failure
    // noted; also for a statement Qt ran on this connection (a grid's write).
    DbError describe(const QSqlError& e, const QString& sql);

    // Test hook: the statement that comes `statements` statements from now
    // fails as if the database had failed for `cause`. -1 switches it off.
    void failAfter(int statements, Cause cause = Cause::Other)
    {
        failCountdown_ = statements;
        failCause_ = cause;
    }

private:
    friend class Transaction;
    friend class Statement;
    void open();
    void drop(); // close(), rolling back what is open
    void checkInjectedFailure(const QString& sql);
    // Prepares (once) and runs a statement of the cache; a count of values
    // other than the statement's is an error (the query would take the
    // missing ones from an earlier call).
    QSqlQuery& execCached(const QString& sql, const QVariantList& args);
    // The connection's count of schema changes.
    int schemaVersion();
    // The one statement of `sql` prepared on SQLite's interface; null, with
    // `error` set, when SQLite refuses it or the text holds more than one.
    static sqlite3_stmt* prepareOne(sqlite3* h, const QString& sql, QString& error);
    // The statement prepared (once) on SQLite's own interface with the
    // values bound; null when it takes the driver's way (see direct() in the source).
    sqlite3_stmt* direct(const QString& sql, const QVariantList& args);
    // Steps it: true on a row, false at its end (reset); throws on failure.
    bool stepDirect(sqlite3_stmt* s, const QString& sql);
    DbError directError(sqlite3_stmt* s, const QString& sql, const char* what);
    DbError sqliteError(const char* what, const QString& sql);
    DbError advised(int sqliteCode, const QString& detail);
    // A full disk: the log is emptied once the transaction is rolled back
    // (at once outside one).
    void noteFailure(bool noRoom);
    void truncateLog();
    void finalizeDirect();

    struct Cached {
        QSqlQuery query;
        int values = 0;  // the statement's count of values
        int schema = -1; // the schema it was prepared on, when its rows' width may change with it
    };
    std::unordered_map<QString, Cached> cache_; // references stay valid as it grows
    QHash<QString, sqlite3_stmt*> direct_; // the statements of run(), value() and rows() on SQLite's interface
    sqlite3_stmt* schemaVersion_ = nullptr; // schemaVersion()'s, finalized with direct_
    sqlite3* sqlite_ = nullptr;            // the open connection's, when it is SQLite's
    std::vector<Statement*> statements_;   // the live Statements on this connection, finalized with it

    QString path_;
    QString connectionName_;
    int busyTimeoutMs_;
    bool open_ = false;
    int depth_ = 0;
    int failCountdown_ = -1;
    Cause failCause_ = Cause::Other;
    bool diskFull_ = false; // a write failed for want of room since the last rollback
    QStringList privateCopies_;
};

// Whole or not at all: begins on construction, commits on commit(), rolls
// back when destroyed uncommitted (an exception on the way out included).
// Nested guards become savepoints of the outer transaction.
//
// A Write transaction takes the file's write lock as it begins (IMMEDIATE),
// so a busy file fails before anything has been written. A Read one is for
// a run that writes only this program's TEMP copies (a query's, a ranking's,
// a chart's or a stock run's fill): it reads the file as of one commit and
// never waits for another program's write lock. One that wrote the file
// after all is rolled back at its commit, which throws.
class Transaction {
public:
    enum class Lock { Write, Read };
    explicit Transaction(Database& db, Lock lock = Lock::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Database& db_;
    QString savepoint_;
    bool open_ = true;
    bool read_ = false; // an outermost Read transaction
};

// SQLite's own handle of a connection, for what Qt does not offer (functions
// of ours, progress handlers); null when the connection is not SQLite's.
sqlite3* sqliteHandle(const QSqlDatabase& connection);
sqlite3* sqliteHandle(const QSqlDriver* driver);

} // namespace db
