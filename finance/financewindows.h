// Registers the settlement windows with the window registry under their
// menu items' names.
#pragma once

namespace finance {
void registerFinanceWindows();
}
