// Money of the settlement windows in whole cents. A box text is read as a
// decimal straight into cents (never through a double), stored amounts are
// read per row rounded to cents, and totals, the proposal, equality and
// every shown picture work from the summed cents, so 0.1 + 0.2 equals 0.3.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace finance {

using Cents = qint64;

// A box text that is a decimal as a whole (blanks around it allowed, an
// optional sign, digits with at most one point), rounded half away from
// zero to cents: "12.345" gives 1235, "-.5" gives -50. Anything else
// ("", "1-2", "1.2.3", "abc") gives nothing.
std::optional<Cents> parseCents(const QString& text);

// A stored amount (at most two decimals) as cents; Null and text read 0.
Cents storedCents(const QVariant& amount);

// SQL reading a stored amount column as one row's whole cents, in 64 bits:
// text reads its leading number, Null stays Null.
QString centsSql(const QString& column);
// SQL summing such cents; Null adds nothing.
QString centsSumSql(const QString& column);

// Cents as a REAL column takes them.
double centsToAmount(Cents cents);

// The shown forms of an amount.
enum class Picture {
    Yen,          // "￥#######,##0.00": the totals
    Plain,        // "##############0.00": the proposal, the amounts of an edit
    NoLeadingZero // "#############.00": the amount paid after Enter (0.5 -> ".50")
};
QString picture(Cents cents, Picture p);

// The amount paid after Enter in its box: the number rewritten with
// NoLeadingZero; a text that is no number (a lone "-", "") stays as it is.
QString reformatOnEnter(const QString& text);

} // namespace finance
