// A window's place on the screen with its frame: a window manager's title
// bar of 20 and borders of 1 and 5 around a client area.
#include "shell/screen_fit.h"

#include <gtest/gtest.h>

namespace {

// QMargins takes left, top, right, bottom, so the frame adds 2 to the width and 25 to the height.
const QMargins kFrame(1, 20, 1, 5);
const QRect kScreen(0, 0, 1024, 768);

TEST(ScreenFit, TheWholeFrameEndsWithinTheAvailableArea)
{
    // A client that fits is only moved: 1024 - 1 - 800 gives x 223 and 768 - 5 - 600 gives y 163.
    // One too large is cut to 1022 x 743.
    const struct {
        const char* what;
        QRect client, available, fitted;
    } cases[] = {
        {"fits: kept", {100, 100, 800, 600}, kScreen, {100, 100, 800, 600}},
        {"the screen's size under a frame", {0, 0, 1024, 768}, kScreen, {1, 20, 1022, 743}},
        {"past the bottom right: moved back", {900, 700, 800, 600}, kScreen, {223, 163, 800, 600}},
        {"a panel along the top", {0, 0, 1024, 768}, {0, 30, 1024, 738}, {1, 50, 1022, 713}},
        {"left of a second screen", {-500, 10, 800, 600}, {1024, 0, 1280, 1024}, {1025, 20, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect fitted = shell::fitFrameInto(c.client, kFrame, c.available);
        EXPECT_EQ(fitted, c.fitted);
        EXPECT_TRUE(c.available.contains(fitted.marginsAdded(kFrame)));
    }
}

TEST(ScreenFit, AFirstPlaceIsCentredAndCutToTheArea)
{
    const QRect large(0, 0, 1280, 1024);
    const QRect outer = shell::centreFrameIn({1024, 768}, kFrame, large).marginsAdded(kFrame);
    EXPECT_EQ(outer.size(), QSize(1026, 793));
    // The height left over is 1024 - 793 = 231, an odd number, so the centres may differ by one
    // pixel.
    EXPECT_LE((outer.center() - large.center()).manhattanLength(), 1);
    EXPECT_EQ(shell::centreFrameIn({1024, 768}, kFrame, kScreen), QRect(1, 20, 1022, 743));
}

} // namespace
