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

void setToday(const QDate& day) { fixedDay() = day; }

} // namespace shell
