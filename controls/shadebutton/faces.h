// The six bitmaps a shaded button draws from, and how they are built: a
// pattern of one of eight shade types on a palette ramp from the shadow over
// the face to the highlight colour, tinted toward a base colour; the hover
// and pressed faces lean toward the highlight colour; two dotted lines make
// the focus rectangle. All pattern work happens here, once per build;
// drawing only copies a bitmap.
#pragma once

#include "controls/shadebutton/palettebitmap.h"

#include <QRgb>
#include <functional>

namespace shadebutton {

struct ShadedFaces {
    CPaletteBitmap normal;
    CPaletteBitmap hover;
    CPaletteBitmap pressed;
    CPaletteBitmap disabled;
    CPaletteBitmap focusH; // top and bottom of the focus rectangle
    CPaletteBitmap focusV; // left and right
};

// The system colours a build reads.
struct SystemColours {
    QRgb shadow;    // button shadow
    QRgb face;      // button face
    QRgb light;     // button highlight
    QRgb highlight; // selection highlight, toward which hover leans
};

// The next value (0 to 32767) of a random generator; by default the C
// library's rand(), never seeded, as a new noise for every pixel.
using NoiseSource = std::function<int()>;
int defaultNoise();

struct FaceSpec {
    int width = 0;
    int height = 0;
    int focusInset = 4;
    std::int32_t type = 0; // 0 to 7
    std::uint8_t granularity = 0;
    std::uint8_t highlight = 0;
    std::uint8_t coloring = 0;
    std::uint32_t colour = 0; // 0x00BBGGRR
};

// Rebuilds all six bitmaps. A face that cannot be allocated stays empty
// (and is drawn as a plain fill); a face 1 pixel high gets no bands.
void BuildFaces(ShadedFaces& faces, const FaceSpec& look, const SystemColours& system,
                const NoiseSource& noise = defaultNoise);

// The pattern alone, into an 8-bit bitmap of the look's size.
void FillPattern(CPaletteBitmap& face, const FaceSpec& look, const NoiseSource& noise);

} // namespace shadebutton
