// The program's date. Windows that count back from today ask here, so a
// scenario can fix the date ("today") and a fresh world lets it run again.
#pragma once

#include <QDate>

namespace shell {

QDate today();
// An invalid date lets the clock follow the system's date again.
void setToday(const QDate& day);

} // namespace shell
