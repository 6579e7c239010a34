/*
 * Gives a host one article's stock figures through a table of dispatch members whose getters and
 * setters work directly on the control's fields. The constructor fills that table once. Property
 * puts, the saved stream and the stock dialog then all change the same figures_, from which alarm,
 * advice and sale velocity are computed at the moment of the call. Puts turn negative values of
 * most figures to 0, while loading and the dialog bypass that rule. save and load must keep the
 * same order, because nothing in the stream names the figures.
 */
#include "controls/stockalarm/rudivuzudctrl.h"

#include "controls/guids.h"
#include "controls/stockalarm/rudivuzuddlg.h"
#include "platform/activex/stream.h"

#include <QFontMetrics>
#include <QPainter>

namespace stockalarm {
namespace {

// The font in the stream: family, size in ten-thousandths of a point, weight,
// italic, underline, strike-out. Our own layout: no host reads it but us.
void writeFont(activex::PropertyWriter& w, const QFont& f)
{
    w.text(f.family());
    // Scaling keeps fractions of a point: 10.5 becomes 105000. A font sized in pixels has a point
    // size of -1 in Qt, is written as -10000, and readFont then leaves the default size alone.
    w.int32(std::int32_t(f.pointSizeF() * 10000));
    w.int32(f.weight());
    w.byte(f.italic());
    w.byte(f.underline());
    w.byte(f.strikeOut());
}

std::optional<QFont> readFont(activex::PropertyReader& r)
{
    const auto family = r.text();
    const auto size = r.int32();
    const auto weight = r.int32();
    const auto italic = r.byte(), underline = r.byte(), strike = r.byte();
    // The six values are read in the order writeFont wrote them before this check, so a stream
    // that ends inside the font gives nullopt instead of a half-set font.
    if (!family || !size || !weight || !italic || !underline || !strike) return std::nullopt;
    QFont f(*family);
    if (*size > 0) f.setPointSizeF(*size / 10000.0);
    // Qt takes weights from 1 to 1000, so a stored 0 becomes 1 and 5000 becomes 1000 before the
    // cast.
    f.setWeight(QFont::Weight(qBound(1, *weight, 1000)));
    f.setItalic(*italic);
    f.setUnderline(*underline);
    f.setStrikeOut(*strike);
    return f;
}

} // namespace

// Registration and unregistration in module.cpp both pass this description on. The control's class
// id is the constant ActiveXCreateControl compares with, so the two must keep using the same one.
activex::ServerInfo rudivuzudServer()
{
    activex::ServerInfo info;
    info.typeLib = {QString::fromLatin1(controls::kRudivuzudTypeLib), QStringLiteral("RUDIVUZUDLib"), QStringLiteral("1.0"),
                    QStringLiteral("Rudivuzud ActiveX Control module"), QStringLiteral("Rudivuzud.hlp")};
    activex::ClassEntry control;
    control.clsid = QString::fromLatin1(controls::kRudivuzudClass);
    control.progId = QString::fromLatin1(controls::kRudivuzudProgId);
    control.typeName = QStringLiteral("Rudivuzud Control");
    control.miscStatus = activex::kMiscStatusControl;
    activex::ClassEntry page;
    page.clsid = QString::fromLatin1(controls::kRudivuzudPropPage);
    page.progId = QString::fromLatin1(controls::kRudivuzudPageProgId);
    page.typeName = QStringLiteral("Rudivuzud Property Page");
    info.classes = {control, page};
    return info;
}

activex::PageDescriptor CRudivuzudPropPage::descriptor()
{
    const QString digits = QStringLiteral("\\d*");
    // Both patterns also match an empty text. The sign is a matter of typing: a put of -5 to the
    // maximum still stores 0, because addMembers registers it with negativeToZero.
    const QString whole = QStringLiteral("-?\\d*"); // the maximum also takes a sign
    return {QStringLiteral("General"),
            activex::PageDescriptor::Kind::Fields,
            {{QStringLiteral("订货提前期:"), dispidDatePrv, digits, {}},
             {QStringLiteral("当前库存:"), dispidCurrentRudivuzud, digits, {}},
             {QStringLiteral("进货天数:"), dispidInDate, digits, {}},
             {QStringLiteral("当前安全库存:"), dispidCurrentRudivuzudSafty, digits, {}},
             {QStringLiteral("统计天数:"), dispidDateStat, digits, {}},
             {QStringLiteral("当前最大库存:"), dispidCurrentRudivuzudMax, whole, {}},
             {QStringLiteral("销售数量:"), dispidSaleNumber, digits, QStringLiteral("(指在统计天数内的销售数量.)")}},
            0};
}

CRudivuzudCtrl::CRudivuzudCtrl(QWidget* parent) : activex::Control(parent)
{
    setObjectName(QStringLiteral("Rudivuzud"));
    addMembers();
}

// The lambdas refer to the variable itself, so a get sees what load, resetState or the dialog last
// wrote; field must therefore be a member of the control, never a local. Text that is no number
// becomes 0. With negativeToZero a put of -3 stores 0, without it -3 stays.
void CRudivuzudCtrl::addLong(int dispid, const char* name, std::int32_t& field, bool negativeToZero)
{
    members_.add({dispid, QString::fromLatin1(name), activex::Type::Long, false, [&field] { return QVariant(field); },
                  [&field, negativeToZero](const QVariant& v) {
                      const int n = v.toInt();
                      field = negativeToZero && n < 0 ? 0 : n;
                  },
                  {}});
}

void CRudivuzudCtrl::addMembers()
{
    using activex::Type;
    auto flag = [this](int dispid, const char* name, bool& field) {
        members_.add({dispid, QString::fromLatin1(name), Type::Bool, false, [&field] { return QVariant(field); },
                      [&field](const QVariant& v) { field = v.toBool(); }, {}});
    };
    auto text = [this](int dispid, const char* name, QString& field) {
        members_.add({dispid, QString::fromLatin1(name), Type::Text, false, [&field] { return QVariant(field); },
                      [&field](const QVariant& v) { field = v.toString(); }, {}});
    };
    auto method = [this](int dispid, const char* name, Type result, std::function<QVariant()> body) {
        members_.add({dispid, QString::fromLatin1(name), result, true, {}, {},
                      [body = std::move(body)](const QVariantList&) { return body(); }});
    };
    flag(dispidSaftyRudivuzudCustomFlag, "SaftyRudivuzudCustomFlag", saftyCustomFlag_);
    flag(dispidMaxRudivuzudCustom, "MaxRudivuzudCustom", maxCustom_);
    addLong(dispidDatePrv, "DatePrv", figures_.leadDays, true);
    addLong(dispidStatDateFlag, "StatDateFlag", statDateFlag_, false);
    addLong(dispidStatDate, "StatDate", statDate_, true);
    addLong(dispidDateStat, "DateStat", figures_.statDays, true);
    addLong(dispidCurrentRudivuzudSafty, "CurrentRudivuzudSafty", figures_.safety, true);
    addLong(dispidSaleNumber, "SaleNumber", figures_.sold, true);
    // Of the seven figures this is the one whose sign survives a put: -2 stays -2, while the same
    // put to SaleNumber gives 0.
    addLong(dispidCurrentRudivuzud, "CurrentRudivuzud", figures_.current, false);
    addLong(dispidInDate, "InDate", figures_.purchaseDays, true);
    addLong(dispidCurrentRudivuzudMax, "CurrentRudivuzudMax", figures_.maximum, true);
    text(dispidBarcode, "Barcode", barcode_);
    text(dispidCompany, "Company", company_);
    members_.add({dispidBKDlg, QStringLiteral("BKDlg"), Type::Color, false, [this] { return QVariant::fromValue<uint>(bkDlg_); },
                  [this](const QVariant& v) { bkDlg_ = v.toUInt(); }, {}});
    method(dispidSaleVelocity, "SaleVelocity", Type::Float, [this] { return QVariant(calc_.saleVelocity(figures_)); });
    method(dispidAlarm, "Alarm", Type::Bool, [this] { return QVariant(calc_.alarm(figures_)); });
    method(dispidAdvanceInNumber, "AdvanceInNumber", Type::Long, [this] { return QVariant(calc_.advanceInNumber(figures_)); });
    method(dispidRudivuzudPointGraphics, "RudivuzudPointGraphics", Type::None, [this] {
        RudivuzudPointGraphics();
        return QVariant();
    });
    method(dispidInitRudivuzud, "InitRudivuzud", Type::None, [] { return QVariant(); });
    addStockBackColor();
    addStockFont();
    addAboutBox();
}

void CRudivuzudCtrl::onCommand(int id)
{
    if (id != kReStatCommand) return;
    emit ReStat();
    fire(eventReStat);
}

// Stock items, then the seven figures only in a version 1.0 stream.
QByteArray CRudivuzudCtrl::save() const
{
    activex::PropertyWriter w;
    // The mask announces a colour and a font, in that order, and load decides by it what to read
    // next. The barcode, company, dialog colour, custom flags and the two StatDate values are not
    // written.
    saveHead(w, activex::stockbit::BackColor | activex::stockbit::Font);
    w.uint32(backColor());
    writeFont(w, stockFont());
    for (std::int32_t v : {figures_.current, figures_.safety, figures_.maximum, figures_.leadDays, figures_.purchaseDays,
                           figures_.statDays, figures_.sold})
        w.int32(v);
    return w.bytes();
}

// Writes each value into the control as soon as it is read. A false result can therefore leave
// part of the stream applied: one that ends after the second figure has replaced current and
// safety and kept the other five.
bool CRudivuzudCtrl::load(const QByteArray& stream)
{
    activex::PropertyReader r(stream);
    const auto head = loadHead(r);
    if (!head) return false;
    if (head->mask & activex::stockbit::BackColor) {
        const auto c = r.uint32();
        if (!c) return false;
        setStockBackColor(*c);
    }
    if (head->mask & activex::stockbit::Font) {
        const auto f = readFont(r);
        if (!f) return false;
        setStockFont(*f);
    }
    // For other versions reading ends here with success, and the seven figures keep the values
    // they had before the load.
    if (head->version != activex::kVersion10) return true;
    // Stored values are taken as they stand: no negative-to-zero here.
    for (std::int32_t* field : {&figures_.current, &figures_.safety, &figures_.maximum, &figures_.leadDays,
                                &figures_.purchaseDays, &figures_.statDays, &figures_.sold}) {
        const auto v = r.int32();
        if (!v) return false;
        *field = *v;
    }
    return true;
}

void CRudivuzudCtrl::resetState()
{
    figures_ = {};
    calc_ = {};
    statDate_ = statDateFlag_ = 0;
    saftyCustomFlag_ = maxCustom_ = true;
    barcode_.clear();
    company_.clear();
    bkDlg_ = kDefaultBKDlg;
    resetStockProperties();
    // Comes last, so that a modified mark set by the resets above does not survive.
    setModified(false);
}

std::vector<activex::PageDescriptor> CRudivuzudCtrl::propertyPages() const
{
    return {CRudivuzudPropPage::descriptor(),
            {QStringLiteral("颜色"), activex::PageDescriptor::Kind::Color, {}, activex::stock::BackColor},
            {QStringLiteral("字体"), activex::PageDescriptor::Kind::Font, {}, activex::stock::Font}};
}

void CRudivuzudCtrl::RudivuzudPointGraphics()
{
    CRudivuzudDlg dlg(this);
    const bool alarm = calc_.alarm(figures_);
    // advanceInNumber is asked only in an alarm; otherwise the dialog opens with an advice of 0.
    const std::int32_t advice = alarm ? calc_.advanceInNumber(figures_) : 0;
    // The history keys are never empty; the control keeps "0" afterwards.
    if (barcode_.isEmpty()) barcode_ = QStringLiteral("0");
    if (company_.isEmpty()) company_ = QStringLiteral("0");
    // Has to come before exec, since the first show fills the boxes and looks up the history with
    // what setUp stored.
    dlg.setUp(openingBoxes(figures_, alarm, advice), company_, barcode_, bkDlg_);
    if (dlg.exec() != QDialog::Accepted) return;
    // Straight into the fields: no put rules, no modified mark.
    figures_ = savedFigures(dlg.boxes(), figures_.current);
}

void CRudivuzudCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), translateColor(backColor()));
    p.setFont(stockFont());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(stockFont());
    // QRect's right and bottom are the last pixels inside, so a 200 by 50 control gives x = 199 /
    // 2 = 99, and a caption 96 wide starts at 99 - 48 = 51. With a font 16 high, y = (49 - 16) / 2
    // = 16.
    const int x = (rect().left() + rect().right()) / 2;
    const int y = (rect().top() + rect().bottom() - fm.height()) / 2;
    p.setClipRect(rect());
    const int textWidth = fm.horizontalAdvance(kCaption);
    p.drawText(QRect(x - textWidth / 2, y, textWidth, fm.height()), Qt::AlignCenter, kCaption);
}

activex::AboutText CRudivuzudCtrl::aboutText() const
{
    return {QStringLiteral("About Rudivuzud Control"), QStringLiteral("Rudivuzud Control, Version 1.0"),
            QStringLiteral("库存报警设置控件")};
}

} // namespace stockalarm
