#include "testkit/statement_log.h"

#include "platform/db/database.h"

#include <sqlite3.h>
#include <string_view>

namespace testkit {

StatementLog::StatementLog(db::Database& db) : handle_(db::sqliteHandle(db.handle()))
{
    sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &StatementLog::record, this);
}

StatementLog::~StatementLog() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }

int StatementLog::record(unsigned, void* self, void* statement, void* text)
{
    // A trigger's statements come as comments: the statement that fired it is logged already.
    if (text && std::string_view(static_cast<const char*>(text)).starts_with("--")) return 0;
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql) static_cast<StatementLog*>(self)->statements << QString::fromUtf8(sql);
    sqlite3_free(sql);
    return 0;
}

} // namespace testkit
