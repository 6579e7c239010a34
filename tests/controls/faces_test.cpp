// The shaded button's faces, built with the noise fixed so that a pattern
// can be read pixel by pixel.
#include "controls/shadebutton/faces.h"
#include "controls/shadebutton/shadedbutton.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace shadebutton;

namespace {

const SystemColours kSystem{qRgb(128, 128, 128), qRgb(200, 100, 50), qRgb(255, 255, 255), qRgb(0, 0, 128)};

// A generator whose noise term is 0 at granularity g: R / D - g = 0.
NoiseSource silent(int g)
{
    const int D = 32767 / std::max(1, 2 * g);
    return [r = g * D] { return r; };
}

ShadedFaces build(int w, int h, int type, int g, int coloring = 0, std::uint32_t colour = 0, int highlight = 10)
{
    ShadedFaces f;
    BuildFaces(f, {w, h, 4, type, std::uint8_t(g), std::uint8_t(highlight), std::uint8_t(coloring), colour}, kSystem, silent(g));
    return f;
}

TEST(Faces, PaletteRampsFromShadowOverFaceToHighlight)
{
    const ShadedFaces f = build(40, 20, 0, 18);
    EXPECT_EQ(f.normal.paletteCount(), 256);
    EXPECT_EQ(f.normal.paletteEntry(0), qRgb(128, 128, 128));
    EXPECT_EQ(f.normal.paletteEntry(64), qRgb(164, 114, 89));
    // The second ramp writes entry 128 last: (127 x face + highlight) / 128.
    EXPECT_EQ(f.normal.paletteEntry(128), qRgb(200, 101, 51));
    EXPECT_EQ(f.normal.paletteEntry(255), qRgb(255, 255, 255));
    // The hover face leans 10 % toward the selection colour; pressed is a copy.
    EXPECT_EQ(f.hover.paletteEntry(255), qRgb(229, 229, 242));
    EXPECT_EQ(f.pressed.paletteEntry(255), f.hover.paletteEntry(255));
    EXPECT_EQ(f.disabled.paletteEntry(255), f.normal.paletteEntry(255));
    EXPECT_EQ(f.focusH.paletteEntry(128), qRgb(200, 101, 51));
}

TEST(Faces, ColoringTintsTheFaceOnly)
{
    // Coloring 100 and above: one flat colour (red 15 from a system-colour
    // reference, whose high byte is not translated).
    for (int coloring : {100, 150}) {
        const ShadedFaces f = build(30, 12, 7, 18, coloring, 0x8000000F);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(f.normal.paletteEntry(i), qRgb(15, 0, 0)) << coloring << " " << i;
        EXPECT_EQ(f.disabled.paletteEntry(77), qRgb(15, 0, 0));
        EXPECT_EQ(f.focusH.paletteEntry(0), qRgb(128, 128, 128));
    }
    CPaletteBitmap b;
    ASSERT_TRUE(b.Create(2, 2, 8));
    b.SetPaletteEntry(3, 100, 0, 200);
    b.BlendPalette(0x0000FF, 50); // halfway to pure red
    EXPECT_EQ(b.paletteEntry(3), qRgb(177, 0, 100));
}

TEST(Faces, Type7HasRoundedBandsAtBothEnds)
{
    // With g = 0 and no noise a band pixel never equals the bump beneath it,
    // so the band columns are where type 7 differs from type 4.
    const ShadedFaces bar = build(120, 40, 7, 0), bump = build(120, 40, 4, 0);
    auto bands = [&](int row) {
        std::vector<int> cols;
        for (int x = 0; x < 120; ++x)
            if (bar.normal.pixel(x, row) != bump.normal.pixel(x, row)) cols.push_back(x);
        return cols;
    };
    std::vector<int> row20;
    for (int x = 0; x <= 15; ++x) row20.push_back(x);
    for (int x = 105; x <= 119; ++x) row20.push_back(x);
    EXPECT_EQ(bands(20), row20);
    EXPECT_EQ(bands(39), (std::vector<int>{0, 1, 119}));
    EXPECT_TRUE(bands(0).empty());
    EXPECT_EQ(bar.normal.pixel(0, 20), 255);  // lit at the left
    EXPECT_EQ(bar.normal.pixel(119, 20), 8);  // shaded at the right
    // One pixel high: no bands, only the bump.
    EXPECT_EQ(build(30, 1, 7, 0).normal.pixel(3, 0), build(30, 1, 4, 0).normal.pixel(3, 0));
    // Narrower than 6 pixels: no bands either.
    const ShadedFaces narrow = build(5, 10, 7, 0), narrowBump = build(5, 10, 4, 0);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(narrow.normal.pixel(x, 5), narrowBump.normal.pixel(x, 5));
}

TEST(Faces, PatternValues)
{
    // Type 5 at g = 0: the leftmost column computes to 256 and wraps to 0.
    const ShadedFaces bump = build(50, 20, 5, 0);
    for (int r = 0; r < 20; ++r) EXPECT_EQ(bump.normal.pixel(0, r), 0) << r;
    // Type 6 stays within [g, 255 - g] before its noise.
    const ShadedFaces cross = build(60, 30, 6, 18);
    int low = 255, high = 0;
    for (int r = 0; r < 30; ++r)
        for (int x = 0; x < 60; ++x) {
            low = std::min<int>(low, cross.normal.pixel(x, r));
            high = std::max<int>(high, cross.normal.pixel(x, r));
        }
    EXPECT_EQ(low, 18);
    EXPECT_EQ(high, 237);
    // Rows count from the bottom: type 2 is dark at the bottom.
    const ShadedFaces vertical = build(10, 20, 2, 0);
    EXPECT_EQ(vertical.normal.pixel(0, 0), 0);
    EXPECT_EQ(vertical.normal.image().pixelIndex(0, 19), 0);
    EXPECT_EQ(vertical.normal.pixel(0, 19), (255 * 19) / 20);
    // Noise spans -g..+g: the generator's top value adds g.
    ShadedFaces noisy;
    BuildFaces(noisy, {4, 4, 4, 0, 18, 10, 0, 0}, kSystem, [] { return 32767; });
    EXPECT_EQ(noisy.normal.pixel(0, 0), 128 + 18);
}

TEST(Faces, FocusLinesAlternateShadowAndHighlight)
{
    const ShadedFaces f = build(120, 40, 0, 0);
    ASSERT_EQ(f.focusH.width(), 112);
    ASSERT_EQ(f.focusV.height(), 32);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(f.focusH.pixel(x, 0), x % 2 ? 255 : 0) << x;
    for (int r = 0; r < 6; ++r) EXPECT_EQ(f.focusV.pixel(0, r), r % 2 ? 255 : 0) << r;
    const ShadedFaces small = build(8, 8, 0, 0);
    EXPECT_EQ(small.focusH.width(), 1);
    EXPECT_EQ(small.focusV.height(), 1);
}

TEST(Faces, AFaceThatCannotBeAllocatedDrawsAsAPlainFill)
{
    ShadedFaces f = build(0, 0, 7, 18);
    EXPECT_FALSE(f.normal.IsValid());
    EXPECT_FALSE(f.hover.IsValid());
    EXPECT_TRUE(f.focusH.IsValid()); // the lines are at least a pixel long

    CShadedButton empty;
    empty.resize(20, 10);
    const QImage shot = empty.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 5), empty.palette().color(QPalette::Button));
}

TEST(PaletteBitmap, DepthRoundsUpAndStrideIsWholeWords)
{
    CPaletteBitmap b;
    struct Case {
        int asked, bits, palette;
        std::uint32_t stride; // for 10 pixels
    };
    for (const Case& c : {Case{0, 1, 2, 4}, Case{3, 4, 16, 8}, Case{8, 8, 256, 12}, Case{16, 24, 0, 32}}) {
        ASSERT_TRUE(b.Create(10, 3, std::int16_t(c.asked)));
        EXPECT_EQ(b.bitsPerPixel(), c.bits);
        EXPECT_EQ(b.paletteCount(), c.palette);
        EXPECT_EQ(b.stride(), c.stride);
    }
    b.Create(4, 4, 8);
    b.SetPaletteEntry(256 + 7, 1, 2, 3); // the index keeps its low byte
    EXPECT_EQ(b.paletteEntry(7), qRgb(1, 2, 3));
    CPaletteBitmap copy;
    copy.CopyFrom(b);
    EXPECT_EQ(copy.paletteEntry(7), qRgb(1, 2, 3));
    EXPECT_FALSE(CPaletteBitmap().Draw(nullptr, 0, 0));
}

} // namespace
