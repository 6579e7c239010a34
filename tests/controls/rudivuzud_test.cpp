// The stock-alarm control's interface: the put rules, a new instance, the
// persisted stream and the registration results.
#include "controls/pellkey/pellkeyctrl.h"
#include "controls/stockalarm/rudivuzudctrl.h"
#include "platform/activex/stream.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QtEndian>
#include <cctype>
#include <gtest/gtest.h>

using namespace stockalarm;

namespace {

// Drives CRudivuzudCtrl through put, get, call, save, load and its property pages, and checks the
// value, result and modified flag that each step leaves. The put rules sit in a table run by one
// parameterised test, while setAll fills the control whose saved stream two later tests load into
// a fresh one. Controls are local to the test that uses them, so no state passes from one test to
// the next. The last test replaces the registry with one that fails on demand and compares the
// codes from registering and unregistering both servers.
struct PutCase {
    const char* what;
    int dispid;
    QVariant value;
    bool ok;
    QVariant stored; // what a get then returns (the earlier 7 when refused)
};

class Puts : public ::testing::TestWithParam<PutCase> {};

TEST_P(Puts, StoreByTheMembersRuleAndMarkModified)
{
    const PutCase& c = GetParam();
    CRudivuzudCtrl ctrl;
    // This 7 goes to the member of every case, the barcode and the flag included, so each of them
    // has to accept it. It lets a refusal be told from a reset: after "abc" the sale number must
    // still read 7, not 0.
    ASSERT_TRUE(ctrl.put(c.dispid, 7).ok());
    // The put of 7 raised the flag. Without this reset a refused second put would still find the
    // control modified.
    ctrl.setModified(false);
    const activex::Result r = ctrl.put(c.dispid, c.value);
    EXPECT_EQ(r.ok(), c.ok) << c.what;
    EXPECT_EQ(ctrl.get(c.dispid).value, c.stored) << c.what;
    // A stored value marks the control modified, also when it is unchanged.
    EXPECT_EQ(ctrl.isModified(), c.ok) << c.what;
}

// Negative input is treated per member: -5 becomes 0 for the period and the maximum but stays -5
// for the current stock and the flag number. Halves go to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4. 1 << 31 is 2147483648, one more than a 32-bit int holds, and is refused rather than
// wrapped to a negative number. A null is refused too, not read as 0.
const PutCase kPuts[] = {
    {"negative period", dispidDateStat, -5, true, 0},
    {"negative stock kept", dispidCurrentRudivuzud, -5, true, -5},
    {"negative flag kept", dispidStatDateFlag, -5, true, -5},
    {"negative maximum", dispidCurrentRudivuzudMax, -5, true, 0},
    {"half rounds down to even", dispidSaleNumber, 2.5, true, 2},
    {"half rounds up to even", dispidSaleNumber, 3.5, true, 4},
    {"same value", dispidSaleNumber, 7, true, 7},
    {"16-bit number", dispidDatePrv, QVariant::fromValue<short>(12), true, 12},
    {"numeric text", dispidInDate, QStringLiteral("12"), true, 12},
    {"text", dispidSaleNumber, QStringLiteral("abc"), false, 7},
    {"null", dispidSaleNumber, QVariant(), false, 7},
    {"beyond 32 bits", dispidCurrentRudivuzud, qint64(1) << 31, false, 7},
    {"barcode", dispidBarcode, QStringLiteral("6901"), true, QStringLiteral("6901")},
    {"flag", dispidMaxRudivuzudCustom, false, true, false},
};

// A test name from a case's description.
std::string caseName(const char* what)
{
    std::string name(what);
    // GoogleTest accepts only letters, digits and underscores here, so "negative period" becomes
    // "negative_period". The results must also be unique, so two descriptions may not differ in
    // punctuation alone. The cast is needed because isalnum is undefined for a negative char.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Rudivuzud, Puts, ::testing::ValuesIn(kPuts),
                         [](const ::testing::TestParamInfo<PutCase>& info) { return caseName(info.param.what); });

TEST(Rudivuzud, NewInstanceAndMethodsThatChangeNothing)
{
    CRudivuzudCtrl ctrl;
    for (int d : {dispidDatePrv, dispidStatDateFlag, dispidStatDate, dispidDateStat, dispidCurrentRudivuzudSafty, dispidSaleNumber,
                  dispidCurrentRudivuzud, dispidInDate, dispidCurrentRudivuzudMax})
        EXPECT_EQ(ctrl.get(d).value.toInt(), 0) << d;
    // Both custom flags start true, which is why setAll has to put false to move them off their
    // initial value.
    EXPECT_TRUE(ctrl.get(dispidSaftyRudivuzudCustomFlag).value.toBool());
    EXPECT_TRUE(ctrl.get(dispidMaxRudivuzudCustom).value.toBool());
    EXPECT_EQ(ctrl.get(dispidBarcode).value.toString(), QString());
    EXPECT_EQ(ctrl.get(dispidBKDlg).value.toUInt(), 0xC0C0C0u);
    EXPECT_TRUE(ctrl.call(dispidInitRudivuzud).ok());
    // Covers everything so far: neither construction, nor the gets, nor the successful
    // dispidInitRudivuzud call may mark the control modified.
    EXPECT_FALSE(ctrl.isModified());
    // A get of a method, a put on a method and an unknown id are refused.
    EXPECT_FALSE(ctrl.get(dispidAlarm).ok());
    EXPECT_FALSE(ctrl.put(dispidAlarm, 1).ok());
    EXPECT_FALSE(ctrl.call(99).ok());

    int restat = 0;
    // The comparison adds 1 for eventReStat and 0 for another event, so a total of 1 after two
    // commands means that one fired it and the other did not.
    QObject::connect(&ctrl, &activex::Control::eventFired, [&](int dispid, const QVariantList&) { restat += dispid == eventReStat; });
    ctrl.onCommand(10000);
    ctrl.onCommand(kReStatCommand);
    EXPECT_EQ(restat, 1);
}

// Every property set to something other than its initial value.
void setAll(CRudivuzudCtrl& ctrl)
{
    // Walks the ids as one unbroken range. Each member gets its own value, for example 21 for id
    // 11, so two figures swapped in the stream show up as wrong numbers.
    for (int d = dispidDatePrv; d <= dispidCurrentRudivuzudMax; ++d) ctrl.put(d, 10 + d);
    ctrl.put(dispidSaftyRudivuzudCustomFlag, false);
    ctrl.put(dispidMaxRudivuzudCustom, false);
    ctrl.put(dispidBarcode, QStringLiteral("6901"));
    ctrl.put(dispidCompany, QStringLiteral("公司"));
    ctrl.put(dispidBKDlg, 0x123456);
    // The stock background colour is a separate property from dispidBKDlg and gets a different
    // value, because the stream keeps this one and drops the other.
    ctrl.put(activex::stock::BackColor, 0x00FF00);
}

TEST(Rudivuzud, StreamKeepsExactlyTheSevenFigures)
{
    CRudivuzudCtrl saved;
    setAll(saved);
    CRudivuzudCtrl loaded;
    ASSERT_TRUE(loaded.load(saved.save()));
    // Loading is not an edit: the figures change, yet the control must come out unmodified.
    EXPECT_FALSE(loaded.isModified());
    for (int d : {dispidCurrentRudivuzud, dispidCurrentRudivuzudSafty, dispidCurrentRudivuzudMax, dispidDatePrv, dispidInDate,
                  dispidDateStat, dispidSaleNumber})
        EXPECT_EQ(loaded.get(d).value.toInt(), 10 + d) << d;
    // From here to the dialog colour the members were changed by setAll but are not persisted, so
    // the loaded control must show the initial values of a new instance.
    EXPECT_EQ(loaded.get(dispidStatDate).value.toInt(), 0);
    EXPECT_EQ(loaded.get(dispidStatDateFlag).value.toInt(), 0);
    EXPECT_TRUE(loaded.get(dispidSaftyRudivuzudCustomFlag).value.toBool());
    EXPECT_TRUE(loaded.get(dispidMaxRudivuzudCustom).value.toBool());
    EXPECT_EQ(loaded.get(dispidBarcode).value.toString(), QString());
    EXPECT_EQ(loaded.get(dispidCompany).value.toString(), QString());
    EXPECT_EQ(loaded.get(dispidBKDlg).value.toUInt(), 0xC0C0C0u);
    EXPECT_EQ(loaded.backColor(), 0x00FF00u);
}

TEST(Rudivuzud, StreamOfAnotherVersionLoadsOnlyTheStockProperties)
{
    CRudivuzudCtrl saved;
    setAll(saved);
    QByteArray stream = saved.save();
    // The stream opens with its version as a little-endian 32-bit word. Only those four bytes are
    // overwritten, so the rest is still a complete stream and load must succeed.
    qToLittleEndian<quint32>(0x00020000, stream.data());
    CRudivuzudCtrl loaded;
    ASSERT_TRUE(loaded.load(stream));
    for (int d = dispidDatePrv; d <= dispidCurrentRudivuzudMax; ++d) EXPECT_EQ(loaded.get(d).value.toInt(), 0) << d;
    EXPECT_EQ(loaded.backColor(), 0x00FF00u);
}

TEST(Rudivuzud, LoadTakesStoredFiguresAsTheyStand)
{
    activex::PropertyWriter w;
    for (quint32 v : {activex::kVersion10, 100u, 100u, 0u}) w.uint32(v);
    // Each figure has its own negative value so that its position can be recognised: the second is
    // the safety stock (-4) and the seventh the number sold (-9). Load does not apply the put
    // rules, which would turn some negatives into 0.
    for (int v : {-3, -4, -5, -6, -7, -8, -9}) w.int32(v);
    CRudivuzudCtrl loaded;
    ASSERT_TRUE(loaded.load(w.bytes()));
    EXPECT_EQ(loaded.figures().safety, -4);
    EXPECT_EQ(loaded.figures().sold, -9);
    // The explicit length is needed because the bytes are zeros, and a plain C string would end at
    // the first. Two bytes cannot fill the four-byte version word.
    EXPECT_FALSE(loaded.load(QByteArray("\x00\x00", 2))); // cut short
}

TEST(Rudivuzud, StockPropertiesStartFromTheHostsAmbientColourAndFont)
{
    QWidget host;
    QPalette palette = host.palette();
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    host.setPalette(palette);
    host.setFont(QFont(QStringLiteral("宋体"), 9));
    // The host is prepared first because the control takes its colour and font from it at
    // construction. Being declared later, the control is also destroyed before its parent, which
    // would otherwise delete a stack object.
    CRudivuzudCtrl ctrl(&host);
    // Red is in the lowest byte: QColor(1, 2, 3) gives 0x030201.
    EXPECT_EQ(ctrl.backColor(), 0x030201u);
    EXPECT_EQ(ctrl.stockFont().pointSize(), 9);
    // A system-colour reference resolves through the palette.
    EXPECT_EQ(ctrl.translateColor(0x8000000F), QColor(1, 2, 3));
}

TEST(PropertyPages, ShowTheValuesAndApplyThemThroughThePuts)
{
    CRudivuzudCtrl alarm;
    alarm.put(dispidDateStat, 30);
    activex::PropertySheet sheet(alarm, alarm.propertyPages());
    ASSERT_EQ(sheet.tabs()->count(), 3);
    EXPECT_EQ(sheet.tabs()->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(sheet.findChild<QLineEdit*>(QStringLiteral("DateStat"))->text(), QStringLiteral("30"));
    sheet.findChild<QLineEdit*>(QStringLiteral("CurrentRudivuzudMax"))->setText(QStringLiteral("-5"));
    sheet.findChild<QLineEdit*>(QStringLiteral("SaleNumber"))->setText(QStringLiteral("90"));
    // The put of 30 marked the control modified, so the flag is cleared to show that apply itself
    // raises it.
    alarm.setModified(false);
    sheet.apply();
    EXPECT_EQ(alarm.figures().maximum, 0); // the put rule holds on the page too
    EXPECT_EQ(alarm.figures().sold, 90);
    EXPECT_TRUE(alarm.isModified());

    // The same sheet class serves another control type, here with a text property instead of a
    // figure.
    pellkey::CPellkeyCtrl key;
    activex::PropertySheet page(key, key.propertyPages());
    auto* caption = page.findChild<QLineEdit*>(QStringLiteral("Caption"));
    ASSERT_TRUE(caption);
    caption->setText(QStringLiteral("基础资料"));
    page.apply();
    EXPECT_EQ(key.caption(), QStringLiteral("基础资料"));
}

// A registry whose writes fail where the test says.
class FailingRegistry : public activex::Registry {
public:
    // True means that this kind of entry fails. The overrides return the negated flag and do not
    // call the base class, so they store nothing, and the same flags govern writing and removing.
    FailingRegistry(bool typeLib, bool cls) : activex::Registry(QString()), typeLib_(typeLib), cls_(cls) {}
    bool writeTypeLib(const activex::TypeLibEntry&, const QString&) override { return !typeLib_; }
    bool writeClass(const activex::ClassEntry&, const activex::TypeLibEntry&, const QString&) override { return !cls_; }
    bool removeTypeLib(const activex::TypeLibEntry&) override { return !typeLib_; }
    bool removeClass(const activex::ClassEntry&) override { return !cls_; }

private:
    bool typeLib_, cls_;
};

TEST(Registration, ResultCodesUnderInjectedFailures)
{
    struct Case {
        bool typeLib, cls;
        activex::HResult expected;
    };
    // A type library failure gives 0x80040200 and a class failure alone gives 0x80040201. When
    // both fail the type library's code is the one returned.
    const Case cases[] = {{false, false, 0}, {true, false, 0x80040200}, {false, true, 0x80040201}, {true, true, 0x80040200}};
    for (const activex::ServerInfo& info : {rudivuzudServer(), pellkey::pellkeyServer()}) {
        for (const Case& c : cases) {
            FailingRegistry registry(c.typeLib, c.cls);
            EXPECT_EQ(activex::registerServer(info, QStringLiteral("/lib/x.so"), registry), c.expected) << qPrintable(info.typeLib.name);
            EXPECT_EQ(activex::unregisterServer(info, registry), c.expected) << qPrintable(info.typeLib.name);
        }
    }
}

} // namespace
