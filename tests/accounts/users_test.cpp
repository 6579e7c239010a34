/*
 * Runs accounts::Users against the fixture's main database, from the dialog's checks through to
 * the stored rows. Each test builds its own Users over fx.main() and relies on the administrator
 * row already being there. The checks only report a UserCheck, while add, update and remove are
 * judged by reading the table back. The last test opens a second connection to the same file, so
 * that a check can pass and the write after it still be refused.
 */
#include "accounts/users.h"
#include "platform/db/database.h"
#include "platform/secret/secret.h"
#include "testkit/fixture.h"

using accounts::UserCheck;
using accounts::Users;
using testkit::TovalinTest;

namespace {
accounts::UserRecord clerk(const QString& id = QStringLiteral("clerk"))
{
    accounts::UserRecord u{id, QStringLiteral("张三"), accounts::kOperatorGroup, {}};
    // One right is set so that a later update with different rights can show that the old ones are
    // replaced, not merged.
    u.rights[0] = true;
    return u;
}
} // namespace

TEST_F(TovalinTest, UserDialogChecksComeInTheirOrder)
{
    Users users(fx.main());
    users.add(clerk("bob"), "bobpass");
    // Several rows break more than one rule, so the expected value shows which check comes first.
    // "123" against "456" is both short and different: it gives ShortPassword until shortAccepted
    // is true, then PasswordsDiffer. An entry holds ID, name, password, repeated password and
    // group; selected is the ID being edited, empty for an add.
    const struct {
        const char* what;
        accounts::UserEntry e;
        bool isAdd;
        const char* selected;
        bool shortAccepted;
        UserCheck expected;
    } cases[] = {
        {"group before ID", {"", "", "", "", ""}, true, "", false, UserCheck::GroupEmpty},
        {"blank group", {"x", "", "", "", "  "}, true, "", false, UserCheck::GroupEmpty},
        {"empty ID", {"  ", "n", "123456", "123456", "一般操作员"}, true, "", false, UserCheck::IdEmpty},
        {"short password asked first", {"new", "", "123", "456", "一般操作员"}, true, "", false, UserCheck::ShortPassword},
        {"short password kept: then the match", {"new", "", "123", "456", "一般操作员"}, true, "", true,
         UserCheck::PasswordsDiffer},
        {"passwords differ", {"new", "", "1234567", "1234568", "一般操作员"}, true, "", false, UserCheck::PasswordsDiffer},
        {"add onto an existing ID", {"BOB", "", "1234567", "1234567", "一般操作员"}, true, "", false, UserCheck::IdExists},
        {"add onto admin", {"admin", "", "", "", "一般操作员"}, true, "", false, UserCheck::IdExists},
        {"edit renaming onto an existing ID", {"admin", "", "", "", "一般操作员"}, false, "bob", false, UserCheck::IdExists},
        {"edit keeping its own ID", {"bob", "", "", "", "一般操作员"}, false, "bob", false, UserCheck::Ok},
        {"edit changing only the case", {"Bob", "", "", "", "一般操作员"}, false, "bob", false, UserCheck::Ok},
        {"edit renaming the administrator", {"root", "", "", "", "系统管理员"}, false, "admin", false,
         UserCheck::AdminRenamed},
        {"new user", {"carol", "卡罗", "carolpw", "carolpw", "一般操作员"}, true, "", false, UserCheck::Ok},
        {"new user without password", {"dave", "", "", "", "一般操作员"}, true, "", false, UserCheck::Ok},
    };
    for (const auto& c : cases)
        EXPECT_EQ(users.check(c.e, c.isAdd, c.selected, c.shortAccepted), c.expected) << c.what;
    EXPECT_EQ(accounts::userCheckMessage(UserCheck::GroupEmpty), "用户组不能为空！");
    EXPECT_EQ(accounts::userCheckMessage(UserCheck::IdExists), "该ID号已存在，请重定！");
}

TEST_F(TovalinTest, RightsPasswordIsTheAdministratorsPassword)
{
    Users users(fx.main());
    EXPECT_EQ(users.checkRightsPassword("wrong"), Users::RightsPassword::Wrong);
    EXPECT_EQ(users.checkRightsPassword(""), Users::RightsPassword::Wrong);
    // Blanks around the typed password are ignored.
    EXPECT_EQ(users.checkRightsPassword("  " + testkit::kAdminPassword + " "), Users::RightsPassword::Right);
    // The administrator is still found when the stored ID differs in case.
    fx.main().exec("UPDATE admin SET ID = 'Admin'");
    EXPECT_EQ(users.checkRightsPassword(testkit::kAdminPassword), Users::RightsPassword::Right);
    // This has to come last: with the row gone, even the right password gives NoAdmin, which is
    // distinct from Wrong.
    fx.main().exec("DELETE FROM admin");
    EXPECT_EQ(users.checkRightsPassword(testkit::kAdminPassword), Users::RightsPassword::NoAdmin);
}

