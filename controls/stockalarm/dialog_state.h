// What the stock dialog does to its figures, apart from its widgets: the
// boxes as numbers, the safety-stock suggestion, "重新统计" and the record
// that " 保存退出" appends.
#pragma once

#include "controls/stockalarm/advice.h"

#include <cstdint>

namespace stockalarm {

class CRudivuzudStat;

struct DialogBoxes {
    std::int32_t current = 0;      // "当前库存："
    std::int32_t maximum = 0;      // "最大库存："
    std::int32_t leadDays = 0;     // "进货提前期："
    std::int32_t purchaseDays = 0; // "进货天数："
    std::int32_t statDays = 0;     // "统计天数："
    std::int32_t sold = 0;         // "销售数量："
    std::int32_t advice = 0;       // "建议进货量："
    std::int32_t safety = 0;       // "当前安全库存:"
    std::int32_t ownSafety = 0;    // "自设安全库存:"
    std::int32_t suggested = 0;    // "建议安全库存:"
    bool alarm = false;            // the lamps
};

// The boxes a dialog opens with, from the control's figures and alarm.
DialogBoxes openingBoxes(const Figures& f, bool alarm, std::int32_t advice);

// The current rate for the suggestion: sold / days as a whole number when
// both are non-zero, else 0.
double suggestionRate(const DialogBoxes& b);
// The suggestion, never above the maximum (also when that is 0).
void setSuggestion(DialogBoxes& b, std::int32_t suggested);

enum class Recompute { Done, StatDaysNotPositive };
// "重新统计" on the boxes: with no maximum, no alarm and advice 0; else the
// own safety stock becomes the current one and, when the statistics period
// is positive, the alarm and advice follow in single precision.
Recompute recompute(DialogBoxes& b);

// The figures " 保存退出" writes back into the control.
Figures savedFigures(const DialogBoxes& b, std::int32_t current);
// The history record " 保存退出" appends.
void fillRecord(CRudivuzudStat& record, const DialogBoxes& b);

} // namespace stockalarm
