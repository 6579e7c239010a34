/*
 * Wraps one QImage and its depth so that either both describe a bitmap or the object is empty, a
 * state in which drawing and palette calls do nothing.
 */
#include "controls/shadebutton/palettebitmap.h"

#include <QPainter>

namespace shadebutton {

void CPaletteBitmap::Free()
{
    image_ = QImage();
    bits_ = 0;
}

bool CPaletteBitmap::Create(std::int32_t width, std::int32_t height, std::int16_t bitsPerPixel)
{
    // The old image goes first, so a failed call leaves the bitmap empty, not stale.
    Free();
    const int bits = bitsPerPixel <= 1 ? 1 : bitsPerPixel <= 4 ? 4 : bitsPerPixel <= 8 ? 8 : 24;
    if (width <= 0 || height <= 0) return false;
    // Qt has no 4-bit format: such a bitmap keeps its 16 colours on 8-bit pixels.
    const QImage::Format format = bits == 1 ? QImage::Format_Mono : bits == 24 ? QImage::Format_RGB888 : QImage::Format_Indexed8;
    // The pixels start uninitialised; the caller has to fill them before drawing.
    QImage image(width, height, format);
    if (image.isNull()) return false;
    if (bits != 24) image.setColorTable(QList<QRgb>(bits == 1 ? 2 : bits == 4 ? 16 : 256, qRgb(0, 0, 0)));
    image_ = std::move(image);
    bits_ = bits;
    return true;
}

bool CPaletteBitmap::Draw(QPainter* painter, int x, int y) const
{
    if (!IsValid() || !painter) return false;
    painter->drawImage(x, y, image_);
    return true;
}

void CPaletteBitmap::SetPaletteEntry(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // The index wraps at 256, so 260 means entry 4; one past a smaller palette is ignored.
    index &= 0xFF;
    if (!IsValid() || index >= image_.colorCount()) return;
    image_.setColor(index, qRgb(red, green, blue));
}

void CPaletteBitmap::BlendPalette(std::uint32_t colour, std::int32_t percent)
{
    if (!IsValid() || image_.colorCount() == 0) return;
    const std::int64_t p = percent > 100 ? 100 : percent;
    const std::int64_t kr = colour & 0xFF, kg = (colour >> 8) & 0xFF, kb = (colour >> 16) & 0xFF;
    auto mix = [p](std::int64_t c, std::int64_t k) { return std::uint8_t((c * (100 - p) + k * p) / 100); };
    for (int i = 0; i < image_.colorCount(); ++i) {
        const QRgb c = image_.color(i);
        image_.setColor(i, qRgb(mix(qRed(c), kr), mix(qGreen(c), kg), mix(qBlue(c), kb)));
    }
}

void CPaletteBitmap::CopyFrom(const CPaletteBitmap& other)
{
    // The source must be a different object, because Create drops this one's image before the copy
    // is taken. Create also sets the depth, which the image copy alone would not.
    if (!Create(other.width(), other.height(), std::int16_t(other.bitsPerPixel()))) return;
    image_ = other.image_.copy();
    if (image_.isNull()) Free();
}

} // namespace shadebutton
