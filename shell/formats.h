// Reading and showing numbers, amounts and dates the way every window does.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// The leading number of a text, 0 when there is none: "12abc" is 12,
// "" is 0, " -3.5e1x" is -35, "1,200" is 1. Blanks anywhere are skipped.
double numVal(const QString& text);

// Quantities "##,##0", amounts "￥##,##0.00", stored dates "yyyy-mm-dd".
QString fmtQty(double qty);
QString fmtMoney(double amount);
QString fmtAmount(double amount); // "##,##0.00", without the currency sign
QString isoDate(const QDate& date);

// How a grid column shows its stored values: the one cell formatter of every
// grid and table model. Prices "￥0.00", quantities "##,##0", amounts
// "￥##,##0.00" (Amount: "##,##0.00"), rates "0.00%"; a Number as stored
// (a column without a format), standing right as a figure; text and Null
// (as "") as stored.
enum class CellFormat { Text, Price, Quantity, Money, Percent, Amount, Number };
QString cellText(const QVariant& value, CellFormat format);
// Figures stand to the right so that their places line up; text to the left.
Qt::Alignment cellAlignment(CellFormat format);
// A table model's answer for a cell in a role: its text, its alignment, or
// nothing for the other roles.
QVariant cellData(const QVariant& value, CellFormat format, int role);

// A combo's text "key|name": the trimmed text before the first "|", or the
// whole trimmed text when there is none. `afterBar` receives the rest.
QString keyBeforeBar(const QString& comboText, QString* afterBar = nullptr);
// A name as typed or pasted, without the control characters (a NUL among
// them) that an input method or a paste may bring: invisible, and cutting
// the name for any reader that stops at one.
QString withoutControls(QString text);

// The one item of a list that a text names: the item itself, or for an
// item "key|name" its name (trimmed, without regard to case); -1 when no
// item or more than one is named.
int itemNamed(const QStringList& items, const QString& text);
// The item a typed text chooses: the item "key|name" whose key the text is
// (a party's number), else the one item it names (itemNamed); -1 for none.
int itemTyped(const QStringList& items, const QString& text);

// A typed figure in the form "#0.00" (`decimals` places), rounded half away
// from zero on its own digits: no double stands between, so a figure of any
// length shows the digits typed and no others ("0.005" 0.01, ".5" 0.50).
// The text is read as numVal reads it (blanks skipped, its leading number,
// "" and "abc" 0), but for an exponent, which no box of figures takes.
QString fmtTyped(const QString& typed, int decimals = 2);

// Rounds half away from zero, as the report formats do, taking a value for
// the decimal it was typed as: 2.675 gives 2.68, 9999999999.99 stays.
double roundHalfAway(double value, int decimals);
// The factor roundHalfAway scales by first: two units in the last place.
inline constexpr double kRoundingNudge = 1.0 + 2 * 2.220446049250313e-16;

// The same two readings in SQL, for sums over many rows: numVal of a column
// (numbers as they stand, text by its leading number), and an expression
// rounded half away from zero, as roundHalfAway does.
QString sqlNumVal(const QString& column);
// QString::trimmed of an expression in SQL: the same blanks (tabs, line
// breaks, the ideographic space...) go from both ends; Null stays Null.
QString sqlTrim(const QString& expression);
QString sqlRoundHalfAway(const QString& expression, int decimals);
// sqlRoundHalfAway(sqlNumVal(column), decimals), the same figure with a
// stored number rounded in one call (the line totals over 20,000 lines
// took 40% less time). Needs a connection of db::Database (its
// round_half_away()).
QString sqlRoundedNumVal(const QString& column, int decimals);
// total() of a column's stored numbers, each rounded to `decimals` first as
// sqlRoundedNumVal rounds it (none: < 0), in one call a row; Null when the
// column holds a text or a blob, whose rows the caller then reads with
// total(sqlNumVal(column)) or its rounded form. Needs a connection of
// db::Database (its numbers_total()).
QString sqlNumbersTotal(const QString& column, int decimals = -1);
