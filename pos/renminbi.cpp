#include "pos/renminbi.h"

#include "platform/msgbox/msgbox.h"
#include "shell/formats.h"

namespace pos {

namespace {

const QString kZero = QStringLiteral("零");

// The unit of a position: the count of integer digits from the character to
// the decimal point, itself included; -1 and -2 are the decimals.
QString unitAt(int position)
{
    static const QString units[] = {QStringLiteral("分"), QStringLiteral("角"), QString(),
                                    QStringLiteral("元"), QStringLiteral("拾"), QStringLiteral("佰"),
                                    QStringLiteral("仟"), QStringLiteral("万"), QStringLiteral("拾"),
                                    QStringLiteral("佰"), QStringLiteral("仟"), QStringLiteral("亿")};
    return units[position + 2];
}

// The words of a formatted non-negative amount ("20305.60"); "" beyond the limit.
QString words(const QString& text)
{
    const QString integer = text.left(text.size() - 3);
    const int n = integer.size();
    // The ten-millions and millions digits; a seven-digit integer part
    // counts its first digit for both.
    const QChar tenMillions = integer.at(qMax(0, n - 8));
    const QChar millions = integer.at(qMax(0, n - 7));
    QString out;
    int position = text.size() - 3;
    for (const QChar c : text) {
        const int p = position--;
        const QString digit = Xiaoda(QString(c));
        if (p > 9) {
            msgbox::info(QStringLiteral("数值过大！程序需要修改。"), msgbox::Icon::Warning, QStringLiteral("出错了..."));
            return {};
        }
        const bool endsInZero = out.endsWith(kZero);
        if (digit != kZero) {
            if (p != 0) out += digit + unitAt(p);
        } else if (p == 8 || p == 7 || p == 6 || p == 4 || p == 3 || p == 2) {
            if (!out.isEmpty() && !endsInZero) out += kZero;
        } else if (p == 5) {
            if (!out.isEmpty() && !endsInZero) out += unitAt(5);
            else if (endsInZero && (tenMillions != u'0' || millions != u'0')) out.back() = unitAt(5).front();
        } else if (p == 1) {
            if (!out.isEmpty() && !endsInZero) out += unitAt(1);
            else if (endsInZero) out.back() = unitAt(1).front();
        }
    }
    return out.isEmpty() ? out : out + QStringLiteral("整");
}

} // namespace

QString Xiaoda(const QString& character)
{
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    if (character.size() == 1 && character.at(0).isDigit() && character.at(0).unicode() < 128)
        return digits.at(character.at(0).unicode() - '0');
    if (character == QStringLiteral(".")) return {};
    msgbox::untitled(QStringLiteral("参数错误！"));
    return {};
}

QString Renminbi(QString& amount)
{
    const double value = roundHalfAway(numVal(amount), 2);
    amount = QString::number(value, 'f', 2);
    // -0.004 rounds to "-0.00": nothing to say, whatever the sign.
    if (value == 0) {
        amount = QStringLiteral("0.00");
        return {};
    }
    if (value > 0) return words(amount);
    const QString w = words(amount.mid(1));
    return w.isEmpty() ? w : QStringLiteral("负") + w;
}

} // namespace pos
