// Rules for numbers typed by users, apart from any widget: which characters
// a kind of box keeps, whole numbers read without overflow, and the money
// range the program keeps. Every window's boxes and checks use these.
#pragma once

#include <QString>

namespace numbers {

// The characters a kind of entry box keeps, whatever route the text takes
// (keys, paste, drop, input method): digits, for decimals the point, for
// free text (barcodes) every character. An input method in full-width mode
// gives "１２．５" for 12.5: the full-width digits and point are those
// characters, and boxes keep them as their ASCII forms.
enum class Chars { Digits, Decimal, Text };
// The character with a full-width digit or point read as its ASCII form.
QChar halfWidth(QChar c);
bool keeps(Chars rule, QChar c);
// The text with every character the rule does not keep removed, and the
// full-width digits and point read as ASCII.
QString filtered(Chars rule, const QString& text);

// The leading whole number of a text as typed ("12abc" 12, "" 0, "3.9" 3),
// saturated at kWholeMax instead of wrapping: "99999999999" stays itself.
inline constexpr qint64 kWholeMax = 999999999999999LL;
qint64 wholeVal(const QString& text);

// Money and prices are kept to cents up to this amount; more would lose
// cents through a double or overflow the stored text.
inline constexpr double kMoneyMax = 9999999999.99;
bool moneyInRange(double amount);
// A price text within range: its value read as typed, no more than kMoneyMax.
bool moneyTextInRange(const QString& text);

inline const QString kPriceOutOfRange = QStringLiteral("价格超出范围，不能大于9,999,999,999.99！");
inline const QString kAmountOutOfRange = QStringLiteral("金额超出范围，不能大于9,999,999,999.99！");

} // namespace numbers
