/*
 * Paints a widget from images chosen by its state and shapes it with a mask image. SetBitmaps
 * loads the images and derives region_ from the mask; that region both clips the widget and
 * decides which clicks count. The mouse, enter, leave and focus handlers maintain hover_ and
 * press_, while paintEvent combines hover_ with Qt's own isEnabled() and isDown() to pick a
 * picture. The edge, the focus frame and the caption then go over that picture, in this order.
 */
#include "pos_transfer/hoverbutton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

// The pictures live in this static library: their registration has to be
// asked for.
static void initPictures()
{
    static const bool done = [] {
        // The macro declares an external function, so it has to stand outside any namespace;
        // within pos the program would not link.
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    Q_UNUSED(done);
}

namespace pos {

CHoverBitmapButton::CHoverBitmapButton(QWidget* parent) : QAbstractButton(parent)
{
    textColour_ = palette().color(QPalette::ButtonText);
    setAttribute(Qt::WA_Hover);
}

// Id 12 reads ":/tillvex/12.png"; id 0 gives a null image. The conversion to 32-bit pixels is what
// lets the mask code read scan lines as QRgb.
QImage CHoverBitmapButton::picture(int id)
{
    if (id == 0) return {};
    initPictures();
    return QImage(QStringLiteral(":/tillvex/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
}

QRegion CHoverBitmapButton::regionFromMask(const QImage& mask)
{
    QRegion region;
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < mask.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width();) {
            // Setting the alpha byte on both sides leaves only the colour to compare.
            if ((line[x] | 0xff000000) == white) {
                ++x;
                continue;
            }
            // A row of white, dark, dark, white, dark gives start 1 with width 2, then start 4
            // with width 1.
            const int start = x;
            while (x < mask.width() && (line[x] | 0xff000000) != white) ++x;
            region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

void CHoverBitmapButton::SetBitmaps(int normal, int pressed, int hover, int disabled, int mask, qint16 mode, int edge,
                                    qint16 focusInset)
{
    normal_ = picture(normal);
    pressed_ = picture(pressed);
    hover_picture_ = picture(hover);
    // Only an id of 0 falls back to the normal picture; an id that fails to load leaves a null
    // image, drawn as a plain fill.
    disabled_ = disabled ? picture(disabled) : normal_;
    mask_ = picture(mask);
    // Mode 5 becomes 2 and mode -1 becomes 0, so mode_ is always one of the three enum values.
    mode_ = mode >= qint16(Tiled) ? qint16(Tiled) : mode < 0 ? qint16(NaturalSize) : mode;
    focusInset_ = focusInset < 0 ? 0 : focusInset;
    edge_ = edge;
    region_ = QRegion();
    // Drops the shape of an earlier call, which would otherwise go on clipping the widget when the
    // new call has no mask.
    clearMask();
    if (!mask_.isNull()) {
        region_ = regionFromMask(mask_);
        if (mode_ == NaturalSize) resize(mask_.size());
        setMask(region_);
    }
    update();
}

QSize CHoverBitmapButton::sizeHint() const
{
    if (!mask_.isNull()) return mask_.size();
    return normal_.isNull() ? QSize(64, 64) : normal_.size();
}

QColor CHoverBitmapButton::SetTextColor(const QColor& colour)
{
    const QColor old = textColour_;
    textColour_ = colour;
    update();
    return old;
}

// QAbstractButton asks this before it treats a position as on the button. An empty region_ means
// the whole rectangle counts.
bool CHoverBitmapButton::hitButton(const QPoint& pos) const
{
    return region_.isEmpty() ? rect().contains(pos) : region_.contains(pos);
}

void CHoverBitmapButton::drawPicture(QPainter& p, const QImage& picture, const QRect& r) const
{
    if (picture.isNull()) {
        p.fillRect(r, palette().color(QPalette::Button));
        return;
    }
    // Tiles are drawn without looking at the mask's pixels; in this mode the shape comes from the
    // widget mask alone.
    if (mode_ == Tiled) {
        p.drawTiledPixmap(r, QPixmap::fromImage(picture));
        return;
    }
    QImage shown = picture;
    // The copy needs an alpha channel, as a pixel value of 0 is transparent only there. Mask and
    // picture are matched from their top left corners, and picture pixels beyond the mask's size
    // stay opaque.
    if (!mask_.isNull()) {
        // The mask's white pixels leave the background as it was.
        shown = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < shown.height() && y < mask_.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(shown.scanLine(y));
            const auto* m = reinterpret_cast<const QRgb*>(mask_.constScanLine(y));
            for (int x = 0; x < shown.width() && x < mask_.width(); ++x)
                if ((m[x] | 0xff000000) == qRgb(255, 255, 255)) out[x] = 0;
        }
    }
    // The transparent pixels are already in place, so they are scaled along with the picture.
    if (mode_ == Stretched) p.drawImage(r, shown);
    else p.drawImage(r.topLeft(), shown);
}

void CHoverBitmapButton::drawCaption(QPainter& p, const QRect& r, const QColor& colour, int offset) const
{
    if (text().isEmpty()) return;
    p.save();
    // Keeps the caption, also the shifted copy, within the button; restore() then gives the
    // painter back its pen and clip.
    p.setClipRect(r);
    p.setPen(colour);
    p.drawText(r.translated(offset, offset), Qt::AlignCenter, text());
    p.restore();
}

void CHoverBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    if (!isEnabled()) {
        drawPicture(p, disabled_, r);
        if (edge_) qDrawShadePanel(&p, r, palette(), false, 2);
        // The light copy, one pixel right and down, has to come first so that the second caption
        // covers it.
        drawCaption(p, r, palette().color(QPalette::Light), 1); // embossed
        drawCaption(p, r, palette().color(QPalette::Disabled, QPalette::Text));
        return;
    }
    if (isDown()) {
        drawPicture(p, pressed_, r);
        if (edge_) qDrawShadePanel(&p, r, palette(), true, 2);
    } else {
        // A button without a hover picture keeps its normal look under the pointer.
        drawPicture(p, hover_ && !hover_picture_.isNull() ? hover_picture_ : normal_, r);
        if (edge_) qDrawShadePanel(&p, r, palette(), false, 2);
    }
    if (hasFocus() && focusInset_ > 0) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = r.adjusted(focusInset_, focusInset_, -focusInset_, -focusInset_);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
    drawCaption(p, r, textColour_);
}

// A held press keeps the hover look off, so coming back with the button down does not bring it on.
void CHoverBitmapButton::enterEvent(QEnterEvent* event)
{
    if (!hover_ && !press_) {
        hover_ = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void CHoverBitmapButton::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Hover ends with the press and is not restored by the release; it takes another enter event to
// set it.
void CHoverBitmapButton::mousePressEvent(QMouseEvent* event)
{
    hover_ = false;
    press_ = true;
    QAbstractButton::mousePressEvent(event);
}

void CHoverBitmapButton::mouseReleaseEvent(QMouseEvent* event)
{
    press_ = false;
    QAbstractButton::mouseReleaseEvent(event);
}

void CHoverBitmapButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click is a second press, not a double click.
    mousePressEvent(event);
}

// The release may never arrive once focus is gone, and a press_ left true would keep enterEvent
// from setting hover_ again.
void CHoverBitmapButton::focusOutEvent(QFocusEvent* event)
{
    press_ = false;
    QAbstractButton::focusOutEvent(event);
}

} // namespace pos
