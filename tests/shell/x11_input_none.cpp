// Built where the XTest library is missing: the tests that need a user's
// hands on the server skip.
#include "x11_input.h"

namespace x11input {
bool available() { return false; }
void clickAt(QPoint) {}
void tapShift() {}
QList<unsigned long> stackingOrder() { return {}; }
BottomPanel::BottomPanel(int) {}
BottomPanel::~BottomPanel() = default;
} // namespace x11input
