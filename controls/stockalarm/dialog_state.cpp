/*
 * Moves figures between the control, the dialog's boxes and the history record, with no widget or
 * database access. The boxes keep two safety stocks: ownSafety is the edited one, and safety
 * follows it only through recompute.
 */
#include "controls/stockalarm/dialog_state.h"

#include "controls/stockalarm/history.h"

namespace stockalarm {

DialogBoxes openingBoxes(const Figures& f, bool alarm, std::int32_t advice)
{
    DialogBoxes b;
    b.current = f.current;
    b.maximum = f.maximum;
    b.leadDays = f.leadDays;
    b.purchaseDays = f.purchaseDays;
    b.statDays = f.statDays;
    b.sold = f.sold;
    b.advice = alarm ? advice : 0;
    b.safety = f.safety;
    b.ownSafety = f.safety;
    b.alarm = alarm;
    return b;
}

double suggestionRate(const DialogBoxes& b)
{
    if (b.sold == 0 || b.statDays == 0) return 0;
    // Whole-number division on purpose of the type: 25 sold in 10 days give 2, not 2.5.
    return double(std::int64_t(b.sold) / b.statDays);
}

void setSuggestion(DialogBoxes& b, std::int32_t suggested) { b.suggested = suggested > b.maximum ? b.maximum : suggested; }

Recompute recompute(DialogBoxes& b)
{
    if (b.maximum == 0) {
        b.alarm = false;
        b.advice = 0;
        return Recompute::Done;
    }
    // Done before the period check, so a refused recompute still changes safety but leaves alarm
    // and advice as they were.
    b.safety = b.ownSafety;
    if (b.statDays <= 0) return Recompute::StatDaysNotPositive;
    const Advice a = singlePrecisionAdvice(
        {b.current, b.ownSafety, b.maximum, b.leadDays, b.purchaseDays, b.statDays, b.sold});
    b.alarm = a.alarm;
    b.advice = a.advice;
    return Recompute::Done;
}

Figures savedFigures(const DialogBoxes& b, std::int32_t current)
{
    // The safety slot takes ownSafety, even if recompute has not run since it was edited.
    return {current, b.ownSafety, b.maximum, b.leadDays, b.purchaseDays, b.statDays, b.sold};
}

void fillRecord(CRudivuzudStat& r, const DialogBoxes& b)
{
    // Barcode, ID and Date are left for the caller to set.
    r.CurrentRudivuzudSafty = b.safety;
    r.CurrentRudivuzud = b.current;
    r.InDate = b.purchaseDays;
    r.CurrentRudivuzudMax = b.maximum;
    r.InAdvance = b.leadDays;
    r.SaleNumber = b.sold;
    r.InNumber = b.advice;
    r.StatDate = b.statDays;
}

} // namespace stockalarm
