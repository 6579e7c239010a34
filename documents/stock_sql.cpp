#include "documents/stock_sql.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "platform/db/sql_text.h"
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
    // A whole number of up to 15 digits is its own text: most quantities.
    if (std::fabs(average) < 1e15 && average == std::trunc(average)) return average;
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
// A number, the common case, is settled by its first comparison.
QString sqlFigure(const QString& column)
{
    return db::filled("(CASE WHEN {c} < '' THEN {c} ELSE COALESCE({value}, 0) END)", {{"c", column}, {"value", sqlNumVal(column)}});
}

// The party a leg books a line of the work table `w` under.
QString lineParty(const StockLeg& leg, const QString& w)
{
    if (leg.role != 0 && leg.role != 1) return QStringLiteral("''");
    return db::filled("{w}.party{role}", {{"w", w}, {"role", QString::number(leg.role)}});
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
    return db::filled("CASE WHEN {w}.stock{leg} IS NULL THEN {made} ELSE {key} END",
                      {{"w", w}, {"leg", QString::number(leg)}, {"made", madeKey(l, w, reversal)}, {"key", key}});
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
    const QString anyParty =
        db::filled("(SELECT min(rowid) FROM {table} WHERE barcode = {key})", {{"table", table}, {"key", key}});
    if (party == QLatin1String("''")) return anyParty;
    return db::filled("CASE WHEN {party} = '' THEN {any} ELSE (SELECT rowid FROM {table} WHERE barcode = {key} "
                      "AND idname = {party} ORDER BY rowid LIMIT 1) END",
                      {{"table", table}, {"key", key}, {"party", party}, {"any", anyParty}});
}

QString stockRow(const StockLeg& l, const QString& w, bool reversal)
{
    return StockBook::firstStockRow(l.book, stockKey(l, w, reversal), stockParty(l, w));
}

QString inTurn(const QString& w, bool turns)
{
    if (!turns) return QStringLiteral("1");
    return db::filled("{w}.turn = (SELECT turn FROM stock_turn)", {{"w", w}});
}

QList<LegPlan> planLegs(const QList<StockLeg>& legs, const QList<int>& which, bool reversal, bool repeated)
{
    QList<LegPlan> plans;
    for (int i : which) {
        const StockLeg& l = legs.at(i);
        QList<int> ofBook;
        for (int j : which)
            if (legs.at(j).book == l.book) ofBook << j;
        LegPlan p;
        p.leg = i;
        p.numbered = !reversal && l.madeRowTakesPreviousNumber && i > 0;
        p.opensTurns = !findsAsItMakes(l, reversal);
        const QString target = db::filled("w.stock{leg}", {{"leg", QString::number(i)}});
        if (ofBook.size() == 1 && !p.numbered) {
            // Its made rows take nothing from another leg's: a line of a key
            // no other line has reaches a row no other line reaches.
            p.path = LegPlan::Path::Straight;
            p.gathered = p.fromGroups = repeated ? QStringLiteral("w.rep") : QString();
        } else if (!reversal && ofBook.size() == 2) {
            // The second leg of a line whose legs move one party's stock may
            // reach the row its first makes.
            p.path = LegPlan::Path::Paired;
            p.fromGroups = db::filled("(w.rep OR {first} = {second})",
                                      {{"first", stockParty(legs.at(ofBook.at(0)), QStringLiteral("w"))},
                                       {"second", stockParty(legs.at(ofBook.at(1)), QStringLiteral("w"))}});
            p.gathered = db::filled("w.rep OR ({target} IS NULL AND {apart})", {{"target", target}, {"apart", p.fromGroups}});
        } else {
            p.path = LegPlan::Path::Folded;
            p.gathered = repeated ? target + QStringLiteral(" IS NULL OR w.rep") : target + QStringLiteral(" IS NULL");
        }
        plans << p;
    }
    return plans;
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
    return factor ? db::filled("({factor}) * w.qty", {{"factor", QString::number(factor)}}) : QStringLiteral("0.0");
}

QString signedQty(const StockLeg& l)
{
    return db::filled("(({sign}) * w.qty)", {{"sign", QString::number(l.sign)}});
}

MadeFigures madeFigures(const StockLeg& l, bool reversal, const QStringList& lineColumns)
{
    const QString dq = timesQty(l.sign), dm = moneyMoved(l, reversal);
    switch (madeAs(l, reversal)) {
    case Made::Whole: return {QStringLiteral("w.qty"), sqlFigure(QStringLiteral("l.summoneny")), true};
    case Made::Sold: {
        const bool charged = lineColumns.contains(QStringLiteral("x_price")) && l.book != Book::Company;
        return {db::filled("({dq})", {{"dq", dq}}),
                db::filled("({dq} * {price})",
                           {{"dq", dq}, {"price", charged ? sqlFigure(QStringLiteral("l.x_price")) : QStringLiteral("0")}}),
                true};
    }
    case Made::Zero: break;
    }
    return {db::filled("(0.0 + {dq})", {{"dq", dq}}), db::filled("(0.0 + {dm})", {{"dm", dm}})};
}

// The money a line of the work table `w` moves on a row whose money follows each line.
QString moneyMoved(const StockLeg& l, bool reversal)
{
    if (!adds(l.value, reversal)) return QStringLiteral("0.0");
    return reversal ? db::filled("({sign}) * w.money", {{"sign", QString::number(l.sign)}})
                    : db::filled("({dq}) * w.price", {{"dq", timesQty(l.sign)}});
}

QString barcodeCostOf(const QString& barcode)
{
    return db::filled("COALESCE((SELECT {price} FROM price_table p WHERE p.barcode = {barcode} ORDER BY p.no1 DESC "
                      "LIMIT 1), article_cost({barcode}))",
                      {{"price", sqlFigure(QStringLiteral("p.price"))}, {"barcode", barcode}});
}

int costedLeg(const QList<StockLeg>& legs)
{
    int costed = -1;
    for (int i = 0; i < legs.size(); ++i) {
        const StockLeg& l = legs.at(i);
        if (l.value != Valuation::MovingAverage && !(l.value == Valuation::UnitCostKept && l.book == Book::Company))
            continue;
        // The lines hold one cost each.
        if (costed >= 0) throw db::DbError(QStringLiteral("a posting values at most one leg at a cost"));
        costed = i;
    }
    return costed;
}

QString averagePrice(const QString& last)
{
    return db::filled("(CASE WHEN {last}.cost <> 0 THEN {last}.cost ELSE {last}.price END)", {{"last", last}});
}

// The money a group leaves on its row; rowPrice is the row's own price.
QString finalMoney(Valuation v, bool reversal, const QString& rowPrice, const GroupFigures& f)
{
    if (adds(v, reversal)) return f.money;
    switch (v) {
    case Valuation::MovingAverage:
        return db::filled("{price} * {amount}", {{"price", averagePrice(f.last)}, {"amount", f.amount}});
    case Valuation::UnitCostKept:
        return db::filled("{price} * {amount}", {{"price", sqlFigure(rowPrice)}, {"amount", f.amount}});
    default: return db::filled("{last}.price * {amount}", {{"last", f.last}, {"amount", f.amount}});
    }
}

} // namespace documents::booking
