/*
 * Builds a button's bitmaps by writing palette indexes, not colours: the pattern fixes light and
 * dark in the pixels, while ramp and tint live in the palette. The pattern runs once, for the
 * normal face; the disabled, hover and pressed faces are copies, so hover differs from normal by
 * its palette alone. Order matters in the build, since a copy takes the palette its source has at
 * that moment.
 */
#include "controls/shadebutton/faces.h"

#include <algorithm>
#include <cstdlib>

namespace shadebutton {
namespace {

// The cube scaled back to about -125..128, truncating after each division.
int S(int t) { return ((t * t * t) / 128) / 128; }

class Pattern {
public:
    // D cuts the noise range into about 2g steps: g = 18 gives 32767 / 36 = 910, so n() runs from
    // 0 - 18 to 36 - 18. The max keeps g = 0 from dividing by zero.
    Pattern(const FaceSpec& look, const NoiseSource& noise)
        : W(look.width), H(look.height), g(look.granularity), D(32767 / std::max(1, 2 * g)), noise_(noise)
    {
    }

    // A noise term: about -g to +g.
    int n() const { return noise_() / D - g; }
    int T(int r) const { return (255 * r) / H - 127; }
    int U(int x) const { return (255 * (W - x)) / W - 127; }

    int value(int type, int x, int r) const
    {
        switch (type) {
        case 1: {
            const int A = (255 - 2 * g) / 2;
            return (A * (W - x)) / W + (A * r) / H + g;
        }
        case 2: return ((255 - 2 * g) * r) / H + g;
        case 3: return ((255 - 2 * g) * (W - x)) / W + g;
        case 4:
        case 7: return (S(T(r)) * (128 - g)) / 128 + 128;
        case 5: return (S(U(x)) * (128 - g)) / 128 + 128;
        case 6: {
            const int v = ((S(U(x)) + S(T(r))) * (128 - g)) / 128 + 128;
            // The two cubics together can overshoot, so the sum is held g away from both ends to
            // leave room for the noise: 18 to 237 when g = 18.
            return v < g ? g : v > 255 - g ? 255 - g : v;
        }
        default: return 128;
        }
    }

    // Type 7's rounded ends: a lit band at the left and a shaded one at the
    // right, widest at mid-height and gone at the top and bottom rows.
    void bands(CPaletteBitmap& face) const
    {
        // With W = 96 and H = 40, e is 16: row 20 gives Q = 32, banding x above 80 and below 16,
        // while row 0 gives Q = 48, which no x passes. A width below 6 makes e 0, and then neither
        // division by e is reached.
        const int e = std::min(16, W / 6), h2 = H / 2, w2 = W / 2, K = (H * H) / 4;
        for (int r = 0; r < H; ++r) {
            const int Q = K == 0 ? W : (e * (r - h2) * (r - h2)) / K - e + w2; // K = 0: no band
            for (int x = 0; x < W; ++x) {
                const int u = x - w2;
                int v = face.pixel(x, r);
                if (u > Q) v = (128 * (W - x)) / e + g;
                else if (u + Q < 0) v = (255 - g) - (128 * x) / e;
                face.setPixel(x, r, std::uint8_t(v + n()));
            }
        }
    }

    // Members are initialised in this order, so g must stay ahead of D, which is computed from it.
    const int W, H, g, D;

private:
    const NoiseSource& noise_;
};

void setRamp(CPaletteBitmap& b, const SystemColours& c)
{
    auto mix = [](QRgb a, QRgb z, int wa, int wz, int (*part)(QRgb)) { return std::uint8_t((part(a) * wa + part(z) * wz) / 128); };
    for (int i = 0; i <= 128; ++i)
        b.SetPaletteEntry(i, mix(c.shadow, c.face, 128 - i, i, qRed), mix(c.shadow, c.face, 128 - i, i, qGreen),
                          mix(c.shadow, c.face, 128 - i, i, qBlue));
    // Both loops write entry 128; it ends as 127 parts face and 1 part light.
    for (int k = 1; k <= 128; ++k)
        b.SetPaletteEntry(127 + k, mix(c.face, c.light, 128 - k, k, qRed), mix(c.face, c.light, 128 - k, k, qGreen),
                          mix(c.face, c.light, 128 - k, k, qBlue));
}

// Alternating shadow and highlight dots: along x from the left, or along
// the rows from the bottom.
void dots(CPaletteBitmap& line, bool horizontal)
{
    if (!line.IsValid()) return;
    const int count = horizontal ? line.width() : line.height();
    for (int i = 0; i < count; ++i) {
        const std::uint8_t v = i % 2 == 0 ? 0 : 255;
        if (horizontal) line.setPixel(i, 0, v);
        else line.setPixel(0, i, v);
    }
}

// QRgb holds blue in the low byte, BlendPalette expects red there.
std::uint32_t toColourRef(QRgb c) { return std::uint32_t(qRed(c)) | (std::uint32_t(qGreen(c)) << 8) | (std::uint32_t(qBlue(c)) << 16); }

} // namespace

int defaultNoise() { return std::rand() % 32768; }

void FillPattern(CPaletteBitmap& face, const FaceSpec& look, const NoiseSource& noise)
{
    if (!face.IsValid() || face.bitsPerPixel() != 8) return;
    const Pattern p(look, noise);
    for (int r = 0; r < p.H; ++r)
        for (int x = 0; x < p.W; ++x) face.setPixel(x, r, std::uint8_t(p.value(look.type, x, r) + p.n()));
    if (look.type == 7) p.bands(face);
}

void BuildFaces(ShadedFaces& f, const FaceSpec& look, const SystemColours& system, const NoiseSource& noise)
{
    const int d = look.focusInset;
    f.focusH.Create(std::max(1, look.width - 2 * d), 1, 8);
    f.focusV.Create(1, std::max(1, look.height - 2 * d), 8);
    f.normal.Create(look.width, look.height, 8);
    for (CPaletteBitmap* b : {&f.focusH, &f.focusV, &f.normal}) setRamp(*b, system);
    f.normal.BlendPalette(look.colour, look.coloring);
    dots(f.focusH, true);
    dots(f.focusV, false);
    FillPattern(f.normal, look, noise);

    f.disabled.CopyFrom(f.normal);
    f.hover.CopyFrom(f.normal);
    f.hover.BlendPalette(toColourRef(system.highlight), look.highlight);
    f.pressed.CopyFrom(f.hover);
}

} // namespace shadebutton
