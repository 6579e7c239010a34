// Every statement a connection runs while a trace is attached to it, handed
// to a callback with its values written in (SQLite's expanded text); the
// statements of a trigger are not handed apart, the one that fired it is.
// For tests and diagnostics: one trace per connection at a time.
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

} // namespace db
