// Number patterns of the report templates, written the way the program's
// windows write them: "##,##0", "￥##,##0.00", "#0.00", "00000".
#pragma once

#include <QString>
#include <QVariant>

namespace report {

// Formats a number by a pattern. The pattern's digit part ('#', '0', ','
// and '.') may stand between literal text ("￥", "元"); a ',' in it groups
// thousands, the digits after '.' give the decimals ('0' always shown, '#'
// only when not zero), the '0's before it the least integer digits. A
// negative number gets its '-' before the literal prefix ("-￥5.00").
// Rounds half away from zero.
QString formatNumber(double value, const QString& pattern);

// What a template prints for a stored value: a number formatted by the
// pattern; a text that reads whole as a number likewise; any other text
// as stored; Null as "". An empty pattern prints the value as stored.
QString formatValue(const QVariant& value, const QString& pattern);

} // namespace report
