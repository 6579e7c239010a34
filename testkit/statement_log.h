// Every statement a connection runs while a log is attached to it, with its
// values written in (SQLite's expanded text), a trigger's body not apart.
#pragma once

#include <QStringList>

struct sqlite3;

namespace db {
class Database;
}

namespace testkit {

class StatementLog {
public:
    explicit StatementLog(db::Database& db);
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    QStringList statements;

private:
    static int record(unsigned, void* self, void* statement, void* text);
    sqlite3* handle_;
};

} // namespace testkit
