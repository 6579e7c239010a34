/*
 * Gives the starting places and adapts them to a window size by editing the map in place. The
 * order of steps matters: Frame4, labhead and Frame5 take their top from an entry set earlier in
 * the same call.
 */
#include "finance/statement_layout.h"

namespace finance {

SettlementGeometry statementDesign()
{
    return {
        {"Frame1", {}},
        {"Frame4", {0, 0, 0, 700}},
        {"labhead", {0, 0, 4000, 375}},
        {"frmQuery", {0, 700, 3100, 0}},
        {"DBGrid1", {3200, 700, 0, 0}},
        {"Frame5", {3200, 0, 7000, 1000}},
        {"Toolbar2", {0, 0, 0, 555}},
    };
}

void layoutStatement(SettlementGeometry& g, double W, double H)
{
    auto width = [&](const char* c, double v) { if (v >= 0) g[c].width = v; };
    auto height = [&](const char* c, double v) { if (v >= 0) g[c].height = v; };
    g["Frame1"].top = 5;
    g["Frame1"].left = 100;
    height("Frame1", H - 200);
    width("Frame1", W - 200);
    // 5 - 100 gives -95, which puts labhead at 155; only widths and heights are checked for
    // negative values.
    g["Frame4"].top = g["Frame1"].top - 100;
    width("Frame4", W - 200);
    height("frmQuery", H - 1800);
    g["Toolbar2"].top = H - 790;
    width("Toolbar2", W - 250);
    width("DBGrid1", W - 3400);
    height("DBGrid1", H - 4000);
    g["Frame5"].top = g["Toolbar2"].top - 1240;
    g["labhead"].top = g["Frame4"].top + 250;
    g["labhead"].left = (W - 2000) / 2;
}

} // namespace finance
