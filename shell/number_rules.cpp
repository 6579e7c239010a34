#include "shell/number_rules.h"

#include "shell/formats.h"

#include <cmath>

namespace numbers {

QChar halfWidth(QChar c)
{
    // U+FF10..U+FF19 are the digits, U+FF0E the point, 0xFEE0 above ASCII.
    if ((c >= QChar(0xFF10) && c <= QChar(0xFF19)) || c == QChar(0xFF0E)) return QChar(c.unicode() - 0xFEE0);
    return c;
}

bool keeps(Chars rule, QChar c)
{
    if (rule == Chars::Text) return true;
    c = halfWidth(c);
    if (c >= u'0' && c <= u'9') return true;
    return rule == Chars::Decimal && c == u'.';
}

QString filtered(Chars rule, const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (keeps(rule, c)) out += halfWidth(c);
    return out;
}

qint64 wholeVal(const QString& text)
{
    // numVal reads the text as typed; a double holds every whole number up
    // to kWholeMax exactly, and the cap keeps the conversion defined.
    const double v = std::trunc(numVal(text));
    if (v >= double(kWholeMax)) return kWholeMax;
    if (v <= -double(kWholeMax)) return -kWholeMax;
    return qint64(v);
}

bool moneyInRange(double amount) { return std::isfinite(amount) && std::fabs(amount) <= kMoneyMax; }

bool moneyTextInRange(const QString& text) { return moneyInRange(numVal(text)); }

} // namespace numbers
