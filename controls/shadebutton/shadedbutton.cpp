/*
 * Paints a push button from its prebuilt faces and keeps the small mouse state that picks among
 * them. Mouse handlers pass the event to the owner first, then adjust the hover and tracking
 * flags, then let QPushButton do its own work, so the owner sees a release before clicked is
 * emitted. Painting only reads the faces; BuildFaces has to run again after a resize for them to
 * fit.
 */
#include "controls/shadebutton/shadedbutton.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QStringEncoder>
#include <qdrawutil.h>

namespace shadebutton {

CShadedButton::CShadedButton(QWidget* parent) : QPushButton(parent)
{
    setMouseTracking(true); // moves without a button held bring the hover face
    // Copied once: a later palette change does not reach the caption, only SetCaptionColor does.
    captionColour_ = palette().color(QPalette::ButtonText);
}

void CShadedButton::Create(const QString& text, const QRect& rect, QWidget* parent, int id, QWidget* owner)
{
    owner_ = owner;
    id_ = id;
    setParent(parent);
    setText(text);
    setGeometry(rect);
    // Changing the parent hides a widget, so it has to be shown again.
    show();
}

SystemColours CShadedButton::systemColours() const
{
    const QPalette& p = palette();
    return {p.color(QPalette::Dark).rgb(), p.color(QPalette::Button).rgb(), p.color(QPalette::Light).rgb(),
            p.color(QPalette::Highlight).rgb()};
}

void CShadedButton::BuildFaces(std::int32_t type, std::uint8_t granularity, std::uint8_t highlight, std::uint8_t coloring,
                               std::uint32_t colour)
{
    FaceSpec look{width(), height(), kFocusInset, type, granularity, highlight, coloring, colour};
    // The qualified name is needed because the member function hides the free one.
    shadebutton::BuildFaces(faces_, look, systemColours(), noise_);
}

QColor CShadedButton::SetCaptionColor(const QColor& colour) { return std::exchange(captionColour_, colour); }

void CShadedButton::forward(QMouseEvent* event)
{
    if (!owner_) return;
    // The owner gets its own copy, so accepting or ignoring it leaves the original event
    // untouched. Delivery is synchronous, which lets the copy live on the stack. The owner is not
    // owned here and must outlive its use.
    QMouseEvent copy(event->type(), event->position(), event->scenePosition(), event->globalPosition(), event->button(),
                     event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(owner_, &copy);
}

void CShadedButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        forward(event);
        // The hover face is dropped for good, not just while pressed: after the release the normal
        // face shows until the next move.
        if (hovering_) {
            hovering_ = false;
            update();
        }
        tracking_ = true;
    }
    QPushButton::mousePressEvent(event);
}

void CShadedButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        forward(event);
        tracking_ = false;
    }
    QPushButton::mouseReleaseEvent(event);
}

void CShadedButton::mouseMoveEvent(QMouseEvent* event)
{
    forward(event);
    // While a press is held the push button shows itself pushed only over
    // itself; otherwise the first move over it brings the hover face.
    if (!tracking_ && !hovering_) {
        hovering_ = true;
        update();
    }
    QPushButton::mouseMoveEvent(event);
}

void CShadedButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(), event->globalPosition(),
                      Qt::LeftButton, event->buttons(), event->modifiers());
    // Sent as a real event, so it passes through mousePressEvent and reaches the owner too. With
    // the release that follows, a fast second click counts as a full click.
    QCoreApplication::sendEvent(this, &press);
}

void CShadedButton::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void CShadedButton::focusOutEvent(QFocusEvent* event)
{
    // If focus goes before the release arrives, later moves can still bring the hover face.
    tracking_ = false;
    QPushButton::focusOutEvent(event);
}

// The caption is centred by its width in the code page's bytes times the
// average character width, as the faces were designed for.
void CShadedButton::drawCaption(QPainter& p, const QRect& clip, const QColor& colour, int dx, int dy)
{
    const QFontMetrics fm(p.font());
    QStringEncoder gbk("GB18030");
    const int bytes = int(QByteArray(gbk.encode(text())).size());
    // For example, 2 ASCII letters and 2 common Chinese characters make 6 bytes; at an average
    // width of 6 in a 100 pixel button the text starts at (100 - 36) / 2 = 32.
    const int tx = (width() - bytes * fm.averageCharWidth()) / 2;
    const int ty = (height() - fm.height()) / 2;
    p.save();
    p.setClipRect(clip);
    p.setPen(colour);
    p.drawText(tx + dx, ty + dy + fm.ascent(), text());
    p.restore();
}

// Dotted lines at the focus inset: top and bottom (the bottom one shifted a
// pixel right), left and right, closing into one rectangle.
void CShadedButton::drawFocus(QPainter& p, QRect r)
{
    const int d = kFocusInset;
    if (!hasFocus() || d <= 0) return;
    // For a 100 x 40 button L = T = 4, R = 96, B = 36. The top line covers x 4 to 95, the bottom 5
    // to 96, the left y 5 to 36 and the right 4 to 35, so each corner is drawn once.
    const int L = r.left() + d, T = r.top() + d, R = r.left() + r.width() - d, B = r.top() + r.height() - d;
    faces_.focusH.Draw(&p, L, T);
    faces_.focusH.Draw(&p, L + 1, B);
    faces_.focusV.Draw(&p, L, T + 1);
    faces_.focusV.Draw(&p, R, T);
}

void CShadedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    const QPalette& pal = palette();
    QRect r = rect();
    auto faceOrFill = [&](const CPaletteBitmap& face, int x, int y) {
        if (!face.Draw(&p, x, y)) p.fillRect(r, pal.color(QPalette::Button));
    };

    if (!isEnabled()) {
        faceOrFill(faces_.disabled, 0, 0);
        if (border_) qDrawWinButton(&p, r, pal, false);
        // The light copy goes down first, one pixel off, so the grey text on top looks engraved.
        drawCaption(p, r, pal.color(QPalette::Light), 1, 1);
        drawCaption(p, r, pal.color(QPalette::Disabled, QPalette::ButtonText));
        return;
    }
    if (isDown()) {
        faceOrFill(faces_.pressed, 1, 1);
        if (border_) qDrawWinButton(&p, r, pal, true);
    } else {
        const CPaletteBitmap& face = hovering_ && faces_.hover.IsValid() ? faces_.hover : faces_.normal;
        faceOrFill(face, 0, 0);
        if (border_ && isDefault()) {
            qDrawWinButton(&p, r, pal, true);
            // The inner frame, the focus rectangle and the caption's clip all use the shrunken
            // rectangle.
            r.adjust(1, 1, -1, -1);
            qDrawWinButton(&p, r, pal, false);
        } else if (border_) {
            qDrawWinButton(&p, r, pal, false);
        }
    }
    drawFocus(p, r);
    drawCaption(p, r, captionColour_);
}

} // namespace shadebutton
