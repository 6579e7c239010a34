#include "platform/db/statement_trace.h"

#include "platform/db/database.h"

#include <sqlite3.h>
#include <string_view>

namespace db {

StatementTrace::StatementTrace(Database& db, std::function<void(const QString&)> seen)
    : handle_(sqliteHandle(db.handle())), seen_(std::move(seen))
{
    sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &StatementTrace::record, this);
}

StatementTrace::~StatementTrace() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }

int StatementTrace::record(unsigned, void* self, void* statement, void* text)
{
    // A trigger's statements come as comments: the statement that fired it is handed on already.
    if (text && std::string_view(static_cast<const char*>(text)).starts_with("--")) return 0;
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql) static_cast<StatementTrace*>(self)->seen_(QString::fromUtf8(sql));
    sqlite3_free(sql);
    return 0;
}

} // namespace db
