/*
 * Logs in through accounts::logIn against the fixture's main database and checks both the returned
 * id and the flags left in module1(). That state is shared by the whole program, so each test puts
 * it back with beforeLogin() before its first login. The tests cover refusals and id matching, a
 * stored hash that includes blanks, and the way a user's row turns into rights.
 */
#include "accounts/login.h"
#include "accounts/rights.h"
#include "platform/db/database.h"
#include "platform/secret/secret.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "testkit/fixture.h"

using testkit::TovalinTest;

namespace {
// The shared state before login: a set entered, no rights.
void beforeLogin()
{
    module1().reset();
    shell::enterAccountSet(testkit::kSetName);
}
} // namespace

TEST_F(TovalinTest, LoginRefusesAWrongPasswordAndIgnoresTheCaseOfTheId)
{
    beforeLogin();
    EXPECT_FALSE(accounts::logIn(fx.main(), "admin", "wrong", module1()));
    EXPECT_FALSE(accounts::logIn(fx.main(), "nobody", testkit::kAdminPassword, module1()));
    EXPECT_FALSE(accounts::logIn(fx.main(), "", "", module1()));
    // The password is the administrator's real one, so only the id can cause the refusal. Pasted
    // into SQL text, its quote would end the literal and the OR would match every row.
    EXPECT_FALSE(accounts::logIn(fx.main(), "admin' OR '1'='1", testkit::kAdminPassword, module1()));
    // Checked after all four refusals: a failed login must leave no rights behind.
    EXPECT_FALSE(module1().gRightUser);
    EXPECT_FALSE(module1().gIsAdmin);

    // Blanks and capitals in the typed id are ignored, and the id returned is "admin", not the
    // text typed.
    const auto id = accounts::logIn(fx.main(), " ADMIN ", testkit::kAdminPassword, module1());
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, "admin");
    EXPECT_EQ(accounts::currentUserId(), "admin");
    EXPECT_TRUE(module1().gIsAdmin);
    EXPECT_TRUE(module1().gRightUser);
}

// Passwords are kept without surrounding blanks; one hashed with its blanks
// before that rule still opens the set when typed as it was set.
TEST_F(TovalinTest, LoginTakesAPasswordKeptWithItsBlanksBeforeTheyWereDropped)
{
    beforeLogin();
    // The hash is written straight into the row, with two blanks before the password and one
    // after.
    fx.main().exec("UPDATE admin SET PASSWORD = ? WHERE ID = 'admin'", {secret::hashPassword("  legacy pw ")});
    struct Case {
        const char* typed;
        bool opens;
    } cases[] = {{"  legacy pw ", true}, {"legacy pw", false}, {" legacy pw", false}};
    for (const Case& c : cases)
        EXPECT_EQ(bool(accounts::logIn(fx.main(), "admin", c.typed, module1())), c.opens) << c.typed;
}

TEST_F(TovalinTest, LoginSetsTheRightsFromTheUsersRow)
{
    const QString clerkHash = secret::hashPassword("clerk1");
    struct Case {
        const char* what;
        const char* group;
        const char* name;
        QStringList granted;   // columns set to 1
        QStringList expected;  // columns whose flag must be true; every other flag false
        bool admin;
    };
    // Taken from kRights, so a right added there is set and checked here too.
    const QStringList all = [] {
        QStringList c;
        for (const auto& r : accounts::kRights) c << r.column;
        return c;
    }();
    // A detail column counts only beside its look column: "ch" alone gives no flag, "cwlook" with
    // "ch" gives both. The last two rows set no column yet expect gIsAdmin, which follows the name
    // or the group.
    const Case cases[] = {
        {"nothing", "一般操作员", "张三", {}, {}, false},
        {"every right of the administrator group", "系统管理员", "张三", all, all, true},
        {"detail rights without their look right", "一般操作员", "张三",
         {"gs", "zg", "jxs", "gys", "price", "vip", "cw", "ch", "user", "barcode"}, {}, false},
        {"look rights alone", "一般操作员", "张三", {"baselook", "pricelook", "viplook", "cwlook", "userlook", "systemlook"},
         {"baselook", "pricelook", "viplook", "cwlook", "userlook", "systemlook"}, false},
        {"reversal under finance", "一般操作员", "张三", {"cwlook", "ch"}, {"cwlook", "ch"}, false},
        {"link has no look right", "一般操作员", "张三", {"link"}, {"link"}, false},
        {"company data under base look", "一般操作员", "张三", {"baselook", "gs"}, {"baselook", "gs"}, false},
        {"the super user by name", "一般操作员", "超级用户", {}, {}, true},
        {"the group trimmed", " 系统管理员 ", "张三", {}, {}, true},
    };
    for (const Case& c : cases) {
        fx.main().exec("DELETE FROM admin WHERE ID = 'clerk'");
        QStringList sets;
        // Every column is written as 0 or 1, so no case depends on the table's defaults.
        for (const QString& col : all) sets << QStringLiteral("%1 = %2").arg(col).arg(c.granted.contains(col) ? 1 : 0);
        fx.main().exec("INSERT INTO admin (ID, NAME, PASSWORD, \"group\") VALUES ('clerk', ?, ?, ?)",
                       {QString::fromUtf8(c.name), clerkHash, QString::fromUtf8(c.group)});
        fx.main().exec(QStringLiteral("UPDATE admin SET %1 WHERE ID = 'clerk'").arg(sets.join(", ")));

        beforeLogin();
        ASSERT_TRUE(accounts::logIn(fx.main(), "clerk", "clerk1", module1())) << c.what;
        // Compares every right, so one granted by mistake fails as well as one missing.
        for (const auto& r : accounts::kRights)
            EXPECT_EQ(module1().*(r.flag), c.expected.contains(r.column)) << c.what << ": " << r.column;
        EXPECT_EQ(module1().gIsAdmin, c.admin) << c.what;
    }
}
