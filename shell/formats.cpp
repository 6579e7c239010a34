#include "shell/formats.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

double numVal(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') s += c;

    qsizetype i = 0;
    const qsizetype n = s.size();
    QString num;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) num += s[i++];
    bool digits = false, point = false;
    for (; i < n; ++i) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            num += s[i];
            digits = true;
        } else if (s[i] == u'.' && !point) {
            num += u'.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    // An exponent counts only when digits follow it.
    if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (s[j] == u'+' || s[j] == u'-')) exp += s[j++];
        const qsizetype startDigits = j;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) exp += s[j++];
        if (j > startDigits) num += exp;
    }
    return num.toDouble();
}

int itemTyped(const QStringList& items, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].contains(u'|') && keyBeforeBar(items[i]) == t) return i;
    return itemNamed(items, t);
}

QString fmtTyped(const QString& typed, int decimals)
{
    bool negative = false, point = false;
    QString whole, part; // the digits before and after the point
    qsizetype i = 0;
    QString s = typed;
    s.removeIf([](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; });
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    for (; i < s.size(); ++i) {
        if (s[i].isDigit() && s[i].unicode() < 128) (point ? part : whole) += s[i];
        else if (s[i] == u'.' && !point) point = true;
        else break;
    }
    // The places kept, then the first one dropped decides; a carry runs
    // up through the nines.
    const bool up = part.size() > decimals && part[decimals] >= u'5';
    QString digits = (whole.isEmpty() ? QStringLiteral("0") : whole) + part.leftJustified(decimals, u'0', true);
    for (qsizetype k = digits.size() - 1; up && k >= 0; --k) {
        if (digits[k] != u'9') {
            digits[k] = QChar(digits[k].unicode() + 1);
            break;
        }
        digits[k] = u'0';
        if (k == 0) digits.prepend(u'1');
    }
    QString number = digits.left(digits.size() - decimals);
    while (number.size() > 1 && number.front() == u'0') number.remove(0, 1);
    const QString places = digits.right(decimals);
    const bool zero = (number + places).count(u'0') == number.size() + places.size();
    return (negative && !zero ? QStringLiteral("-") : QString()) + number +
           (decimals > 0 ? u'.' + places : QString());
}

double roundHalfAway(double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    // A value typed as a half (2.675, stored as 2.67499999...) lands a unit
    // or two in the last place below it; a nudge of two units lifts it back,
    // far too little to move any amount of the money range by a cent.
    return std::round(value * f * kRoundingNudge) / f;
}

QString sqlNumVal(const QString& column)
{
    // real_of reads the leading number of a text as numVal does (SQLite's
    // cast, to the nearest double); numVal also skips blanks anywhere and
    // takes "d" for the exponent's "e".
    QString text = column;
    for (const char* blank : {"' '", "char(9)", "char(10)", "char(13)"})
        text = QStringLiteral("replace(%1, %2, '')").arg(text, QLatin1String(blank));
    text = QStringLiteral("replace(replace(%1, 'd', 'e'), 'D', 'e')").arg(text);
    // Every number sorts before every text: "< ''" settles the common case,
    // a number, without typeof()'s call on each row.
    return QStringLiteral("(CASE WHEN %1 < '' THEN %1 WHEN typeof(%1) = 'text' THEN real_of(%2) ELSE %1 END)")
        .arg(column, text);
}

QString sqlTrim(const QString& expression)
{
    // Every connection has trimmed(), QString::trimmed's own blanks.
    return QStringLiteral("trimmed(%1)").arg(expression);
}

QString sqlRoundHalfAway(const QString& expression, int decimals)
{
    // The same steps as roundHalfAway, nudge included; the cast to integer
    // cuts toward zero, so the half is added to the size and the sign put back.
    const QString f = QString::number(std::pow(10.0, decimals), 'f', 0);
    return QStringLiteral("(CASE WHEN (%1) < 0 THEN -1 ELSE 1 END * CAST(abs(%1) * %2.0 * %3 + 0.5 AS INTEGER) / %2.0)")
        .arg(expression, f, QString::number(kRoundingNudge, 'g', 17));
}

