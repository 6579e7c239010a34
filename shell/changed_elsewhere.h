// The text every window shows when the row or document it acts on is no
// longer stored as it showed it: another program changed or deleted it.
#pragma once

#include <QString>

namespace shell {

inline const QString kChangedElsewhere = QStringLiteral("该行已被另一个程序修改或删除，请刷新后再改。");

} // namespace shell