TEST_F(TovalinTest, UsersAreWrittenWithHashedPasswordsAndUniqueIds)
{
    Users users(fx.main());
    users.add(clerk(), "clerkpw");
    EXPECT_THROW(users.add(clerk("CLERK"), "x"), accounts::UserRefused);

    // Kept for comparison after the rename below, where an identical value shows that the empty
    // password left the column alone.
    const QString hash = fx.main().value("SELECT PASSWORD FROM admin WHERE ID = 'clerk'").toString();
    EXPECT_NE(hash, "clerkpw");
    EXPECT_TRUE(secret::verifyPassword("clerkpw", hash));

    // An empty name or password keeps the stored one.
    accounts::UserRecord changed{"clerk2", "", "系统管理员", {}};
    changed.rights[5] = true;
    // The first argument finds the row by its old ID, ignoring case; the record carries the new
    // ID.
    ASSERT_TRUE(users.update("CLERK", changed, ""));
    const auto row = users.find("clerk2");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "张三");
    EXPECT_EQ(row->group, "系统管理员");
    EXPECT_FALSE(row->rights[0]);
    EXPECT_TRUE(row->rights[5]);
    EXPECT_EQ(fx.main().value("SELECT PASSWORD FROM admin WHERE ID = 'clerk2'").toString(), hash);
    // An ID that matches no row is reported by false, not by an exception.
    EXPECT_FALSE(users.update("gone", changed, ""));

    EXPECT_FALSE(users.remove("ADMIN"));
    EXPECT_TRUE(users.remove("clerk2"));
    // Only the administrator is left, as removing it was refused whatever the case of the ID.
    EXPECT_EQ(users.count(), 1);
}

// Two administrators add one user ID, or rename onto it, each past the
// dialog's check: the second write is refused with the dialog's own text and
// writes nothing.
TEST_F(TovalinTest, TheSecondAdministratorStoringOneIdIsToldItExists)
{
    Users first(fx.main());
    db::Database otherDb(fx.main().path());
    Users second(otherDb);
    first.add(clerk("bob"), "pw1");
    const accounts::UserEntry typed{"carol", "", "1234567", "1234567", accounts::kOperatorGroup};
    // All three checks must run before carol is stored, or they would already report IdExists.
    EXPECT_EQ(first.check(typed, true, "", false), UserCheck::Ok);
    EXPECT_EQ(second.check(typed, true, "", false), UserCheck::Ok);
    EXPECT_EQ(second.check(typed, false, "bob", false), UserCheck::Ok);
    first.add(clerk("carol"), "pw2");
    const int users = first.count();
    for (bool adding : {true, false}) {
        // This text survives only if the write does not throw, so a wrongly accepted write shows
        // up in the comparison below.
        QString said = QStringLiteral("(saved)");
        try {
            // " Carol " collides with carol once blanks and case are disregarded.
            if (adding) second.add(clerk(" Carol "), "pw3");
            else second.update("bob", clerk("CAROL"), "");
        } catch (const db::DbError& e) {
            said = e.message();
        }
        EXPECT_EQ(said, "该ID号已存在，请重定！") << (adding ? "add" : "rename");
        EXPECT_EQ(first.count(), users);
        EXPECT_TRUE(first.find("bob"));
    }
    // A change over a user the other administrator changed or deleted since
    // the dialog read it writes nothing (the dialog says it is not there).
    const auto read = second.find("bob");
    ASSERT_TRUE(read);
    accounts::UserRecord renamedElsewhere = *read;
    renamedElsewhere.name = QStringLiteral("李四");
    first.update("bob", renamedElsewhere, "");
    // The record read earlier goes along as the expected state; the stored name is now 李四, so it
    // no longer matches and bob is not renamed.
    EXPECT_FALSE(second.update("bob", clerk("bob2"), "", read));
    first.remove("bob");
    EXPECT_FALSE(second.update("bob", clerk("bob2"), "", std::nullopt));
    EXPECT_FALSE(first.find("bob2"));
}