QString sqlRoundedNumVal(const QString& column, int decimals)
{
    // A stored number (the common case, settled by one comparison) is
    // rounded by one call of the connection's round_half_away(), the same
    // steps in the same double operations; anything else takes the SQL form.
    const QString f = QString::number(std::pow(10.0, decimals), 'f', 0);
    return QStringLiteral("(CASE WHEN %1 < '' THEN round_half_away(%1, %2.0, %3) ELSE %4 END)")
        .arg(column, f, QString::number(kRoundingNudge, 'g', 17), sqlRoundHalfAway(sqlNumVal(column), decimals));
}

QString sqlNumbersTotal(const QString& column, int decimals)
{
    if (decimals < 0) return QStringLiteral("numbers_total(%1)").arg(column);
    const QString f = QString::number(std::pow(10.0, decimals), 'f', 0);
    return QStringLiteral("numbers_total(%1, %2.0, %3)").arg(column, f, QString::number(kRoundingNudge, 'g', 17));
}

namespace {
QString grouped(double value, int decimals)
{
    const double r = roundHalfAway(value, decimals);
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    QString s = c.toString(std::fabs(r), 'f', decimals);
    return s;
}
} // namespace

QString fmtQty(double qty)
{
    const double r = roundHalfAway(qty, 0);
    return (r < 0 ? QStringLiteral("-") : QString()) + grouped(qty, 0);
}

QString fmtAmount(double amount)
{
    const double r = roundHalfAway(amount, 2);
    return (r < 0 ? QStringLiteral("-") : QString()) + grouped(amount, 2);
}

QString fmtMoney(double amount)
{
    const double r = roundHalfAway(amount, 2);
    return (r < 0 ? QStringLiteral("-￥") : QStringLiteral("￥")) + grouped(amount, 2);
}

QString cellText(const QVariant& value, CellFormat format)
{
    if (value.isNull()) return {};
    switch (format) {
    case CellFormat::Price: return QStringLiteral("￥") + QString::number(roundHalfAway(numVal(value.toString()), 2), 'f', 2);
    case CellFormat::Amount: return fmtAmount(numVal(value.toString()));
    case CellFormat::Quantity: return fmtQty(numVal(value.toString()));
    case CellFormat::Money: return fmtMoney(numVal(value.toString()));
    case CellFormat::Percent: return QString::number(numVal(value.toString()) * 100, 'f', 2) + u'%';
    case CellFormat::Text:
    case CellFormat::Number: break;
    }
    return value.toString();
}

Qt::Alignment cellAlignment(CellFormat format)
{
    return (format == CellFormat::Text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

QVariant cellData(const QVariant& value, CellFormat format, int role)
{
    if (role == Qt::DisplayRole) return cellText(value, format);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(cellAlignment(format));
    return {};
}

QString isoDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString keyBeforeBar(const QString& comboText, QString* afterBar)
{
    const QString t = comboText.trimmed();
    const qsizetype bar = t.indexOf(u'|');
    if (bar < 0) {
        if (afterBar) afterBar->clear();
        return t;
    }
    if (afterBar) *afterBar = t.mid(bar + 1);
    return t.left(bar).trimmed();
}

int itemNamed(const QStringList& items, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return -1;
    int found = -1;
    for (int i = 0; i < items.size(); ++i) {
        QString name;
        keyBeforeBar(items[i], &name);
        const bool names = items[i].trimmed().compare(t, Qt::CaseInsensitive) == 0 ||
                           (items[i].contains(u'|') && name.trimmed().compare(t, Qt::CaseInsensitive) == 0);
        if (!names) continue;
        if (found >= 0) return -1;
        found = i;
    }
    return found;
}

QString withoutControls(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text;
}
