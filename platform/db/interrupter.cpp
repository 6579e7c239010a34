#include "platform/db/interrupter.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace db {

void Interrupter::attach(const QSqlDatabase& connection)
{
    const QVariant h = connection.driver() ? connection.driver()->handle() : QVariant();
    QMutexLocker lock(&mutex_);
    handle_ = h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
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
