// The bares' way to the database: SQLite's own C interface on a connection
// of their own, with nothing of the program between. A statement is
// prepared once, then bound, stepped and reset for every row it serves.
// The connection is set up as the program sets up its own (write-ahead log,
// synchronous NORMAL, the same page cache and temporary store), so the two
// sides differ only in the work they do.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench::lite {

[[noreturn]] inline void fail(sqlite3* db, std::string_view what)
{
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// A column's value, passed on from one statement to another unchanged
// (type and bytes), valid until its statement steps again.
struct Cell {
    sqlite3_value* value;
};
struct Null {};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : db_(db)
    {
        if (sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK)
            fail(db, sql);
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& o) noexcept : db_(o.db_), s_(std::exchange(o.s_, nullptr)) {}

    // Binds the values to ?1, ?2, ... after a reset.
    template <class... A> Statement& bind(const A&... a)
    {
        sqlite3_reset(s_);
        int i = 0;
        (put(++i, a), ...);
        return *this;
    }
    // Binds one value to ?i (after bind() of the others).
    template <class T> Statement& set(int i, const T& v)
    {
        put(i, v);
        return *this;
    }
    // The next row; false at the end, when the statement is reset.
    bool step()
    {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        sqlite3_reset(s_);
        if (rc != SQLITE_DONE) fail(db_, sqlite3_sql(s_));
        return false;
    }
    // Binds, runs to its end, resets.
    template <class... A> void run(const A&... a)
    {
        bind(a...);
        while (step()) {
        }
    }
    // Binds and steps to the first row: true when there is one (the
    // statement then stays on it until done() or the next bind).
    template <class... A> bool first(const A&... a)
    {
        bind(a...);
        return step();
    }
    void done() { sqlite3_reset(s_); }

    int columns() const { return sqlite3_column_count(s_); }
    bool null(int c) const { return sqlite3_column_type(s_, c) == SQLITE_NULL; }
    double real(int c) const { return sqlite3_column_double(s_, c); }
    int64_t integer(int c) const { return sqlite3_column_int64(s_, c); }
    std::string text(int c) const
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
        return t ? std::string(t, size_t(sqlite3_column_bytes(s_, c))) : std::string();
    }
    // The text as SQLite holds it, valid until the statement steps again.
    std::string_view view(int c) const
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
        return t ? std::string_view(t, size_t(sqlite3_column_bytes(s_, c))) : std::string_view();
    }
    Cell cell(int c) const { return {sqlite3_column_value(s_, c)}; }

private:
    void put(int i, Null) { check(sqlite3_bind_null(s_, i)); }
    void put(int i, double v) { check(sqlite3_bind_double(s_, i, v)); }
    void put(int i, int v) { check(sqlite3_bind_int64(s_, i, v)); }
    void put(int i, int64_t v) { check(sqlite3_bind_int64(s_, i, v)); }
    void put(int i, long long v) { check(sqlite3_bind_int64(s_, i, v)); }
    void put(int i, std::string_view v) { check(sqlite3_bind_text(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT)); }
    void put(int i, const std::string& v) { put(i, std::string_view(v)); }
    void put(int i, const char* v) { put(i, std::string_view(v)); }
    void put(int i, Cell v) { check(sqlite3_bind_value(s_, i, v.value)); }
    void put(int i, const std::optional<std::string>& v) { v ? put(i, *v) : put(i, Null{}); }
    void check(int rc)
    {
        if (rc != SQLITE_OK) fail(db_, "bind");
    }

    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

// The statements a side ran, by their SQL: how often and how long
// (SQLite's profile trace). TOVALIN_BENCH_PROFILE=1 traces every bare
// connection and, through bench::compare, the program's; each side's
// statements are printed after its first round, the longest first, cut to
// 160 characters (TOVALIN_BENCH_FULL=1: whole).
class Profile {
public:
    static bool wanted()
    {
        static const bool on = std::getenv("TOVALIN_BENCH_PROFILE") != nullptr;
        return on;
    }
    static Profile& current()
    {
        static Profile p;
        return p;
    }
    void trace(sqlite3* db)
    {
        if (wanted()) sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &Profile::add, this);
    }
    // Prints the statements under `title` (none: only forgets them) and starts again.
    void print(const char* title)
    {
        if (!wanted()) return;
        if (!title) return byStatement_.clear();
        std::vector<std::pair<std::string, Entry>> rows(byStatement_.begin(), byStatement_.end());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.ns > b.second.ns; });
        int64_t total = 0;
        for (const auto& r : rows) total += r.second.ns;
        std::fprintf(stderr, "-- statements of %s: %.1f ms\n", title, double(total) / 1e6);
        for (size_t i = 0; i < rows.size() && i < 25; ++i)
            std::fprintf(stderr, "%9.1f ms %7lld x  %.*s\n", double(rows[i].second.ns) / 1e6,
                         static_cast<long long>(rows[i].second.count), std::getenv("TOVALIN_BENCH_FULL") ? 1 << 20 : 160,
                         rows[i].first.c_str());
        byStatement_.clear();
    }

private:
    struct Entry {
        int64_t count = 0, ns = 0;
    };
    static int add(unsigned, void* self, void* statement, void* ns)
    {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        Entry& e = static_cast<Profile*>(self)->byStatement_[sql ? sql : "?"];
        ++e.count;
        e.ns += *static_cast<sqlite3_int64*>(ns);
        return 0;
    }
    std::map<std::string, Entry> byStatement_;
};

// A connection of the bare's own to one database file.
class Connection {
public:
    explicit Connection(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) fail(db_, path);
        Profile::current().trace(db_);
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-262144; PRAGMA temp_store=MEMORY");
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Statements without values (several may follow one another).
    void exec(const std::string& sql)
    {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_, sql);
    }
    // One statement with values, prepared for this run only.
    template <class... A> void run(std::string_view sql, const A&... a) { Statement(db_, sql).run(a...); }
    // The first column of the first row, as a number (0 without a row).
    template <class... A> double number(std::string_view sql, const A&... a)
    {
        Statement s(db_, sql);
        return s.first(a...) ? s.real(0) : 0;
    }
    Statement prepare(std::string_view sql) { return Statement(db_, sql); }
    int64_t lastRowid() const { return sqlite3_last_insert_rowid(db_); }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// The work in one transaction of the connection, committed at its end.
template <class F> void inTransaction(Connection& c, F&& work)
{
    c.exec("BEGIN");
    try {
        work();
    } catch (...) {
        c.exec("ROLLBACK");
        throw;
    }
    c.exec("COMMIT");
}

} // namespace bench::lite
