// An amount of money in Chinese capital amount words ("壹仟零壹元柒分整"),
// as the VIP purchase total shows it. Pure functions apart from their two
// message boxes.
#pragma once

#include <QString>

namespace pos {

// The capital digit of one character ("1" -> "壹"); "." gives ""; any other
// character shows "参数错误！" and gives "".
QString Xiaoda(const QString& character);

// The words of an amount (a number or its text). The amount comes back in
// its "####0.00" form. Zero (and anything rounding to 0.00) gives "", as
// does an amount of ten or more integer digits, after "数值过大！程序需要修改。".
// A negative amount reads "负" and the words of its absolute value.
QString Renminbi(QString& amount);

} // namespace pos
