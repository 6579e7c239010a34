// The drop-down button that picks a date for the text box beside it: a
// calendar pop-up of its own, with no clipped stub of a date before the
// button (the date shows in the text box).
#pragma once

#include <QString>

class QDateEdit;
class QWidget;

namespace shell {

QDateEdit* datePicker(const QString& objectName, QWidget* parent);

} // namespace shell
