// A statement on SQLite's own interface, for work that reads or writes a
// row at a time over hundreds of thousands of rows: prepared once, then
// bound, stepped and reset per row, its columns read as the plain values
// they are stored as. Through QtSql every value became a QVariant and every
// text a QString, converted to UTF-16 and back, which cost more than the
// statement's own work. It runs on a Database's connection, inside that
// Database's transactions. One may be kept across calls (a window's
// service reads with it at every click): when the Database lets go of its
// file (close(), for compaction) the statement is finalized with the
// connection and prepared again at its next bind or step, and once the
// Database is gone it throws DbError instead of running.
#pragma once

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Database;

class Statement {
public:
    // How a column's value is stored; a blob is read as text.
    enum class Kind { Integer, Real, Text, Null };

    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Values for ?1, ?2, ... of the next run. A text is copied; a view
    // without data (what text() reads from a Null) binds Null, a null
    // QString likewise.
    void bind(int i, int v) { bind(i, std::int64_t(v)); }
    void bind(int i, std::int64_t v);
    void bind(int i, double v);
    void bind(int i, std::string_view utf8);
    void bind(int i, const QString& v);
    void bindNull(int i);

    // The next row; false at the end, when the statement is reset and
    // takes new values. Throws DbError when the statement fails.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    // Leaves a run before its end.
    void reset();

    Kind kind(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    // UTF-8, valid until the next step; a view without data for Null.
    std::string_view text(int column) const;
    QString string(int column) const;
    // The row's first `count` values, of the types Database::rows() gives
    // (a Null as a null QString).
    QVariantList row(int count) const;

private:
    friend class Database;
    [[noreturn]] void fail();
    void prepare();
    // The prepared statement, prepared again after its connection closed.
    sqlite3_stmt* ready()
    {
        if (!s_) prepare();
        return s_;
    }
    // Called by the Database: its connection closes, or it is destroyed.
    void release();
    void orphan();

    Database* db_;
    QString sql_;
    sqlite3* handle_ = nullptr;
    sqlite3_stmt* s_ = nullptr;
    bool running_ = false;
};

} // namespace db
