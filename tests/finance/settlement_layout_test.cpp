// The settlement window's layout rules for given sizes, per window.
#include "finance/settlement_layout.h"

#include <gtest/gtest.h>

using namespace finance;

namespace {

// Builds the design geometry of one window and applies the layout rules to it once, so a test
// starts from sizes that have already been laid out. A test that wants a resize passes the
// returned geometry to layoutSettlement again, since a rule that would give a negative size leaves
// the value found there.
SettlementGeometry laidOut(const SettlementMember& m, double w, double h)
{
    SettlementGeometry g = designGeometry(m);
    layoutSettlement(g, w, h, m);
    return g;
}

} // namespace

// Pins the rules at a size where none is skipped. Frame1 takes the window less 200 each way, and
// the rest follows Frame1: dj_grid is 8800 - 1830 = 6970 high, yfk_grid 11800 - 4715 = 7085 wide,
// Frame2 starts at 8800 - 2900 = 5900.
TEST(SettlementLayout, AWindowOf12000By9000PerMember)
{
    const struct {
        const SettlementMember* m;
        // The row without a party has no Frame5, so its payment grid starts at 600, level with
        // dj_grid. In the others Frame5 fills 505 to 1000 and the grid starts right under it.
        double gridTop;
        double paidLeft;
    } cases[] = {
        {&companyInCwnew(), 1000, 9185},
        {&companyYskCustomer(), 600, 9485},
        {&companyYskSaler(), 1000, 9485},
        {&companyYskZhuangui(), 1000, 9485},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m->window.toStdString());
        auto g = laidOut(*c.m, 12000, 9000);
        EXPECT_EQ(g["Frame1"], (TwipRect{100, 5, 11800, 8800}));
        EXPECT_EQ(g["Frame3"].width, 11800);
        EXPECT_EQ(g["labhead"].left, 5250);
        EXPECT_EQ(g["dj_grid"], (TwipRect{0, 600, 4665, 6970}));
        EXPECT_EQ(g["yfk_grid"], (TwipRect{4685, c.gridTop, 7085, 4400}));
        EXPECT_EQ(g["Frame2"], (TwipRect{4685, 5900, 7070, 2315}));
        EXPECT_EQ(g["Frame4"], (TwipRect{0, 7605, 4665, 615}));
        EXPECT_EQ(g["Toolbar1"], (TwipRect{0, 8240, 11800, 555}));
        // The totals sit 100 below the payment grid, whose height of 4400 is the same for both
        // tops: 1000 gives 5500, 600 gives 5100.
        const double totalsTop = c.gridTop + 4500;
        EXPECT_EQ(g["Label6"].top, totalsTop);
        EXPECT_EQ(g["lab_sjje"].top, totalsTop);
        EXPECT_EQ(g["Label6"].left, 5185);
        EXPECT_EQ(g["lab_yfje"].left, 6185);
        EXPECT_EQ(g["Label8"].left, 8185);
        EXPECT_EQ(g["lab_sjje"].left, c.paidLeft);
        EXPECT_EQ(g["query_frm"], (TwipRect{500, c.gridTop + 2050, 3495, 2655}));
        EXPECT_EQ(g.contains("Frame5"), c.m->hasParty());
        if (c.m->hasParty()) {
            EXPECT_EQ(g["Frame5"], (TwipRect{4685, 505, 7085, 495}));
        }
    }
}

