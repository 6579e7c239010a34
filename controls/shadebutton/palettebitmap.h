// An 8-bit (or 1-, 4-, 24-bit) palette bitmap kept as one image and drawn
// 1:1. Rows are addressed bottom-up, as the face patterns count them: row 0
// is the bottom row.
#pragma once

#include <QImage>
#include <QRgb>
#include <cstdint>

class QPainter;

namespace shadebutton {

class CPaletteBitmap {
public:
    // Frees the old image, rounds the depth up to 1, 4, 8 or 24 and makes a
    // new one with an all-black palette. False when it cannot be allocated.
    bool Create(std::int32_t width, std::int32_t height, std::int16_t bitsPerPixel);
    // Copies the image with its top-left corner at (x, y); false when empty.
    bool Draw(QPainter* painter, int x, int y) const;
    void SetPaletteEntry(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // Moves every palette entry `percent` (at most 100) toward `colour`
    // (0x00BBGGRR: red in the low byte).
    void BlendPalette(std::uint32_t colour, std::int32_t percent);
    void CopyFrom(const CPaletteBitmap& other);
    bool IsValid() const { return !image_.isNull(); }
    void Free();

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    int bitsPerPixel() const { return bits_; }
    // Bytes per pixel row of the device-independent layout.
    std::uint32_t stride() const { return ((std::uint32_t(bits_) * std::uint32_t(width()) + 31) / 32) * 4; }
    int paletteCount() const { return image_.colorCount(); }
    QRgb paletteEntry(int index) const { return image_.color(index); }

    // 8-bit pixels, row counted from the bottom.
    std::uint8_t pixel(int x, int row) const { return image_.constScanLine(height() - 1 - row)[x]; }
    void setPixel(int x, int row, std::uint8_t index) { image_.scanLine(height() - 1 - row)[x] = index; }
    const QImage& image() const { return image_; }

private:
    QImage image_;
    int bits_ = 0;
};

} // namespace shadebutton
