// Real message boxes for programs with a screen: a program's main calls
// useDialogs() once, after creating its QApplication. Without it boxes go to
// a test script or, unanswered, to the log (see msgbox.h).
#pragma once

#include "platform/msgbox/msgbox.h"

namespace msgbox {
void useDialogs();
}
