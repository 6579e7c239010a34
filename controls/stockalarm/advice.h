// The stock-alarm arithmetic: a daily sales rate, whether an article is
// short, and how much to buy. Widget-free, so the control, its stock dialog
// and the stock windows' alarm runs share one tested copy.
#pragma once

#include <cstdint>

namespace stockalarm {

// One article's figures as the control holds them.
struct Figures {
    std::int32_t current = 0;      // C, may be negative
    std::int32_t safety = 0;       // S
    std::int32_t maximum = 0;      // M; 0 switches the advice and the alarm off
    std::int32_t leadDays = 0;     // L
    std::int32_t purchaseDays = 0; // P
    std::int32_t statDays = 0;     // D
    std::int32_t sold = 0;         // Q, sold within D days
};

// A whole number as 32 bits, held at the nearest end when it lies beyond
// (figures far past any stock quantity).
std::int32_t saturate(std::int64_t v);
std::int32_t truncSaturate(double v);

// The calculator the control keeps: the last rate (a double) and alarm flag.
class AdviceCalc {
public:
    // Q / D, or 0 when D is not above 0; kept, and handed out as a float.
    float saleVelocity(const Figures& f);
    // The advice; sets the alarm flag (and the kept rate unless M = 0).
    std::int32_t advanceInNumber(const Figures& f);
    // The alarm flag after a fresh advanceInNumber.
    bool alarm(const Figures& f);

    double rate() const { return rate_; }
    bool alarmFlag() const { return alarm_; }

private:
    double rate_ = 0;
    bool alarm_ = false;
};

struct Advice {
    bool alarm = false;
    std::int32_t advice = 0;
};

// The stock dialog's recompute on its own fields: the same rule with the
// rate held in single precision and the shortfall entering the advice in
// single precision. D must be above 0; M = 0 gives no alarm and 0.
Advice singlePrecisionAdvice(const Figures& f);

} // namespace stockalarm
