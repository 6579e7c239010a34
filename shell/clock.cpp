#include "shell/clock.h"

namespace shell {

namespace {
QDate& fixedDay()
{
    static QDate d;
    return d;
}
} // namespace

QDate today() { return fixedDay().isValid() ? fixedDay() : QDate::currentDate(); }

QDateTime now()
{
    const QDateTime system = QDateTime::currentDateTime();
    return fixedDay().isValid() ? QDateTime(fixedDay(), system.time()) : system;
}

void setToday(const QDate& day) { fixedDay() = day; }

} // namespace shell
