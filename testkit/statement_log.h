// Every statement a connection runs while a log is attached to it, with its
// values written in (SQLite's expanded text), a trigger's body not apart.
#pragma once

#include "platform/db/statement_trace.h"

#include <QStringList>

namespace db {
class Database;
}

namespace testkit {

class StatementLog {
public:
    explicit StatementLog(db::Database& db);

    QStringList statements;

private:
    db::StatementTrace trace_;
};

} // namespace testkit
