#include "shell/number_rules.h"

#include "shell/formats.h"

#include <cmath>

namespace numbers {

bool keeps(Chars rule, QChar c)
{
    if (c >= u'0' && c <= u'9') return true;
    return rule == Chars::Decimal && c == u'.';
}

QString filtered(Chars rule, const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (keeps(rule, c)) out += c;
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
