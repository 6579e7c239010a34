// The drop-down button that picks a date for the text box beside it: a
// calendar pop-up of its own, with no clipped stub of a date before the
// button (the date shows in the text box). Neither the wheel nor an arrow
// key over the button turns its day.
#pragma once

#include <QString>

#include <functional>

class QDate;
class QDateEdit;
class QLineEdit;
class QObject;
class QWidget;

namespace shell {

QDateEdit* datePicker(const QString& objectName, QWidget* parent);

// Calls `picked` with the day the user picks in the picker's calendar, also
// the day it already shows; not when code sets it. Neither the wheel nor an
// arrow key over the picker turns its day from then on.
void onDatePicked(QDateEdit* picker, QObject* context, std::function<void(const QDate&)> picked);

// Keeps `box` at least as wide as a whole "yyyy-mm-dd" date in its font.
void fitDateBox(QLineEdit* box);

} // namespace shell
