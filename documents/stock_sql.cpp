#include "documents/stock_sql.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "platform/db/tuning.h"
#include "shell/formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace documents::booking {

// A moving-average cost is carried to 15 significant digits, never cut to
// cents, a half rounded away from zero as the number's text form rounds it.
double carriedCost(double average)
{
    // to_chars rounds exactly, 20 times faster than the text form, but a
    // half to even: an average whose 16th digit is a 5 (a half, or close
    // to one) takes the text form's way.
    if (std::isfinite(average) && average != 0) {
        char digits[40];
        const auto sixteen = std::to_chars(std::begin(digits), std::end(digits), average, std::chars_format::scientific, 15);
        if (*(std::find(digits, sixteen.ptr, 'e') - 1) != '5') {
            const auto fifteen =
                std::to_chars(std::begin(digits), std::end(digits), average, std::chars_format::scientific, 14);
            double carried = 0;
            if (std::from_chars(digits, fifteen.ptr, carried).ec == std::errc()) return carried;
        }
    }
    return QString::number(average, 'g', 15).toDouble();
}

// carried_cost(x) in SQL: carriedCost, so that a statement records costs
// to the same bit as a line at a time does.
void addCarriedCost(db::Database& d) { db::addNumberFunction(d, "carried_cost", &carriedCost); }

const QStringList& stockColumns(Book b)
{
    return b == Book::Company ? layout::kCompanyStock : layout::kCounterStock;
}

// A stored figure as numVal reads it: Null and text without a number are 0.
QString sqlFigure(const QString& column) { return QStringLiteral("COALESCE(%1, 0)").arg(sqlNumVal(column)); }

// The party a leg books a line of the work table `w` under.
QString lineParty(const StockLeg& leg, const QString& w)
{
    return leg.role == 0 || leg.role == 1 ? QStringLiteral("%1.party%2").arg(w).arg(leg.role) : QStringLiteral("''");
}

static QString barcodeAs(BarcodeForm form, const QString& w)
{
    return w + (form == BarcodeForm::Trimmed ? QStringLiteral(".key") : QStringLiteral(".barcode"));
}

QString stockKey(const StockLeg& leg, const QString& w, bool reversal)
{
    return barcodeAs(leg.rule(reversal).finds, w);
}

QString madeKey(const StockLeg& leg, const QString& w, bool reversal)
{
    return barcodeAs(leg.rule(reversal).makes, w);
}

bool findsAsItMakes(const StockLeg& leg, bool reversal)
{
    return leg.rule(reversal).finds == leg.rule(reversal).makes;
}

QString groupKey(int leg, const StockLeg& l, const QString& w, bool reversal)
{
    const QString key = stockKey(l, w, reversal);
    if (findsAsItMakes(l, reversal)) return key;
    return QStringLiteral("CASE WHEN %1.stock%2 IS NULL THEN %3 ELSE %4 END")
        .arg(w)
        .arg(leg)
        .arg(madeKey(l, w, reversal), key);
}

QString stockParty(const StockLeg& leg, const QString& w)
{
    return leg.book == Book::Company ? QStringLiteral("''") : lineParty(leg, w);
}

// The first counter row of a line's barcode in leg l's book, and of the
// line's party when it has one (`w` the lines: key, party0, party1).
QString counterRow(const StockLeg& l, const QString& w)
{
    const QString table = StockBook::counterTable(l.book), key = w + QStringLiteral(".key"),
                  party = lineParty(l, w);
    const QString anyParty = QStringLiteral("(SELECT min(rowid) FROM %1 WHERE barcode = %2)").arg(table, key);
    if (party == QLatin1String("''")) return anyParty;
    return QStringLiteral("CASE WHEN %3 = '' THEN %4 ELSE (SELECT min(rowid) FROM %1 WHERE barcode = %2 "
                          "AND idname = %3) END")
        .arg(table, key, party, anyParty);
}

QString stockRow(const StockLeg& l, const QString& w, bool reversal)
{
    return StockBook::firstStockRow(l.book, stockKey(l, w, reversal), stockParty(l, w));
}

QString inTurn(const QString& w)
{
    return QStringLiteral("%1.turn = (SELECT turn FROM stock_turn)").arg(w);
}

// Valuations whose money moves by each line's worth (the others value the
// row's quantity at one price at the end).
bool adds(Valuation v, bool reversal)
{
    if (v == Valuation::MovingAverage || v == Valuation::UnitCostKept) return false;
    return reversal || v != Valuation::LinePrice;
}

Made madeAs(const StockLeg& leg, bool reversal)
{
    if (!reversal && leg.value == Valuation::ListMoneyTaken) return Made::Sold;
    if (!reversal && leg.sign > 0 && leg.value != Valuation::UnitCostKept && !leg.posting.startsAtZero)
        return Made::Whole;
    return Made::Zero;
}

// A factor times the line's quantity; 0 stays a plain 0.
QString timesQty(int factor)
{
    return factor ? QStringLiteral("(%1) * w.qty").arg(factor) : QStringLiteral("0.0");
}

MadeFigures madeFigures(const StockLeg& l, bool reversal, const QStringList& lineColumns)
{
    const QString dq = timesQty(l.sign), dm = moneyMoved(l, reversal);
    switch (madeAs(l, reversal)) {
    case Made::Whole: return {QStringLiteral("w.qty"), sqlFigure(QStringLiteral("l.summoneny")), true};
    case Made::Sold:
        return {QStringLiteral("(%1)").arg(dq),
                QStringLiteral("(%1 * %2)").arg(dq, lineColumns.contains(QStringLiteral("x_price")) && l.book != Book::Company
                                                      ? sqlFigure(QStringLiteral("l.x_price"))
                                                      : QStringLiteral("0")),
                true};
    case Made::Zero: break;
    }
    return {QStringLiteral("(0.0 + %1)").arg(dq), QStringLiteral("(0.0 + %1)").arg(dm)};
}

// The money a line of the work table `w` moves on a row whose money follows each line.
QString moneyMoved(const StockLeg& l, bool reversal)
{
    if (!adds(l.value, reversal)) return QStringLiteral("0.0");
    return reversal ? QStringLiteral("(%1) * w.money").arg(l.sign)
                    : QStringLiteral("(%1) * w.price").arg(timesQty(l.sign));
}

// The moving-average price a row of a purchase group ends at: the cost the
// group's last line recorded (kept in stock_costs by line), or that line's
// price where the cost is 0.
QString averagePrice(const QString& last)
{
    return QStringLiteral("(CASE WHEN pt.price <> 0 THEN pt.price ELSE %1.price END)").arg(last);
}
QString latestCost(const QString& last)
{
    return QStringLiteral(" LEFT JOIN stock_costs pt ON pt.seq = %1.seq").arg(last);
}

// The money a group leaves on its row; rowPrice is the row's own price.
QString finalMoney(Valuation v, bool reversal, const QString& rowPrice, const GroupFigures& f)
{
    if (adds(v, reversal)) return f.money;
    switch (v) {
    case Valuation::MovingAverage: return QStringLiteral("%1 * %2").arg(averagePrice(f.last), f.amount);
    case Valuation::UnitCostKept: return QStringLiteral("%1 * %2").arg(sqlFigure(rowPrice), f.amount);
    default: return QStringLiteral("%1.price * %2").arg(f.last, f.amount);
    }
}

} // namespace documents::booking
