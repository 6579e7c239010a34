/*
 * Keeps the places of a settlement window's controls as a map from name to rectangle and
 * recomputes them for a window size. designGeometry supplies the starting map, layoutSettlement
 * rewrites part of it in place, and toPixels and toTwips convert between twips and pixels. Since a
 * negative size is skipped, the map carries state from one layout to the next.
 */
#include "finance/settlement_layout.h"

#include <cmath>

namespace finance {

// Entries written as {} stay zero until layoutSettlement has run, which also fills in zero widths
// such as Frame3's. The entry and query fields keep the figures given here, as no rule moves them.
SettlementGeometry designGeometry(const SettlementMember& m)
{
    const SettlementLayoutDeltas& d = m.layout;
    SettlementGeometry g{
        {"Frame1", {}},
        {"Frame3", {0, -100, 0, 495}},
        {"labhead", {0, 150, d.headingWidth, d.headingHeight}},
        {"dj_grid", {}},
        {"yfk_grid", {}},
        {"Frame2", {0, 0, 0, 2315}},
        {"Frame4", {0, 0, 0, 615}},
        {"Toolbar1", {0, 0, 0, 555}},
        {"query_frm", {0, 0, 3495, 2655}},
        {"Label6", {0, 0, 975, 615}},
        {"lab_yfje", {0, 0, 1935, 255}},
        {"Label8", {0, 0, 1065, 495}},
        {"lab_sjje", {0, 0, d.paidTotalWidth, 255}},
        {"Op_all", {240, 240, 975, 255}},
        {"op_yjz", {1320, 240, 975, 255}},
        {"op_wjz", {2640, 240, 975, 255}},
        {"Label7", {840, 360, 975, 375}},
        {"cb_oldnum", {2040, 360, 1455, 285}},
        {"Label4", {3840, 360, 975, 375}},
        {"Cb_type", {4800, 360, 1455, 315}},
        {"Label2", {840, 840, 975, 375}},
        {"yfje", {2040, 840, 1455, 315}},
        {"Label3", {3840, 840, 975, 375}},
        {"sjje", {4800, 840, 1455, 315}},
        {"Label1_0", {840, 1320, 735, 255}},
        {"txt_date", {2040, 1320, 1455, 315}},
        {"chdate", {3240, 1320, 300, 300}},
        {"Label5", {d.memoLabelLeft, 1800, 975, 375}},
        {"txtmemo", {2040, 1800, 4455, 315}},
        {"Label1_15", {480, 480, 975, 255}},
        {"cx_cb_dh", {1560, 360, 1335, 315}},
        {"Label1_16", {480, 960, 975, 255}},
        {"txt_query_date", {1560, 840, 1335, 270}},
        {"datesqltxt1", {2610, 840, 300, 300}},
        {"queryokcmd", {d.queryOkLeft, 2040, 855, 375}},
        {"querycancelcmd", {1920, 2040, 855, 375}},
    };
    // Without a party these keys are absent. layoutSettlement asks hasParty() too, because writing
    // through g["Frame5"] would insert the entry.
    if (m.hasParty()) {
        g.insert("Frame5", {});
        g.insert("Label9", {240, 180, 1575, 255});
        g.insert("la_sup", {d.partyLeft, 180, 4215, 255});
        g.insert("Label1_17", {480, 1440, 975, 255});
        g.insert("cb_saler", {1560, 1320, 1335, 315});
    }
    return g;
}

// The statements run in order of dependency: Frame1, the document grid, the payment grid, then
// what hangs on them. For W = 12000 and H = 9000, Frame1 becomes 11800 x 8800, the document grid
// 4665 x 6970, and the payment grid starts at 4685 and is 11800 - 4665 - 50 = 7085 wide.
void layoutSettlement(SettlementGeometry& g, double W, double H, const SettlementMember& m)
{
    // Sizes below zero are not applied; positions are.
    auto width = [&](const char* c, double v) { if (v >= 0) g[c].width = v; };
    auto height = [&](const char* c, double v) { if (v >= 0) g[c].height = v; };
    auto& frame1 = g["Frame1"];
    frame1.top = 5;
    frame1.left = 100;
    width("Frame1", W - 200);
    height("Frame1", H - 200);
    width("Frame3", g["Frame1"].width);
    g["labhead"].left = (W - 1500) / 2;
    auto& dj = g["dj_grid"];
    dj.top = 600;
    dj.left = 0;
    height("dj_grid", H - 2030);
    width("dj_grid", 4665);
    auto& yfk = g["yfk_grid"];
    yfk.top = m.layout.paymentGridTop;
    yfk.left = g["dj_grid"].width + 20;
    width("yfk_grid", g["Frame1"].width - g["dj_grid"].width - 50);
    height("yfk_grid", H - 4600);
    g["Frame2"].left = g["yfk_grid"].left;
    g["Frame2"].top = g["Frame1"].height - 2900;
    width("Frame2", g["yfk_grid"].width - 15);
    g["Frame4"].left = 0;
    // Frame4 is 615 high, so it ends at H - 780, 20 above the toolbar's top at H - 760.
    g["Frame4"].top = g["dj_grid"].height + 635;
    width("Frame4", g["dj_grid"].width);
    g["Toolbar1"].left = 0;
    g["Toolbar1"].top = g["Frame1"].height - 560;
    width("Toolbar1", g["Frame1"].width);
    // A copy, not a reference: operator[] on a QHash may insert and so move its entries.
    const TwipRect grid = g["yfk_grid"];
    for (const char* c : {"Label6", "Label8", "lab_yfje", "lab_sjje"}) g[c].top = grid.top + grid.height + 100;
    g["Label6"].left = grid.left + 500;
    g["lab_yfje"].left = grid.left + 1500;
    g["Label8"].left = grid.left + 3500;
    g["lab_sjje"].left = grid.left + m.layout.paidTotalOffset;
    if (m.hasParty()) {
        g["Frame5"].top = g["dj_grid"].top - 95;
        g["Frame5"].left = grid.left;
        width("Frame5", grid.width);
        height("Frame5", 495);
    }
    g["query_frm"].top = grid.top + 2050;
    g["query_frm"].left = g["dj_grid"].left + 500;
}

QRect toPixels(const TwipRect& r)
{
    // Each number is rounded by itself, halves away from zero: 4685 twips give 312 pixels, which
    // toTwips turns back into 4680.
    auto px = [](double twips) { return int(std::lround(twips / kTwipsPerPixel)); };
    return {px(r.left), px(r.top), px(r.width), px(r.height)};
}

double toTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

} // namespace finance
