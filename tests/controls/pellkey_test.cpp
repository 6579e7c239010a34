// The shaded push-button control: its properties, stream and events.
#include "controls/pellkey/pellkeyctrl.h"

#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace pellkey;

namespace {

// Paints the control once, as the host's window would.
void paint(CPellkeyCtrl& c) { c.grab(); }

// Separates what a put changes at once from what waits for the paint: granularity reads back
// reduced right away, while shade keeps the value put until the control is drawn. Caption and
// Enabled are read from the inner button after a paint too.
TEST(Pellkey, PropertiesTakeEffectAtThePaint)
{
    CPellkeyCtrl c;
    c.resize(120, 40);
    EXPECT_EQ(c.get(dispidShade).value.toInt(), 0);
    EXPECT_EQ(c.get(dispidGranularity).value.toInt(), 18);
    EXPECT_EQ(c.get(dispidHighLight).value.toInt(), 10);

    EXPECT_TRUE(c.put(dispidGranularity, 300).ok());
    // Only the low byte is kept: 300 - 256 = 44.
    EXPECT_EQ(c.get(dispidGranularity).value.toInt(), 44);
    EXPECT_TRUE(c.isModified());

    c.put(dispidShade, QVariant::fromValue<short>(9));
    EXPECT_EQ(c.get(dispidShade).value.toInt(), 9);
    paint(c);
    // The paint brings shade into 0 to 7 and writes it back to the property, so 9 becomes 7 and,
    // below, -3 becomes 0.
    EXPECT_EQ(c.get(dispidShade).value.toInt(), 7);
    c.put(dispidShade, -3);
    paint(c);
    EXPECT_EQ(c.get(dispidShade).value.toInt(), 0);

    // A system-colour reference is taken as red 15.
    c.put(dispidColor, qint64(0x8000000F));
    // At 100 the tint replaces the face colour completely, so a palette entry such as 200 holds
    // the colour itself.
    c.put(dispidColoring, 100);
    paint(c);
    ASSERT_TRUE(c.button());
    EXPECT_EQ(c.button()->faces().normal.paletteEntry(200), qRgb(15, 0, 0));
    EXPECT_EQ(c.button()->geometry(), c.rect());
    EXPECT_EQ(c.button()->childId(), kButtonId);

    c.put(activex::stock::Caption, QStringLiteral("进货管理"));
    c.put(activex::stock::Enabled, false);
    paint(c);
    EXPECT_EQ(c.button()->text(), QStringLiteral("进货管理"));
    EXPECT_FALSE(c.button()->isEnabled());
}

TEST(Pellkey, StreamIsByteExactAndKeepsOnlyCaptionAndEnabled)
{
    CPellkeyCtrl c;
    c.resize(120, 40);
    c.put(activex::stock::Caption, QStringLiteral("进货管理"));
    c.put(dispidShade, 7);
    const QByteArray stream = c.save();
    // Numbers are stored low byte first, so 670c0000 is 0x0C67 = 3175. At 96 pixels an inch, 120
    // px x 2540 / 96 = 3175 and 40 px gives 1058.33, cut to 1058. The caption is preceded by its
    // length in bytes, 8 for four GBK characters, and the last byte is Enabled. Together that is 4
    // x 4 + 1 + 8 + 1 = 26 bytes.
    const QByteArray expected = QByteArray::fromHex("00000100"   // version 1.0
                                                    "670c0000"   // 120 px = 3175 HIMETRIC
                                                    "22040000"   // 40 px = 1058
                                                    "42000000"   // Caption and Enabled
                                                    "08" "bdf8bbf5b9dcc0ed" // 进货管理 in GBK
                                                    "01");
    EXPECT_EQ(stream.size(), 26);
    EXPECT_EQ(stream.toHex(), expected.toHex());

    // False differs from the value saved above, so the loaded control must take it from the
    // stream.
    c.put(activex::stock::Enabled, false);
    CPellkeyCtrl loaded;
    ASSERT_TRUE(loaded.load(c.save()));
    EXPECT_EQ(loaded.get(activex::stock::Caption).value.toString(), QStringLiteral("进货管理"));
    EXPECT_FALSE(loaded.get(activex::stock::Enabled).value.toBool());
    // Shade was 7 in the saved control but is not in the stream, so the new control keeps its
    // default of 0.
    EXPECT_EQ(loaded.get(dispidShade).value.toInt(), 0);
    // The stored height converts back to 1058 x 96 / 2540 = 39.99 pixels, so loading has to round
    // and not truncate to get 40.
    EXPECT_EQ(loaded.size(), QSize(120, 40));
    EXPECT_FALSE(loaded.isModified());
}

// DisabledClick sends the same mouse input as Click; the difference is that Enabled is put to
// false before the paint.
enum class Gesture { Click, DragOff, DoubleClick, RightClick, DisabledClick };

struct EventCase {
    const char* what;
    Gesture gesture;
    std::vector<int> events; // dispids in the order raised
};

class PellkeyEvents : public ::testing::TestWithParam<EventCase> {};

// Sends real mouse input to the inner button and records what the control raises in response. The
// whole list is compared, so a missing, extra or reordered event fails the case, and an empty list
// means that the gesture must stay silent.
TEST_P(PellkeyEvents, FollowTheForwardedPressAndRelease)
{
    const EventCase& c = GetParam();
    CPellkeyCtrl ctrl;
    ctrl.resize(120, 40);
    // This must come before the paint, which passes the state on to the button.
    if (c.gesture == Gesture::DisabledClick) ctrl.put(activex::stock::Enabled, false);
    paint(ctrl);
    std::vector<int> raised;
    std::vector<QVariantList> args;
    QObject::connect(&ctrl, &activex::Control::eventFired, [&](int dispid, const QVariantList& a) {
        raised.push_back(dispid);
        args.push_back(a);
    });
    QWidget* b = ctrl.button();
    const QPoint at(30, 12);
    switch (c.gesture) {
    case Gesture::Click:
    case Gesture::DisabledClick: QTest::mouseClick(b, Qt::LeftButton, {}, at); break;
    case Gesture::DragOff:
        QTest::mousePress(b, Qt::LeftButton, {}, at);
        // x = 200 lies outside the 120 pixel wide button, so the release raises no Click after the
        // MouseDown.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 12));
        break;
    case Gesture::DoubleClick: {
        // As the system delivers it: press, release, double click, release.
        QTest::mouseClick(b, Qt::LeftButton, {}, at);
        // The double-click event takes the place of the second press, and the control must treat
        // it as one: the case expects MouseDown and Click twice. sendEvent delivers before it
        // returns, so the event can live on the stack.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &dbl);
        QTest::mouseRelease(b, Qt::LeftButton, {}, at);
        break;
    }
    case Gesture::RightClick: QTest::mouseClick(b, Qt::RightButton, {}, at); break;
    }
    EXPECT_EQ(raised, c.events) << c.what;
    // Cases that expect silence have no arguments to look at. The position must be relative to the
    // button, the same 30 and 12 that the gesture used.
    if (!raised.empty() && raised.front() == activex::stock::MouseDown) {
        EXPECT_EQ(args.front().value(0).toInt(), 1);
        EXPECT_EQ(args.front().value(2).toInt(), 30);
        EXPECT_EQ(args.front().value(3).toInt(), 12);
    }
}

constexpr int kDown = activex::stock::MouseDown, kClick = activex::stock::Click;

INSTANTIATE_TEST_SUITE_P(Gestures, PellkeyEvents,
                         ::testing::Values(EventCase{"press and release", Gesture::Click, {kDown, kClick}},
                                           EventCase{"dragged off", Gesture::DragOff, {kDown}},
                                           EventCase{"double click", Gesture::DoubleClick, {kDown, kClick, kDown, kClick}},
                                           EventCase{"right click", Gesture::RightClick, {}},
                                           EventCase{"disabled", Gesture::DisabledClick, {}}),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                             // Test names cannot hold blanks, so "press and release" becomes
                             // press_and_release. The results must stay unique within the suite.
                             std::string name(info.param.what);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
