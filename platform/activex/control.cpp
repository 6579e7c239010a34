#include "platform/activex/control.h"

#include "platform/activex/proppage.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace activex {
namespace {

// Windows' system colour indexes, as the palette roles that stand for them.
QPalette::ColorRole roleOf(std::uint32_t index)
{
    switch (index) {
    case 5: return QPalette::Base;           // COLOR_WINDOW
    case 8: return QPalette::Text;           // COLOR_WINDOWTEXT
    case 13: return QPalette::Highlight;     // COLOR_HIGHLIGHT
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;        // COLOR_BTNFACE
    case 16: return QPalette::Dark;          // COLOR_BTNSHADOW
    case 17: return QPalette::PlaceholderText; // COLOR_GRAYTEXT
    case 18: return QPalette::ButtonText;    // COLOR_BTNTEXT
    case 20: return QPalette::Light;         // COLOR_BTNHIGHLIGHT
    default: return QPalette::Window;
    }
}

} // namespace

Control::Control(QWidget* parent) : QWidget(parent) { resetStockProperties(); }

Result Control::invoke(int dispid, Call call, const QVariantList& args)
{
    return members_.invoke(dispid, call, args, [this](const Member& m) { afterPut(m); });
}

Result Control::put(int dispid, const QVariant& value)
{
    return members_.put(dispid, value, [this](const Member& m) { afterPut(m); });
}

Result Control::put(const Member& member, const QVariant& value)
{
    return MemberTable::put(member, value, [this](const Member& m) { afterPut(m); });
}

Result Control::call(const Member& member, const QVariantList& args) { return MemberTable::call(member, args); }

void Control::afterPut(const Member&) { modified_ = true; }

void Control::showProperties()
{
    PropertySheet sheet(*this, propertyPages(), this);
    sheet.exec();
}

void Control::aboutBox()
{
    const AboutText t = aboutText();
    QDialog box(this);
    box.setWindowTitle(t.title);
    box.setObjectName(QStringLiteral("AboutBox"));
    auto* icon = new QLabel(&box);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* lines = new QVBoxLayout;
    lines->addWidget(new QLabel(t.line1, &box));
    lines->addWidget(new QLabel(t.line2, &box));
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    connect(ok, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* row = new QHBoxLayout(&box);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(lines, 1);
    row->addWidget(ok, 0, Qt::AlignTop);
    box.exec();
}

QColor Control::translateColor(std::uint32_t oleColor) const
{
    if (oleColor & 0x80000000u) return palette().color(roleOf(oleColor & 0xFFu));
    return QColor(int(oleColor & 0xFF), int((oleColor >> 8) & 0xFF), int((oleColor >> 16) & 0xFF));
}

std::uint32_t Control::toOleColor(const QColor& c)
{
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

void Control::addStockBackColor()
{
    members_.add({stock::BackColor, QStringLiteral("BackColor"), Type::Color, false,
                  [this] { return QVariant::fromValue<uint>(backColor_); },
                  [this](const QVariant& v) { backColor_ = v.toUInt(); update(); }, {}});
}

void Control::addStockFont()
{
    members_.add({stock::Font, QStringLiteral("Font"), Type::Font, false, [this] { return QVariant(font_); },
                  [this](const QVariant& v) {
                      if (v.canConvert<QFont>()) font_ = v.value<QFont>();
                      update();
                  },
                  {}});
}

void Control::addAboutBox()
{
    members_.add({stock::AboutBox, QStringLiteral("AboutBox"), Type::None, true, {}, {}, [this](const QVariantList&) {
                      aboutBox();
                      return QVariant();
                  }});
}

// The host's ambient colour and font: those of the widget the control sits
// in, or the application's when it has none yet.
void Control::saveHead(PropertyWriter& w, std::uint32_t mask) const
{
    w.uint32(kVersion10);
    w.int32(toHimetric(width()));
    w.int32(toHimetric(height()));
    w.uint32(mask);
}

std::optional<Control::StreamHead> Control::loadHead(PropertyReader& r)
{
    resetState();
    const auto version = r.uint32();
    const auto w = r.int32(), h = r.int32();
    const auto mask = r.uint32();
    if (!version || !w || !h || !mask) return std::nullopt;
    resize(fromHimetric(*w), fromHimetric(*h));
    return StreamHead{*version, *mask};
}

void Control::resetStockProperties()
{
    const QWidget* host = parentWidget();
    backColor_ = toOleColor(host ? host->palette().color(QPalette::Button) : QApplication::palette().color(QPalette::Button));
    font_ = host ? host->font() : QApplication::font();
}

} // namespace activex
