/*
 * Brings box texts, stored amounts and SQL columns to whole cents, and writes cents back as text.
 * Rounding happens on the way into cents, so the pictures and SQL sums work on integers.
 */
#include "finance/money.h"

#include <cmath>

namespace finance {

std::optional<Cents> parseCents(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    Cents whole = 0;
    int digits = 0;
    // Only ASCII digits pass, since subtracting '0' gives the value for those alone.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digits) {
        // Tested before the multiplication, so whole ends at no more than 90,000,000,000,009 and
        // its cents fit 64 bits.
        if (whole > 9'000'000'000'000'000LL / 10 / 100) return std::nullopt; // beyond any amount
        whole = whole * 10 + (t[i].unicode() - '0');
    }
    int fraction = 0; // the first two decimals, as cents
    bool roundUp = false;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        for (int place = 0; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++place, ++digits) {
            const int d = t[i].unicode() - '0';
            // The third decimal alone decides the rounding; later digits are only checked to be
            // digits.
            if (place == 0) fraction += d * 10;
            else if (place == 1) fraction += d;
            else if (place == 2) roundUp = d >= 5; // half away from zero: the magnitude rounds up
        }
    }
    // Digits on both sides of the point count, so "5." and ".5" pass while "." and "-" do not.
    if (digits == 0 || i != t.size()) return std::nullopt;
    // The carry needs no special case: "1.999" gives 100 + 99 + 1 = 200.
    const Cents cents = whole * 100 + fraction + (roundUp ? 1 : 0);
    return negative ? -cents : cents;
}

Cents storedCents(const QVariant& amount)
{
    bool ok = false;
    const double value = amount.toDouble(&ok);
    // Rounding absorbs binary error: 0.29 * 100 falls just below 29 and still gives 29.
    return ok ? std::llround(value * 100) : 0;
}

double centsToAmount(Cents cents)
{
    return double(cents) / 100.0;
}

namespace {

// Thousands separated by commas.
QString grouped(quint64 units)
{
    QString digits = QString::number(units);
    // Works from the right, so positions further left stay valid: 1234567 becomes 1234,567, then
    // 1,234,567.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
    return digits;
}

} // namespace

QString picture(Cents cents, Picture p)
{
    const bool negative = cents < 0;
    const quint64 magnitude = negative ? quint64(-cents) : quint64(cents);
    const quint64 units = magnitude / 100;
    const QString decimals = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    QString whole;
    switch (p) {
    case Picture::Yen: whole = grouped(units); break;
    case Picture::Plain: whole = QString::number(units); break;
    case Picture::NoLeadingZero: whole = units == 0 ? QString() : QString::number(units); break;
    }
    // The sign stands before the currency mark: -123456 as Yen gives "-￥1,234.56".
    const QString sign = negative ? QStringLiteral("-") : QString();
    const QString yen = p == Picture::Yen ? QStringLiteral("￥") : QString();
    return sign + yen + whole + u'.' + decimals;
}

QString reformatOnEnter(const QString& text)
{
    const auto cents = parseCents(text);
    return cents ? picture(*cents, Picture::NoLeadingZero) : text;
}

QString centsSql(const QString& column)
{
    return QStringLiteral("CAST(ROUND(%1 * 100) AS INTEGER)").arg(column);
}

QString centsSumSql(const QString& column)
{
    // SUM over no rows is NULL, which COALESCE turns into 0.
    return QStringLiteral("COALESCE(SUM(%1), 0)").arg(centsSql(column));
}

} // namespace finance
