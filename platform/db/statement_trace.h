// Every statement a connection runs while a trace is attached to it, handed
// to a callback with its values written in (SQLite's expanded text); the
// statements of a trigger are not handed apart, the one that fired it is.
// For tests and diagnostics: one trace per connection at a time.
//
// Beside it, for the test suite, the writes of the whole process
// (`WritesTrace`): every statement that writes (SQLite
// does not call it read-only), of every connection opened from then on,
// handed on as prepared, its slots unfilled. SQLite keeps one trace a
// connection: a StatementTrace attached meanwhile hands its statements on
// to it and gives the connection back when it goes; code of the tests that
// traces a connection itself does the same with `handWriteOn` and
// `giveTraceBack`.
#pragma once

#include <QString>
#include <functional>

struct sqlite3;

namespace db {

class Database;

class StatementTrace {
public:
    StatementTrace(Database& db, std::function<void(const QString&)> seen);
    ~StatementTrace();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

private:
    static int record(unsigned, void* self, void* statement, void* text);
    sqlite3* handle_;
    std::function<void(const QString&)> seen_;
};

// While it stands, every statement that writes, of every connection
// opened after the first of these began, is handed to `seen`, on whichever
// thread runs it, one call at a time.
class WritesTrace {
public:
    explicit WritesTrace(std::function<void(const QString& sql)> seen);
    ~WritesTrace();
    WritesTrace(const WritesTrace&) = delete;
    WritesTrace& operator=(const WritesTrace&) = delete;

private:
    std::function<void(const QString&)> seen_;
};

// A statement (sqlite3_stmt*) begun on a connection whose trace is someone
// else's: handed to the writes' trace when it writes and one is on.
void handWriteOn(void* statement);
// The connection's trace back to the writes' traces (or none without one).
void giveTraceBack(sqlite3* handle);

} // namespace db
