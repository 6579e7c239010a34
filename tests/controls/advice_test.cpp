// The stock-alarm arithmetic, on the calculator and again through the
// control's dispatch interface as the stock windows drive it.
#include "controls/stockalarm/advice.h"
#include "controls/stockalarm/rudivuzudctrl.h"

#include <gtest/gtest.h>

using namespace stockalarm;

namespace {

struct AdviceCase {
    Figures f; // C, S, M, L, P, D, Q
    bool alarm;
    std::int32_t advice;
};

const AdviceCase kCases[] = {
    {{20, 10, 100, 5, 10, 30, 90}, true, 50},
    {{0, 10, 100, 5, 10, 30, 90}, true, 55},   // no stock: the second branch
    {{1, 10, 100, 5, 10, 30, 90}, true, 69},   // stock 1: the first branch, far from 55
    {{20, 10, 60, 5, 10, 30, 90}, true, 40},   // 50 capped to 60 - 20
    {{20, 10, 100, 5, 10, 30, 100}, true, 56}, // 56.67 truncated
    {{-10, 10, 100, 5, 10, 30, 90}, true, 80},
    {{25, 10, 100, 5, 10, 30, 90}, false, 0},  // shortfall exactly 0
    {{120, 10, 100, 5, 10, 30, 90}, false, -20}, // above the maximum: negative
    {{20, 10, 100, 5, 10, 0, 90}, false, 0},   // no period: rate 0
    {{0, 10, 100, 5, 10, 0, 90}, true, 10},
    {{0, 10, 0, 5, 10, 30, 90}, false, 0},     // no maximum: off
    {{-50, 10, 0, 5, 10, 30, 90}, false, 0},
    // Beyond any stock quantity the advice saturates instead of wrapping.
    {{1, 0, 2147483647, 2147483647, 2147483647, 1, 2147483647}, true, 2147483646},
};

void PrintTo(const AdviceCase& c, std::ostream* os)
{
    *os << "C " << c.f.current << " S " << c.f.safety << " M " << c.f.maximum << " L " << c.f.leadDays << " P "
        << c.f.purchaseDays << " D " << c.f.statDays << " Q " << c.f.sold;
}

class AdviceTable : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(AdviceTable, OnTheCalculator)
{
    const AdviceCase& c = GetParam();
    AdviceCalc calc;
    // Alarm alone is enough, and the advice is the same before and after it.
    EXPECT_EQ(calc.alarm(c.f), c.alarm);
    EXPECT_EQ(calc.advanceInNumber(c.f), c.advice);
    EXPECT_EQ(calc.alarm(c.f), c.alarm);
    EXPECT_EQ(calc.advanceInNumber(c.f), c.advice);
}

TEST_P(AdviceTable, ThroughDispatchInTheHostsOrder)
{
    const AdviceCase& c = GetParam();
    CRudivuzudCtrl ctrl;
    const std::pair<int, std::int32_t> puts[] = {
        {dispidCurrentRudivuzudMax, c.f.maximum}, {dispidCurrentRudivuzud, c.f.current}, {dispidCurrentRudivuzudSafty, c.f.safety},
        {dispidDatePrv, c.f.leadDays},            {dispidDateStat, c.f.statDays},       {dispidSaleNumber, c.f.sold},
        {dispidInDate, c.f.purchaseDays}};
    // The hosts pass doubles: whole ones come through unchanged.
    for (const auto& [dispid, v] : puts) ASSERT_TRUE(ctrl.put(dispid, double(v)).ok()) << dispid;
    ctrl.call(dispidAdvanceInNumber);
    const activex::Result alarm = ctrl.call(dispidAlarm);
    ASSERT_TRUE(alarm.ok());
    EXPECT_EQ(alarm.value.toBool(), c.alarm);
    EXPECT_EQ(ctrl.call(dispidAdvanceInNumber).value.toInt(), c.advice);
}

INSTANTIATE_TEST_SUITE_P(WorkedRows, AdviceTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AdviceCase>& info) { return "row" + std::to_string(info.index); });

TEST(Advice, FiguresOnlyALoadedStateCanHoldSaturate)
{
    AdviceCalc calc;
    // A shortfall past the 32-bit range: the advice holds at the top.
    EXPECT_EQ(calc.advanceInNumber({-10, 2147483647, 2147483647, 0, 0, 30, 90}), 2147483647);
    // A negative maximum below the stock: M - C holds at the bottom.
    EXPECT_EQ(calc.advanceInNumber({5, 0, -2147483647, 0, 0, 30, 0}), -2147483647 - 1);
}

TEST(Advice, RateFollowsTheCurrentPeriodAndIsHandedOutAsFloat)
{
    AdviceCalc calc;
    Figures f{20, 10, 100, 5, 10, 30, 100};
    EXPECT_EQ(calc.saleVelocity(f), 3.3333333f);
    EXPECT_EQ(calc.rate(), 100.0 / 30.0);
    f.statDays = 0; // after a run with 30 days, no period means no rate
    calc.advanceInNumber(f);
    EXPECT_EQ(calc.rate(), 0.0);
    // No maximum forms no rate: the kept one stays.
    calc.saleVelocity({0, 0, 0, 0, 0, 30, 90});
    calc.advanceInNumber({0, 0, 0, 0, 0, 30, 30});
    EXPECT_EQ(calc.rate(), 3.0);
}

TEST(Advice, TheDialogsRecomputeRunsInSinglePrecision)
{
    // Same answers as the control on the worked rows that have a period.
    for (const AdviceCase& c : kCases) {
        if (c.f.statDays <= 0 || c.f.maximum == 0 || c.f.leadDays > 1000) continue;
        const Advice a = singlePrecisionAdvice(c.f);
        EXPECT_EQ(a.alarm, c.alarm) << c.f.current;
        EXPECT_EQ(a.advice, c.advice) << c.f.current;
    }
    // 10 sold in 3 days over a lead time of 3: the double rate makes the
    // lead-time sales a hair above 10, the float rate a hair below.
    const Figures f{7, 0, 1000000, 3, 0, 3, 10};
    AdviceCalc calc;
    EXPECT_EQ(calc.advanceInNumber(f), 13);
    EXPECT_EQ(singlePrecisionAdvice(f).advice, 12);
}

} // namespace
