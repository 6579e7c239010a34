// The drop-down button that picks a date for the text box beside it: a
// calendar pop-up of its own, with no clipped stub of a date before the
// button (the date shows in the text box).
#pragma once

#include <QString>

class QDateEdit;
class QLineEdit;
class QWidget;

namespace shell {

QDateEdit* datePicker(const QString& objectName, QWidget* parent);

// Keeps `box` at least as wide as a whole "yyyy-mm-dd" date in its font.
void fitDateBox(QLineEdit* box);

} // namespace shell
