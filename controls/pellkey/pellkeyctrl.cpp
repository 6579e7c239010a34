/*
 * Implements a push-button control that hosts reach by dispid and whose picture comes from a child
 * CShadedButton. The constructor fills a member table whose getters and setters work straight on
 * the fields; a changed property asks for a repaint, and the paint hands the fields to the child.
 * That child is made only by the first paint, so code running earlier has to allow for a null
 * button_. Mouse input comes back as MouseDown and Click, each sent both as a Qt signal and
 * through fire. save and load must agree on the order of the stream.
 */
#include "controls/pellkey/pellkeyctrl.h"

#include "controls/guids.h"
#include "platform/activex/stream.h"

#include <QFontDialog>
#include <QMouseEvent>

namespace pellkey {

// Both DllRegisterServer and DllUnregisterServer take their entries from here, so the two work
// from the same ids and names.
activex::ServerInfo pellkeyServer()
{
    activex::ServerInfo info;
    info.typeLib = {QString::fromLatin1(controls::kPellkeyTypeLib), QStringLiteral("PELLKEYLib"), QStringLiteral("1.0"),
                    QStringLiteral("Pellkey ActiveX Control module"), QStringLiteral("Pellkey.hlp")};
    activex::ClassEntry control;
    control.clsid = QString::fromLatin1(controls::kPellkeyClass);
    control.progId = QString::fromLatin1(controls::kPellkeyProgId);
    control.typeName = QStringLiteral("Pellkey Control");
    control.aliases = {QString::fromLatin1(controls::kPellkeyAlias)};
    control.miscStatus = activex::kMiscStatusControl;
    activex::ClassEntry page;
    page.clsid = QString::fromLatin1(controls::kPellkeyPropPage);
    page.progId = QString::fromLatin1(controls::kPellkeyPageProgId);
    page.typeName = QStringLiteral("Pellkey Property Page");
    info.classes = {control, page};
    return info;
}

activex::PageDescriptor CPellkeyPropPage::descriptor()
{
    // The single field is tied to the stock Caption dispid, so the page edits the same member a
    // host does.
    return {QStringLiteral("General"), activex::PageDescriptor::Kind::Fields,
            {{QStringLiteral("标题:"), activex::stock::Caption, {}, {}}}, 0};
}

CPellkeyCtrl::CPellkeyCtrl(QWidget* parent) : activex::Control(parent)
{
    setObjectName(QStringLiteral("Pellkey"));
    caption_ = QStringLiteral("Pellkey");
    addMembers();
}

// The accessors capture this or references to fields, so the table is valid only for this one
// object and as long as it lives.
void CPellkeyCtrl::addMembers()
{
    using activex::Type;
    members_.add({dispidShade, QStringLiteral("Shade"), Type::Long, false, [this] { return QVariant(shade_); },
                  [this](const QVariant& v) { shade_ = v.toInt(); }, {}});
    // The short properties keep their low 8 bits: 300 reads back as 44.
    auto byteProperty = [this](int dispid, const char* name, std::uint8_t& field) {
        // field refers to a member of the control, not to a local, so the captured reference
        // outlives this helper. A put of -1 reads back as 255.
        members_.add({dispid, QString::fromLatin1(name), Type::Short, false, [&field] { return QVariant::fromValue<short>(field); },
                      [&field](const QVariant& v) { field = std::uint8_t(v.value<short>() & 0xFF); }, {}});
    };
    byteProperty(dispidGranularity, "Granularity", granularity_);
    byteProperty(dispidHighLight, "HighLight", highlight_);
    byteProperty(dispidColoring, "Coloring", coloring_);
    auto colour = [this](int dispid, const char* name, std::uint32_t& field) {
        members_.add({dispid, QString::fromLatin1(name), Type::Color, false, [&field] { return QVariant::fromValue<uint>(field); },
                      [&field](const QVariant& v) { field = v.toUInt(); }, {}});
    };
    colour(dispidColor, "Color", color_);
    colour(dispidTextColor, "TextColor", textColor_);
    // The font chosen here is not kept: the caption keeps the system font.
    members_.add({dispidFont, QStringLiteral("Font"), Type::None, true, {}, {}, [this](const QVariantList&) {
                      bool ok = false;
                      QFontDialog::getFont(&ok, font(), this);
                      return QVariant();
                  }});
    members_.add({activex::stock::Caption, QStringLiteral("Caption"), Type::Text, false, [this] { return QVariant(caption_); },
                  [this](const QVariant& v) {
                      // The stock setters call update() themselves, because afterPut repaints only
                      // for the control's own dispids.
                      caption_ = v.toString();
                      update();
                  },
                  {}});
    members_.add({activex::stock::Enabled, QStringLiteral("Enabled"), Type::Bool, false, [this] { return QVariant(isEnabled()); },
                  [this](const QVariant& v) {
                      // No field holds this state: the widget's own enabled flag is the store.
                      setEnabled(v.toBool());
                      update();
                  },
                  {}});
    addAboutBox();
}

void CPellkeyCtrl::afterPut(const activex::Member& member)
{
    activex::Control::afterPut(member);
    // The test relies on the pattern and colour dispids lying between Shade and TextColor; a new
    // property outside that range would not repaint.
    if (member.dispid >= dispidShade && member.dispid <= dispidTextColor) update();
}

// Works before and after the first paint: without a child the source just waits in noise_, and
// OnDraw passes it on when it makes the button.
void CPellkeyCtrl::setNoiseSource(shadebutton::NoiseSource noise)
{
    noise_ = std::move(noise);
    if (button_) button_->setNoiseSource(noise_);
}

// Version, extent, the stock mask and the stock Caption and Enabled: the
// pattern properties are never kept.
QByteArray CPellkeyCtrl::save() const
{
    activex::PropertyWriter w;
    // The mask tells load which values follow. They have to be written in the order load reads
    // them, caption first.
    saveHead(w, activex::stockbit::Caption | activex::stockbit::Enabled);
    w.text(caption_);
    w.byte(isEnabled() ? 1 : 0);
    return w.bytes();
}

bool CPellkeyCtrl::load(const QByteArray& stream)
{
    activex::PropertyReader r(stream);
    const auto head = loadHead(r);
    if (!head) return false;
    if (head->mask & activex::stockbit::Caption) {
        const auto text = r.text();
        // The text is checked before it is assigned, so an unreadable caption leaves the old one
        // in place.
        if (!text) return false;
        caption_ = *text;
    }
    if (head->mask & activex::stockbit::Enabled) {
        const auto enabled = r.byte();
        if (!enabled) return false;
        // Any byte other than 0 means enabled, though save writes only 1 or 0.
        setEnabled(*enabled != 0);
    }
    update();
    return true;
}

void CPellkeyCtrl::resetState()
{
    shade_ = 0;
    granularity_ = 18;
    highlight_ = 10;
    coloring_ = 0;
    color_ = 0;
    textColor_ = 0;
    setEnabled(true);
    resetStockProperties();
    // Comes last, so that it also clears a modified mark left by the calls above.
    setModified(false);
}

std::vector<activex::PageDescriptor> CPellkeyCtrl::propertyPages() const { return {CPellkeyPropPage::descriptor()}; }

void CPellkeyCtrl::paintEvent(QPaintEvent*) { OnDraw(); }

// The control paints nothing itself: it places the child over its area and
// rebuilds the child's faces, so every paint brings fresh noise.
void CPellkeyCtrl::OnDraw()
{
    if (!button_) {
        button_ = new shadebutton::CShadedButton;
        button_->setNoiseSource(noise_);
        // Geometry is settled in the paint, with the child created at the full area here and moved
        // below only when the control's size has changed.
        button_->Create(caption_, rect(), this, kButtonId, this);
    } else if (button_->geometry() != rect()) {
        button_->setGeometry(rect());
    }
    // The clamped value is written back: a Shade put as 9 reads as 7 after the next paint.
    shade_ = std::clamp(shade_, 0, 7);
    button_->BuildFaces(shade_, granularity_, highlight_, coloring_, color_);
    button_->setText(caption_);
    // The lowest byte is red, then green, then blue; the top byte is ignored. 0x00FF8000 gives red
    // 0, green 128, blue 255.
    button_->SetCaptionColor(QColor(int(textColor_ & 0xFF), int((textColor_ >> 8) & 0xFF), int((textColor_ >> 16) & 0xFF)));
    button_->setEnabled(isEnabled());
    button_->update();
}

// The button forwards its left presses and releases here (and Qt hands on
// what the button ignores): MouseDown for a left press, Click for a release
// inside the control that ends one.
void CPellkeyCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    leftDown_ = true;
    const Qt::KeyboardModifiers m = event->modifiers();
    // Packs the modifiers as bits: Shift 1, Ctrl 2, Alt 4, so Ctrl+Alt gives 6.
    const short shift = short((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
    const QPoint at = event->position().toPoint();
    emit MouseDown(1, shift, at.x(), at.y());
    fire(activex::stock::MouseDown, {QVariant::fromValue<short>(1), QVariant::fromValue<short>(shift), at.x(), at.y()});
}

void CPellkeyCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // The flag is cleared even when the release falls outside, so a later release cannot pair with
    // this press and fire a Click.
    const bool pressed = std::exchange(leftDown_, false);
    if (!pressed || !rect().contains(event->position().toPoint())) return;
    emit Click();
    fire(activex::stock::Click);
}

activex::AboutText CPellkeyCtrl::aboutText() const
{
    return {QStringLiteral("About Pellkey Control"), QStringLiteral("Pellkey Control, Version 1.0"),
            QStringLiteral("Shaded push-button control")};
}

} // namespace pellkey
