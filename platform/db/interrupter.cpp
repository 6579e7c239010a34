#include "platform/db/interrupter.h"

#include "platform/db/database.h"

#include <QSqlDatabase>
#include <sqlite3.h>

namespace db {

void Interrupter::attach(const QSqlDatabase& connection)
{
    sqlite3* h = sqliteHandle(connection);
    QMutexLocker lock(&mutex_);
    handle_ = h;
    // sqlite3_interrupt stops only what runs at the moment; the handler also
    // stops a statement that starts after the request.
    if (handle_) sqlite3_progress_handler(handle_, 1000, &Interrupter::progress, this);
}

void Interrupter::detach()
{
    QMutexLocker lock(&mutex_);
    if (handle_) sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
    handle_ = nullptr;
}

void Interrupter::interrupt()
{
    interrupted_ = true;
    QMutexLocker lock(&mutex_);
    if (handle_) sqlite3_interrupt(handle_);
}

int Interrupter::progress(void* self) { return static_cast<Interrupter*>(self)->interrupted_ ? 1 : 0; }

} // namespace db
