// The program's date. Every "today" of the program is asked here, never of
// the system, so a scenario can fix the date ("today") and a fresh world
// lets it run again.
#pragma once

#include <QDate>
#include <QDateTime>

namespace shell {

QDate today();
// Today at the system's time of day: log lines and stamps that also carry
// the time keep the program's date.
QDateTime now();
// An invalid date lets the clock follow the system's date again.
void setToday(const QDate& day);

} // namespace shell