TEST(SettlementLayout, SizesBelowZeroKeepTheirLastValue)
{
    const auto& m = companyInCwnew();
    auto g = laidOut(m, 12000, 9000);
    layoutSettlement(g, 11295, 9000, m);
    // The heading's left is (W - 1500) / 2, here 9795 / 2 = 4897.5. Twips stay fractional, and a
    // half is exact in a double, so plain equality holds.
    EXPECT_EQ(g["labhead"].left, 4897.5);

    // Minimised: every size rule would go negative and is skipped.
    const auto before = g;
    layoutSettlement(g, 0, 0, m);
    // Only sizes are protected from going below zero. A position is stored as computed: (0 - 1500)
    // / 2 = -750.
    EXPECT_EQ(g["labhead"].left, -750);
    EXPECT_EQ(g["Frame1"].width, before["Frame1"].width);
    EXPECT_EQ(g["dj_grid"].height, before["dj_grid"].height);
    EXPECT_EQ(g["yfk_grid"].height, before["yfk_grid"].height);
    // Positions are derived from the height that Frame1 kept, not from the window's zero height,
    // so the lower frames stay where they were.
    EXPECT_EQ(g["Frame2"].top, before["Frame1"].height - 2900);

    // W = 4800: the payment grid keeps its width and the frames follow it.
    g = laidOut(m, 12000, 9000);
    // Frame1 still gets 4800 - 200 = 4600, but the payment grid would get 4600 - 4715 = -115 and
    // keeps 7085. Frame2 is 15 narrower than the kept width, hence 7070.
    layoutSettlement(g, 4800, 9000, m);
    EXPECT_EQ(g["Frame1"].width, 4600);
    EXPECT_EQ(g["yfk_grid"].width, 7085);
    EXPECT_EQ(g["Frame2"].width, 7070);
    EXPECT_EQ(g["Frame5"].width, 7085);
    EXPECT_EQ(g["Frame2"].height, 2315);
    EXPECT_EQ(g["Frame4"].height, 615);
}

TEST(SettlementLayout, FifteenTwipsAPixel)
{
    // Each of the four values is rounded to the nearest pixel by itself: 1000 / 15 = 66.7 gives 67
    // and 7085 / 15 = 472.3 gives 472. The width is not taken from rounded edges, which would give
    // 785 - 312 = 473.
    EXPECT_EQ(toPixels({4685, 1000, 7085, 4400}), QRect(312, 67, 472, 293));
    EXPECT_EQ(toTwips(800), 12000);
}

TEST(SettlementLayout, TheCounterAndDistributorWindowsAt11625By7395)
{
    const struct {
        const SettlementMember* m;
        TwipRect heading;
        double okLeft;
    } cases[] = {
        {&zhuanguiYfkCompany(), {5062.5, 150, 1275, 240}, 720},
        {&zhuanguiYskSaler(), {5062.5, 150, 1275, 240}, 735},
        {&salerYfkCompany(), {5062.5, 150, 2895, 255}, 720},
        {&salerYskSaler(), {5062.5, 150, 2295, 255}, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m->window.toStdString());
        auto g = laidOut(*c.m, 11625, 7395);
        EXPECT_EQ(g["Frame1"], (TwipRect{100, 5, 11425, 7195}));
        EXPECT_EQ(g["Frame3"].width, 11425);
        EXPECT_EQ(g["labhead"], c.heading);
        EXPECT_EQ(g["dj_grid"], (TwipRect{0, 600, 4665, 5365}));
        EXPECT_EQ(g["yfk_grid"], (TwipRect{4685, 1000, 6710, 2795}));
        EXPECT_EQ(g["Frame2"], (TwipRect{4685, 4295, 6695, 2315}));
        EXPECT_EQ(g["Frame4"], (TwipRect{0, 6000, 4665, 615}));
        EXPECT_EQ(g["Toolbar1"], (TwipRect{0, 6635, 11425, 555}));
        for (const char* l : {"Label6", "lab_yfje", "Label8", "lab_sjje"}) EXPECT_EQ(g[l].top, 3895) << l;
        EXPECT_EQ(g["Label6"].left, 5185);
        EXPECT_EQ(g["lab_yfje"].left, 6185);
        EXPECT_EQ(g["Label8"].left, 8185);
        EXPECT_EQ(g["lab_sjje"].left, 9485);
        EXPECT_EQ(g["Frame5"], (TwipRect{4685, 505, 6710, 495}));
        EXPECT_EQ(g["query_frm"], (TwipRect{500, 3050, 3495, 2655}));
        EXPECT_EQ(g["queryokcmd"].left, c.okLeft);

        // Minimised: the sizes stay, the heading moves to -750.
        const auto before = g;
        layoutSettlement(g, 0, 0, *c.m);
        EXPECT_EQ(g["labhead"].left, -750);
        EXPECT_EQ(g["Frame1"], (TwipRect{100, 5, 11425, 7195}));
        EXPECT_EQ(g["dj_grid"].height, before["dj_grid"].height);
        EXPECT_EQ(g["yfk_grid"], before["yfk_grid"]);
        // Going back to the first size must restore the whole geometry, including the heading that
        // moved to -750, so no rule may build on a position left by an earlier pass.
        layoutSettlement(g, 11625, 7395, *c.m);
        EXPECT_EQ(g, before);
    }
}
