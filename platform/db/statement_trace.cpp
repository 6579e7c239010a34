/*
 * Two traces share the single trace slot SQLite gives a connection. A WritesTrace enters its
 * callback in a process-wide list and has SQLite hook connections as they open; a StatementTrace
 * takes over the slot of one connection, passes writes on through handWriteOn, and restores the
 * slot through giveTraceBack. The list is read and changed under writesMutex.
 */
#include "platform/db/statement_trace.h"

#include "platform/db/database.h"

#include <mutex>
#include <sqlite3.h>
#include <string_view>
#include <vector>

namespace db {

namespace {

std::mutex writesMutex;
std::vector<std::function<void(const QString&)>*> writesSeen; // the WritesTraces standing
std::once_flag hooked;

bool fromTrigger(void* text) { return text && std::string_view(static_cast<const char*>(text)).starts_with("--"); }

int traceWrite(unsigned, void*, void* statement, void* text)
{
    if (!fromTrigger(text)) handWriteOn(statement);
    return 0;
}

// SQLite runs this for each connection opened once it is registered; those already open stay
// unhooked.
int hookOpened(sqlite3* handle, const char**, const void*)
{
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &traceWrite, nullptr);
    return SQLITE_OK;
}

} // namespace

StatementTrace::StatementTrace(Database& db, std::function<void(const QString&)> seen)
    : handle_(sqliteHandle(db.handle())), seen_(std::move(seen))
{
    sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &StatementTrace::record, this);
}

StatementTrace::~StatementTrace() { giveTraceBack(handle_); }

int StatementTrace::record(unsigned, void* self, void* statement, void* text)
{
    // A trigger's statements come as comments: the statement that fired it is handed on already.
    if (fromTrigger(text)) return 0;
    handWriteOn(statement);
    // The expanded text is null when SQLite runs out of memory or the text exceeds its length
    // limit; the callback is then skipped, and freeing null does nothing.
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql) static_cast<StatementTrace*>(self)->seen_(QString::fromUtf8(sql));
    sqlite3_free(sql);
    return 0;
}

WritesTrace::WritesTrace(std::function<void(const QString& sql)> seen) : seen_(std::move(seen))
{
    {
        std::lock_guard<std::mutex> lock(writesMutex);
        // The list holds the member's address, which stays valid because the object can be neither
        // copied nor moved.
        writesSeen.push_back(&seen_);
    }
    std::call_once(hooked, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&hookOpened)); });
}

WritesTrace::~WritesTrace()
{
    std::lock_guard<std::mutex> lock(writesMutex);
    std::erase(writesSeen, &seen_);
}

void handWriteOn(void* statement)
{
    auto* s = static_cast<sqlite3_stmt*>(statement);
    if (sqlite3_stmt_readonly(s)) return;
    // The lock stays held during the callbacks, so a WritesTrace being destroyed waits for a call
    // in progress. A callback must not run a traced write itself: it would lock the same mutex
    // again.
    std::lock_guard<std::mutex> lock(writesMutex);
    if (writesSeen.empty()) return;
    const QString sql = QString::fromUtf8(sqlite3_sql(s));
    for (const auto* seen : writesSeen) (*seen)(sql);
}

void giveTraceBack(sqlite3* handle)
{
    bool hooked = false;
    {
        std::lock_guard<std::mutex> lock(writesMutex);
        hooked = !writesSeen.empty();
    }
    // Attaching replaces whatever trace the connection has; a mask of 0 takes it off.
    if (hooked) sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &traceWrite, nullptr);
    else sqlite3_trace_v2(handle, 0, nullptr, nullptr);
}

} // namespace db
