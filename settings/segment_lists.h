// The items of the main window's pop-up menu `pop` over the settings
// window's List1: adding and deleting the custom segment identifiers. They
// work on the two lists' entries; the window applies the result.
#pragma once

#include <QStringList>

namespace settings {

// "添加自定义": appends the first of 自定义1..3 that List1 lacks; false when
// all three are there.
bool popAddCustom(QStringList& list1);

// "删除自定义" on List1's selected position (-1: none): refuses the six
// fixed segments and an entry List2 holds, asks, and removes the entry
// unless the answer is No. True when the entry was removed.
bool popDeleteCustom(QStringList& list1, int selected, const QStringList& list2);

} // namespace settings
