/*
 * Turns stored values into printed text. formatValue() decides whether a value reads as a number
 * and passes those that do to formatNumber(), which splits the pattern into prefix, digit part and
 * suffix, rounds, and then builds the whole and decimal digits separately.
 */
#include "platform/report/numformat.h"

#include <QLocale>
#include <cmath>

namespace report {

namespace {
bool isDigitChar(QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; }

// Scales, rounds to a whole number and scales back: 1.25 at one decimal goes through 12.5 and 13
// to 1.3, and -1.25 gives -1.3.
double roundHalfAway(double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    // Two units in the last place keep 2.675 (stored as 2.67499999...)
    // rounding up as typed, and move no amount of the money range by a cent.
    return std::round(value * f * (1.0 + 2 * 2.220446049250313e-16)) / f;
}
} // namespace

QString formatNumber(double value, const QString& pattern)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (isDigitChar(pattern[i])) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) return pattern; // no digit part: the pattern is all literal

    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString digits = pattern.mid(first, last - first + 1);

    const qsizetype point = digits.indexOf(u'.');
    const QString intPart = point < 0 ? digits : digits.left(point);
    const QString fracPart = point < 0 ? QString() : digits.mid(point + 1);
    const bool group = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int fixedDecimals = int(fracPart.count(u'0'));
    const int decimals = int(fracPart.count(u'0') + fracPart.count(u'#'));

    const double r = roundHalfAway(value, decimals);
    // Tested after rounding, so -0.001 at two decimals prints "0.00" without a sign.
    const bool negative = r < 0;
    QString text = QLocale::c().toString(std::fabs(r), 'f', decimals);

    // '#' decimals show only when not zero.
    if (decimals > fixedDecimals) {
        // With "#.##", 1.50 becomes "1.5" and 2.00 becomes "2." and then "2"; with "0.0#", 2.00
        // stops at "2.0".
        qsizetype keep = text.size();
        const qsizetype minKeep = text.indexOf(u'.') + 1 + fixedDecimals;
        while (keep > minKeep && text[keep - 1] == u'0') --keep;
        text.truncate(keep);
        if (text.endsWith(u'.')) text.chop(1);
    }

    qsizetype dot = text.indexOf(u'.');
    QString whole = dot < 0 ? text : text.left(dot);
    const QString frac = dot < 0 ? QString() : text.mid(dot);
    // Without a '0' before the point a zero whole part disappears: "#.00" prints 0.5 as ".50".
    if (whole == QStringLiteral("0") && minInt == 0) whole.clear();
    while (whole.size() < minInt) whole.prepend(u'0');
    // Grouping follows the padding, so that added zeros are grouped too: 5 in "0,000" becomes
    // "0005", then "0,005".
    if (group) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    }
    return (negative ? QStringLiteral("-") : QString()) + prefix + whole + frac + suffix;
}

QString formatValue(const QVariant& value, const QString& pattern)
{
    if (value.isNull() || !value.isValid()) return QString();
    if (pattern.isEmpty()) return value.toString();
    bool ok = false;
    double d = 0;
    if (value.typeId() == QMetaType::QString) {
        d = value.toString().trimmed().toDouble(&ok);
    } else {
        d = value.toDouble(&ok);
    }
    return ok ? formatNumber(d, pattern) : value.toString();
}

} // namespace report
