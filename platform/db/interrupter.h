// Stops, from any thread, the statement that one connection is running: a
// query the operator typed may run for minutes, and its connection's own
// thread is busy inside it. The connection's thread attaches it after
// opening and detaches it before closing; interrupt() may come at any time,
// also before the statement starts, which then stops at its first steps.
#pragma once

#include <QMutex>
#include <atomic>

class QSqlDatabase;
struct sqlite3;

namespace db {

class Interrupter {
public:
    void attach(const QSqlDatabase& connection);
    void detach();
    void interrupt();
    bool interrupted() const { return interrupted_; }

private:
    static int progress(void* self);

    QMutex mutex_; // the connection cannot close while interrupt() uses it
    sqlite3* handle_ = nullptr;
    std::atomic<bool> interrupted_{false};
};

} // namespace db
