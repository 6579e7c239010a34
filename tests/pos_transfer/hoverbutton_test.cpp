// The picture button: its settings, its shape and the pushed look while
// the pressed pointer leaves and comes back.
#include "pos_transfer/hoverbutton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using pos::CHoverBitmapButton;

namespace {

// Renders the widget into an image, so the colour is what the paint code draws in its present
// state.
QRgb centre(QWidget& w) { return w.grab().toImage().pixel(w.width() / 2, w.height() / 2); }

// The event is handled before this returns, so the state can be checked on the next line. `held`
// is the buttons still down after the event: the left one for a press or a drag, none for a
// release.
void mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

TEST(HoverBitmapButton, SettingsShapeAndLooks)
{
    // The expected colours come from the pictures themselves, so the tests hold no colour values
    // of their own.
    const QRgb normalCentre = CHoverBitmapButton::picture(136).pixel(32, 32);
    const struct {
        const char* name;
        int disabledId, maskId;
        qint16 mode, inset;
        // Mode and inset are brought into range when stored: mode 5 becomes 2, mode -1 becomes 0
        // and inset -2 becomes 0.
        qint16 storedMode, storedInset;
        QSize size;    // after SetBitmaps (the button starts 100 x 40)
        bool disabled; // look at the disabled face
        QRgb centre;   // its colour at the centre
    } cases[] = {
        {"disabled id 0 shows the normal picture", 0, 0, 1, 0, 1, 0, {100, 40}, true, normalCentre},
        {"mode 5 is tiled", 133, 0, 5, 3, 2, 3, {100, 40}, false, 0},
        {"mode -1 is natural size, inset -2 none", 133, 0, -1, -2, 0, 0, {100, 40}, false, 0},
        {"a mask in mode 0 sizes the button", 133, 134, 0, 0, 0, 0, {64, 64}, false, normalCentre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHoverBitmapButton b;
        b.resize(100, 40);
        // The resize has to come first: a mask in mode 0 replaces the 100 x 40 by its own 64 x 64,
        // while the other rows must keep the size.
        b.SetBitmaps(136, 132, 136, c.disabledId, c.maskId, c.mode, 0, c.inset);
        EXPECT_EQ(b.mode(), c.storedMode);
        EXPECT_EQ(b.focusInset(), c.storedInset);
        EXPECT_EQ(b.size(), c.size);
        b.setEnabled(!c.disabled);
        // A centre of 0 in the table means that the colour is not checked for that row.
        if (c.centre) {
            EXPECT_EQ(centre(b), c.centre);
        }
    }

    // A button that never got pictures is filled with its palette's button colour.
    CHoverBitmapButton plain;
    plain.resize(50, 20);
    EXPECT_EQ(QColor(centre(plain)), plain.palette().color(QPalette::Button));
}

TEST(HoverBitmapButton, OnlyTheDiscTakesClicksAndTheDragOffUnpushes)
{
    CHoverBitmapButton b;
    // Mask 134 with mode 0 makes the button 64 x 64, so (32, 32) is its centre and (200, 32) lies
    // well outside.
    b.SetBitmaps(136, 132, 136, 133, 134, 0, 0, 0);
    b.show();
    QSignalSpy clicked(&b, &QAbstractButton::clicked);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(2, 2)); // a corner, outside the disc
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(32, 32));
    EXPECT_EQ(clicked.count(), 1);

    const QPoint in(32, 32), off(200, 32);
    const QRgb pressedCentre = CHoverBitmapButton::picture(132).pixel(32, 32);
    mouse(b, QEvent::MouseButtonPress, in, Qt::LeftButton);
    EXPECT_TRUE(b.isDown());
    EXPECT_EQ(centre(b), pressedCentre);
    mouse(b, QEvent::MouseMove, off, Qt::LeftButton);
    EXPECT_FALSE(b.isDown());
    mouse(b, QEvent::MouseMove, in, Qt::LeftButton);
    EXPECT_TRUE(b.isDown());
    // The button is down again at this point, so the release that follows shows that leaving alone
    // cancels the click.
    mouse(b, QEvent::MouseMove, off, Qt::LeftButton);
    mouse(b, QEvent::MouseButtonRelease, off, Qt::NoButton);
    EXPECT_EQ(clicked.count(), 1); // released outside: no click

    // Hover: shown on entering, gone on leaving and on a press.
    QEnterEvent enter(in, in, b.mapToGlobal(in));
    // Enter and leave are sent directly, so the hover state is driven by the test and not by where
    // the real pointer is.
    QApplication::sendEvent(&b, &enter);
    EXPECT_TRUE(b.isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &leave);
    EXPECT_FALSE(b.isHovered());
    QApplication::sendEvent(&b, &enter);
    // The press ends the hover look although the pointer has not left; the release on the disc
    // then makes the second click.
    mouse(b, QEvent::MouseButtonPress, in, Qt::LeftButton);
    EXPECT_FALSE(b.isHovered());
    mouse(b, QEvent::MouseButtonRelease, in, Qt::NoButton);
    EXPECT_EQ(clicked.count(), 2);
}

TEST(HoverBitmapButton, TheMaskRegionIsTheNonWhiteRuns)
{
    // The picture is 4 x 2 with three dark pixels: columns 1 and 2 in the top row form one run of
    // width 2, column 3 in the bottom row a run of width 1. The fill is needed because a new
    // QImage has undefined content.
    QImage mask(4, 2, QImage::Format_RGB32);
    mask.fill(Qt::white);
    mask.setPixel(1, 0, qRgb(0, 0, 0));
    // A dark grey, not pure black: what counts is being other than white.
    mask.setPixel(2, 0, qRgb(10, 10, 10));
    mask.setPixel(3, 1, qRgb(0, 0, 0)); // a run ending at the last column
    EXPECT_EQ(CHoverBitmapButton::regionFromMask(mask), QRegion(1, 0, 2, 1) + QRegion(3, 1, 1, 1));
}

} // namespace
