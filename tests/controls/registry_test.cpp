// The control libraries as a host meets them: registered into a registry
// file by their own DllRegisterServer, then created by ProgID, alias or
// class id and driven by dispatch id.
#include "controls/guids.h"
#include "platform/activex/host.h"

#include <QLibrary>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives each test an empty registry file in its own temporary directory, which goes away with the
// fixture. The environment variable is put back afterwards, so later tests in the same process
// find the registry setting they had.
class ControlLibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before the path is changed, or TearDown would bring back the temporary path.
        saved_ = qgetenv("TOVALIN_ACTIVEX_REGISTRY");
        activex::setRegistryPath(dir_.filePath(QStringLiteral("controls.ini")));
    }
    void TearDown() override { qputenv("TOVALIN_ACTIVEX_REGISTRY", saved_); }

    // The library and class id pairs handed to registerShipped; a control library added to these
    // tests needs its pair here.
    std::vector<activex::Shipped> shipped() const
    {
        return {{QString::fromLatin1(controls::kRudivuzudLibrary), QString::fromLatin1(controls::kRudivuzudClass)},
                {QString::fromLatin1(controls::kPellkeyLibrary), QString::fromLatin1(controls::kPellkeyClass)}};
    }

    QTemporaryDir dir_;
    QByteArray saved_;
};

TEST_F(ControlLibraries, RegisterThemselvesAndAreCreatedByAnyOfTheirNames)
{
    // Nothing is registered yet, so creation gives null. This proves that the later successes come
    // from the registration and not from a registry left on the machine.
    EXPECT_EQ(activex::createControl(QString::fromLatin1(controls::kPellkeyAlias)), nullptr);
    ASSERT_TRUE(activex::registerShipped(QStringLiteral(CONTROLS_DIR), shipped()).isEmpty());

    const activex::Registry registry;
    const auto rudivuzud = registry.find(QString::fromLatin1(controls::kRudivuzudProgId));
    ASSERT_TRUE(rudivuzud);
    EXPECT_EQ(rudivuzud->clsid, QString::fromLatin1(controls::kRudivuzudClass));
    EXPECT_EQ(rudivuzud->typeName, QStringLiteral("Rudivuzud Control"));
    EXPECT_TRUE(rudivuzud->library.endsWith(QStringLiteral("rudivuzud.so")));
    // Opens the registry file directly, to check values that are not read through Registry here.
    QSettings ini(registry.path(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("CLSID/") + QString::fromLatin1(controls::kPellkeyClass));
    EXPECT_EQ(ini.value(QStringLiteral("MiscStatus")).toUInt(), 0x20191u);
    EXPECT_EQ(ini.value(QStringLiteral("ThreadingModel")).toString(), QStringLiteral("Apartment"));
    ini.endGroup();
    EXPECT_TRUE(registry.find(QString::fromLatin1(controls::kPellkeyPageProgId)));

    for (const char* name : {controls::kRudivuzudProgId, controls::kRudivuzudClass, controls::kPellkeyProgId, controls::kPellkeyAlias}) {
        // The caller owns the created control, so the unique_ptr deletes it at the end of each
        // pass.
        std::unique_ptr<activex::Control> c(activex::createControl(QString::fromLatin1(name)));
        ASSERT_TRUE(c) << name;
    }
    // A created control answers by dispatch id: the worked row 20/10/100.
    std::unique_ptr<activex::Control> alarm(activex::createControl(QString::fromLatin1(controls::kRudivuzudProgId)));
    // The ids are written as numbers, so renumbering a property in the control fails here. With 90
    // sold in 30 days, 3 a day, the stock of 20 is below 10 + 5 x 3 = 25 and the alarm is on.
    for (const auto& [dispid, v] : {std::pair{11, 100}, {9, 20}, {7, 10}, {3, 5}, {6, 30}, {8, 90}, {10, 10}}) alarm->put(dispid, v);
    EXPECT_TRUE(alarm->call(16).value.toBool());
    EXPECT_EQ(alarm->call(17).value.toInt(), 50);
}

// Removes one library's entries through its exported function and checks that the other library's
// stay. Registering again must then bring the removed names back.
TEST_F(ControlLibraries, UnregisterRemovesEveryName)
{
    ASSERT_TRUE(activex::registerShipped(QStringLiteral(CONTROLS_DIR), shipped()).isEmpty());
    QLibrary pellkey(QStringLiteral(CONTROLS_DIR "/pellkey"));
    auto unregister = reinterpret_cast<ActiveXRegister>(pellkey.resolve("DllUnregisterServer"));
    // resolve gives null when the library or the symbol cannot be found, and calling that would
    // crash.
    ASSERT_TRUE(unregister);
    EXPECT_EQ(unregister(), 0u);
    const activex::Registry registry;
    EXPECT_FALSE(registry.find(QString::fromLatin1(controls::kPellkeyAlias)));
    EXPECT_FALSE(registry.find(QString::fromLatin1(controls::kPellkeyClass)));
    EXPECT_TRUE(registry.find(QString::fromLatin1(controls::kRudivuzudProgId)));
    // Registering the shipped libraries again restores only what is missing.
    EXPECT_TRUE(activex::registerShipped(QStringLiteral(CONTROLS_DIR), shipped()).isEmpty());
    // The same Registry object found no alias before, so a lookup must see entries written after
    // the object was made.
    EXPECT_TRUE(registry.find(QString::fromLatin1(controls::kPellkeyAlias)));
}

// One conversion and its expected outcome. An invalid out means that the value must be refused,
// and only then is why compared.
struct CoerceCase {
    const char* what;
    QVariant in;
    activex::Type type;
    QVariant out; // null: refused
    activex::HResult why;
};

// Halves go to the even neighbour: 0.5 gives 0, -2.5 gives -2 and 3.5 gives 4. The range is
// checked after rounding, so 2147483647.4 still fits a long, while 2147483647.5 rounds to
// 2147483648 and overflows.
TEST(Coercion, AsAutomationConvertsPutValues)
{
    using activex::Type;
    const CoerceCase cases[] = {
        {"half to even", 0.5, Type::Long, 0, 0},
        {"negative half", -2.5, Type::Long, -2, 0},
        {"text number", QStringLiteral(" 3.5 "), Type::Long, 4, 0},
        {"true is -1", true, Type::Long, -1, 0},
        {"top of long", 2147483647.4, Type::Long, 2147483647, 0},
        {"past long", 2147483647.5, Type::Long, QVariant(), activex::kOverflow},
        {"not a number", QStringLiteral("12a"), Type::Long, QVariant(), activex::kTypeMismatch},
        {"null", QVariant(), Type::Long, QVariant(), activex::kTypeMismatch},
        {"short in range", 300, Type::Short, QVariant::fromValue<short>(300), 0},
        {"past short", 40000, Type::Short, QVariant(), activex::kOverflow},
        {"system colour", qint64(0x8000000F), Type::Color, QVariant::fromValue<uint>(0x8000000Fu), 0},
        {"signed system colour", int(0x8000000F), Type::Color, QVariant::fromValue<uint>(0x8000000Fu), 0},
        {"zero is false", 0, Type::Bool, false, 0},
    };
    for (const CoerceCase& c : cases) {
        // Starts at 0 for each case, so an error code left by an earlier refusal cannot satisfy a
        // later one.
        activex::HResult why = 0;
        const QVariant out = activex::coerce(c.in, c.type, &why);
        // Two invalid variants compare equal, so this line also covers the refused values.
        EXPECT_EQ(out, c.out) << c.what;
        if (!c.out.isValid()) {
            EXPECT_EQ(why, c.why) << c.what;
        }
    }
}

} // namespace
