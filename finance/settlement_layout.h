// Where the controls of a settlement window stand for a window size: the
// window's fixed list of rules over the inner width and height, in twips,
// as a pure function of the controls' present places, so that a size is
// laid out (and tested) without a window. A width or height that would
// come out negative is not applied; the control keeps what it had.
#pragma once

#include "finance/settlement_member.h"

#include <QHash>
#include <QRect>
#include <QString>

namespace finance {

struct TwipRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const TwipRect&) const = default;
};

// Control name -> place in its container, in twips.
using SettlementGeometry = QHash<QString, TwipRect>;

// The design places of the member's controls before the first layout.
SettlementGeometry designGeometry(const SettlementMember& m);
// Runs the rules for an inner size W x H on the places given.
void layoutSettlement(SettlementGeometry& g, double width, double height, const SettlementMember& m);

inline constexpr double kTwipsPerPixel = 15;
QRect toPixels(const TwipRect& r);
double toTwips(int pixels);

} // namespace finance
