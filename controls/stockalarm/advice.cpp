#include "controls/stockalarm/advice.h"

#include <cmath>
#include <limits>

namespace stockalarm {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Steps 5 and 6 of the rule, given the rate and the shortfall x as the
// advice sees it. The two branches differ on purpose: with stock at hand the
// lead-time sales count twice, with none they count once.
std::int32_t cappedAdvice(const Figures& f, double rate, double x, bool alarmed)
{
    const double span = double(std::int64_t(f.leadDays) + f.purchaseDays);
    std::int32_t v = 0;
    if (alarmed) v = truncSaturate(f.current != 0 ? span * rate - x : span * rate + f.safety);
    if (std::int64_t(f.current) + v > f.maximum) v = saturate(std::int64_t(f.maximum) - f.current);
    return v;
}

double shortfall(const Figures& f, double rate)
{
    return double(std::int64_t(f.current) - f.safety) - f.leadDays * rate;
}

} // namespace

std::int32_t saturate(std::int64_t v) { return v < kMin ? kMin : v > kMax ? kMax : std::int32_t(v); }

std::int32_t truncSaturate(double v)
{
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    return t < kMin ? kMin : t > kMax ? kMax : std::int32_t(t);
}

float AdviceCalc::saleVelocity(const Figures& f)
{
    rate_ = f.statDays > 0 ? double(f.sold) / double(f.statDays) : 0.0;
    return float(rate_);
}

std::int32_t AdviceCalc::advanceInNumber(const Figures& f)
{
    if (f.maximum == 0) {
        alarm_ = false;
        return 0;
    }
    saleVelocity(f);
    const double x = shortfall(f, rate_);
    alarm_ = x < 0;
    return cappedAdvice(f, rate_, x, alarm_);
}

bool AdviceCalc::alarm(const Figures& f)
{
    advanceInNumber(f);
    return alarm_;
}

Advice singlePrecisionAdvice(const Figures& f)
{
    if (f.maximum == 0 || f.statDays <= 0) return {};
    const float rate = float(f.sold) / float(f.statDays);
    const double x = shortfall(f, rate);
    const bool alarmed = x < 0;
    return {alarmed, cappedAdvice(f, rate, double(float(x)), alarmed)};
}

} // namespace stockalarm
