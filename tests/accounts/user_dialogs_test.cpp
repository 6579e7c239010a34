/*
 * Drives the dialogs for adding, editing and deleting a user by their object names, and checks the
 * messages, the admin table and the state they share. A request raises one flag in module1() and
 * opens the password prompt; once accepted, the prompt either deletes the selected user or gives
 * way to userfrm, whose OK leads to userrightfrm. The edited row is written at the rights dialog's
 * OK, so until then the new values travel in module1(). frmMain stays disabled from the request to
 * its end, and the flag must be down again by then. Answers to message boxes are set before the
 * click that raises them, because the click returns only after the box was answered.
 */
#include "accounts/users_page_link.h"
#include "accounts/login.h"
#include "accounts/operation_log.h"
#include "accounts/userfrm.h"
#include "accounts/userrightfrm.h"
#include "accounts/users.h"
#include "accounts/zhangtaopassfrm.h"
#include "platform/db/database.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "app/programwindows.h"
#include "shell/windowregistry.h"
#include "testkit/windows.h"
#include "testkit/fixture.h"
#include "ui.h"



namespace {

// frmMain open, and the users page as the dialogs see it; a request starts
// as the page starts it: one flag set, the prompt opened as a dependent window.
class UserDialogsTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        // The window names must be registered before openWindow looks one up by name.
        app::registerProgramWindows();
        main = testkit::openWindow("frmMain");
        // The lambda reads selected when a dialog asks for it, so a test may set it at any time
        // before that. The second one only counts, standing in for the page's reread of its list.
        accounts::setUsersPage({[this] { return selected; }, [this] { ++rereads; }});
    }
    // The callbacks capture this fixture, which is destroyed after the test, so they are replaced
    // with empty ones before that.
    void TearDown() override { accounts::setUsersPage({}); }

    // The flag is a pointer to member, so one helper can start an add, an edit or a delete.
    accounts::zhangtaopassfrm* request(bool Module1::*flag)
    {
        module1().*flag = true;
        return accounts::zhangtaopassfrm::open();
    }
    // Goes past the password prompt. The caller raises the request flag in module1() itself
    // beforehand, since the dialogs take from it which request they serve.
    QWidget* openDialog(const char* name) { return shell::openDependentWindow(name); }
    // The user dialog of the selected user, asked for and allowed by the
    // administrator's password; null when it did not open.
    QWidget* editSelected(const QString& id)
    {
        selected = id;
        auto* prompt = request(&Module1::gUserModifyPending);
        ui::type(prompt, "passtxt", testkit::kAdminPassword);
        ui::click(prompt, "cmdok");
        return ui::window("userfrm");
    }
    void addUser(const QString& id, const QString& name)
    {
        // Written straight to the table without a dialog, so rereads does not move. The
        // administrator is already there, so the first call brings the count to 2.
        accounts::Users(fx.main()).add({id, name, accounts::kOperatorGroup, {}}, "userpass");
    }

    QWidget* main = nullptr;
    QString selected;
    // Every test gets a new fixture, so this starts at 0 each time.
    int rereads = 0;
};

} // namespace

TEST_F(UserDialogsTest, PromptRefusesAWrongPasswordWithTheRequestsMessage)
{
    addUser("bob", "鲍勃");
    selected = "bob";
    const struct {
        bool Module1::*flag;
        const char* message;
    } cases[] = {
        {&Module1::gUserAddPending, "权限密码不对，请重新输入！"},
        {&Module1::gUserModifyPending, "密码输入错误或者您的权限不够，请重新输入或退出！"},
        {&Module1::gUserDeletePending, "密码输入错误或者您的权限不够，请重新输入或退出！"},
    };
    for (const auto& c : cases) {
        auto* prompt = request(c.flag);
        EXPECT_EQ(prompt->windowTitle(), "请输入权限密码...");
        ui::type(prompt, "passtxt", "wrong");
        ui::click(prompt, "cmdok");
        EXPECT_EQ(fx.messages().last(), QString::fromUtf8(c.message));
        EXPECT_TRUE(prompt->isVisible());
        // A wrong password does not end the request: the flag stays up and frmMain stays disabled,
        // so the user can try again in the same prompt.
        EXPECT_TRUE(module1().*(c.flag));
        EXPECT_FALSE(main->isEnabled());

        ui::click(prompt, "cmdcancel");
        EXPECT_FALSE(prompt->isVisible());
        EXPECT_FALSE(module1().*(c.flag));
        EXPECT_TRUE(main->isEnabled());
        // Deletes the closed prompt now, so that the next pass works with a new one.
        ui::settle();
    }
    // The administrator and bob: the delete request with the wrong password removed nobody.
    EXPECT_EQ(accounts::Users(fx.main()).count(), 2);
}

TEST_F(UserDialogsTest, PromptWithoutAdministratorEndsTheRequestAndTheCloseBoxDoesToo)
{
    auto* prompt = request(&Module1::gUserAddPending);
    prompt->close();
    EXPECT_FALSE(module1().gUserAddPending);
    EXPECT_TRUE(main->isEnabled());
    ui::settle();

    // With no administrator row there is no password to compare with. Unlike a wrong password,
    // this ends the request at once: a warning, the flag down and the prompt closed.
    fx.main().exec("DELETE FROM admin");
    prompt = request(&Module1::gUserModifyPending);
    ui::type(prompt, "passtxt", testkit::kAdminPassword);
    ui::click(prompt, "cmdok");
    EXPECT_EQ(fx.messages().last(), "没有管理员admin，不能设置权限！");
    EXPECT_EQ(fx.messages().shown().back().icon, msgbox::Icon::Warning);
    EXPECT_FALSE(module1().gUserModifyPending);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(prompt->isVisible());
}

TEST_F(UserDialogsTest, DeleteAsksThenRemovesTheSelectedUser)
{
    addUser("bob", "鲍勃");
    selected = "bob";
    auto* prompt = request(&Module1::gUserDeletePending);
    // The blank in front is dropped by the prompt, so this still counts as the right password and
    // leads to the question.
    ui::type(prompt, "passtxt", " " + testkit::kAdminPassword);
    fx.messages().answerNo();
    ui::click(prompt, "cmdok");
    EXPECT_EQ(fx.messages().last(), "确定要删除该用户吗？");
    EXPECT_EQ(accounts::Users(fx.main()).count(), 2);
    // No ends the whole request, not just the question, so the second attempt below has to start
    // from a new prompt.
    EXPECT_TRUE(main->isEnabled());
    ui::settle();

    prompt = request(&Module1::gUserDeletePending);
    ui::type(prompt, "passtxt", testkit::kAdminPassword);
    fx.messages().answerYes();
    ui::click(prompt, "cmdok");
    EXPECT_FALSE(accounts::Users(fx.main()).find("bob"));
    // The total over both attempts: the one answered No caused no reread, the one answered Yes
    // caused one.
    EXPECT_EQ(rereads, 1);
    EXPECT_FALSE(module1().gUserDeletePending);
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(UserDialogsTest, AddingAUserLeavesNoPasswordTextAnywhere)
{
    auto* prompt = request(&Module1::gUserAddPending);
    ui::type(prompt, "passtxt", testkit::kAdminPassword);
    ui::click(prompt, "cmdok");
    ui::settle(); // the prompt is gone; frmMain stays disabled for the next dialog
    QWidget* user = ui::window("userfrm");
    ASSERT_TRUE(user);
    EXPECT_FALSE(shell::findWindow("zhangtaopassfrm"));
    EXPECT_FALSE(main->isEnabled());

    ui::type(user, "userid", "clerk");
    ui::type(user, "username", "张三");
    ui::type(user, "password", "Pw9");
    ui::type(user, "password2", "Pw9");
    ui::choose(user, "usergroup", accounts::kOperatorGroup);
    // Yes to "reset the password?" goes back to the password box.
    fx.messages().answerYes();
    // "Pw9" has three characters, which is short enough to raise the question.
    ui::click(user, "cmdok");
    EXPECT_EQ(fx.messages().last(), accounts::kShortPasswordQuestion);
    EXPECT_EQ(fx.messages().shown().back().title, "友情提示...");
    EXPECT_TRUE(user->isVisible());
    EXPECT_FALSE(ui::window("userrightfrm"));

    // No accepts the short password, and the same click goes on to the rights dialog.
    fx.messages().answerNo();
    ui::click(user, "cmdok");
    ui::settle();
    QWidget* rights = ui::window("userrightfrm");
    ASSERT_TRUE(rights);
    EXPECT_FALSE(shell::findWindow("userfrm"));
    EXPECT_FALSE(main->isEnabled());
    // The row does not exist yet; the rights dialog gets the new user through these shared fields,
    // which must be empty again at the end.
    EXPECT_EQ(module1().gEditUserId, "clerk");
    // Only these two boxes are ticked, so the row must hold 1 for baselook and gs and 0 for cw.
    ui::click(rights, "baselook");
    ui::click(rights, "gs");
    fx.messages().answerYes();
    ui::click(rights, "cmdok");
    // Takes the last two messages: with four shown, mid(2) leaves the third and fourth.
    EXPECT_EQ(fx.messages().texts().mid(fx.messages().texts().size() - 2),
              (QStringList{"设置完成了吗？", "用户设置完成！"}));
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(rereads, 1);

    const auto row = fx.main().first("SELECT * FROM admin WHERE ID = 'clerk'");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("NAME").toString(), "张三");
    EXPECT_EQ(row->value("group").toString(), accounts::kOperatorGroup);
    EXPECT_EQ(row->value("baselook").toInt(), 1);
    EXPECT_EQ(row->value("gs").toInt(), 1);
    EXPECT_EQ(row->value("cw").toInt(), 0);

    // The password is nowhere in the clear: not in admin, zhangtao, the log, the shared state.
    for (const QVariantList& r : fx.main().rows("SELECT * FROM admin"))
        for (const QVariant& v : r) EXPECT_FALSE(v.toString().contains("Pw9"));
    for (const QVariantList& r : shell::baseDb().rows("SELECT * FROM zhangtao"))
        for (const QVariant& v : r) EXPECT_FALSE(v.toString().contains("Pw9"));
    EXPECT_FALSE(accounts::OperationLog(fx.programFolder()).text().contains("Pw9"));
    const Module1& m = module1();
    for (const QString& s : {m.gEditUserId, m.gEditUserName, m.gEditUserPassword, m.gEditUserGroup})
        EXPECT_TRUE(s.isEmpty());
    EXPECT_FALSE(m.gUserAddPending || m.gUserModifyPending || m.gUserDeletePending);
}

TEST_F(UserDialogsTest, UserDialogChecksShowTheirMessagesInOrder)
{
    addUser("bob", "鲍勃");
    addUser("carol", "卡罗");
    // Each row gets past the checks before the one it names. A lone blank counts as an empty ID,
    // and "BOB" collides with "bob", so IDs are compared without regard to case.
    const struct {
        const char* what;
        bool Module1::*flag;
        const char* selectedId;
        const char* id;
        const char* password;
        const char* confirm;
        const char* group;
        const char* message;
    } cases[] = {
        {"group first", &Module1::gUserAddPending, "", "", "", "", "", "用户组不能为空！"},
        {"then the ID", &Module1::gUserAddPending, "", " ", "", "", "一般操作员", "ID号不能为空！"},
        {"passwords differ", &Module1::gUserAddPending, "", "dave", "secret12", "secret13", "一般操作员",
         "密码不对,请核实！"},
        {"add onto an existing ID", &Module1::gUserAddPending, "", "BOB", "secret12", "secret12", "一般操作员",
         "该ID号已存在，请重定！"},
        {"edit renaming onto an existing ID", &Module1::gUserModifyPending, "carol", "bob", "", "", "一般操作员",
         "该ID号已存在，请重定！"},
        {"edit renaming the administrator", &Module1::gUserModifyPending, "admin", "root", "", "", "系统管理员",
         "管理员admin的ID号不能修改！"},
    };
    for (const auto& c : cases) {
        // Set before the dialog opens, because an edit fills its boxes from the selected user.
        selected = c.selectedId;
        module1().*(c.flag) = true;
        QWidget* user = openDialog("userfrm");
        ui::type(user, "userid", c.id);
        ui::type(user, "password", c.password);
        ui::type(user, "password2", c.confirm);
        ui::choose(user, "usergroup", c.group);
        // Emptied so that texts() holds only what this click shows. Exactly one message means the
        // first failed check stops the others.
        fx.messages().clear();
        ui::click(user, "cmdok");
        EXPECT_EQ(fx.messages().texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_TRUE(user->isVisible()) << c.what;
        EXPECT_FALSE(ui::window("userrightfrm")) << c.what;
        ui::click(user, "cmdcancel");
        EXPECT_FALSE(module1().*(c.flag));
        ui::settle();
    }

    // Neither or both requests: the dialog gives up.
    module1().gUserAddPending = module1().gUserModifyPending = true;
    // Both flags are up here, so the dialog cannot tell an add from an edit; it drops both and
    // closes.
    QWidget* user = openDialog("userfrm");
    ui::click(user, "cmdok");
    EXPECT_EQ(fx.messages().last(), "出现错误，请重新开始！");
    EXPECT_FALSE(module1().gUserAddPending || module1().gUserModifyPending);
    EXPECT_FALSE(user->isVisible());
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(UserDialogsTest, EditFillsTheDialogsFromTheSelectedRowAndKeepsThePassword)
{
    addUser("bob", "鲍勃");
    fx.main().exec("UPDATE admin SET cwlook = 1, ch = 1 WHERE ID = 'bob'");
    // Read before the edit, to compare with the stored value afterwards.
    const QString hash = fx.main().value("SELECT PASSWORD FROM admin WHERE ID = 'bob'").toString();
    QWidget* user = editSelected("bob");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->windowTitle(), "修改用户信息");
    EXPECT_EQ(ui::find<QLineEdit>(user, "userid")->text(), "bob");
    EXPECT_EQ(ui::find<QLineEdit>(user, "username")->text(), "鲍勃");
    EXPECT_EQ(ui::find<QComboBox>(user, "usergroup")->currentText(), accounts::kOperatorGroup);
    // The box opens empty, and leaving it empty in an edit keeps the stored password.
    EXPECT_EQ(ui::find<QLineEdit>(user, "password")->text(), "");

    ui::type(user, "userid", "Robert");
    ui::click(user, "cmdok");
    QWidget* rights = ui::window("userrightfrm");
    ASSERT_TRUE(rights);
    EXPECT_EQ(rights->windowTitle(), "用户权限修改 ...");
    EXPECT_TRUE(ui::find<QCheckBox>(rights, "ch")->isChecked());
    EXPECT_FALSE(ui::find<QCheckBox>(rights, "cw")->isChecked());

    // Cancel asks the edit's question; No keeps the dialog.
    fx.messages().answerNo();
    ui::click(rights, "cmdcancel");
    EXPECT_EQ(fx.messages().last(), "确定要取消对该用户权限的修改吗？");
    EXPECT_TRUE(rights->isVisible());

    fx.messages().answerYes();
    ui::click(rights, "cmdok");
    // The ID changes on the existing row: bob is gone, and Robert carries his name, password hash
    // and ch right.
    EXPECT_FALSE(fx.main().first("SELECT * FROM admin WHERE ID = 'bob'"));
    const auto row = fx.main().first("SELECT * FROM admin WHERE ID = 'Robert'");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("NAME").toString(), "鲍勃");
    EXPECT_EQ(row->value("PASSWORD").toString(), hash);
    EXPECT_EQ(row->value("ch").toInt(), 1);
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(UserDialogsTest, RightsDialogCancelAndCloseBoxEndTheAddRequest)
{
    // Sets up by hand what the user dialog would have left behind for an add.
    module1().gUserAddPending = true;
    module1().gEditUserPassword = "handed";
    QWidget* rights = openDialog("userrightfrm");
    fx.messages().answerNo();
    // The close box asks the same question as Cancel, and No makes the window refuse to close.
    rights->close();
    EXPECT_EQ(fx.messages().last(), "确定要取消对该用户权限的设置吗？");
    EXPECT_TRUE(rights->isVisible());
    EXPECT_FALSE(main->isEnabled());

    fx.messages().answerYes();
    rights->close();
    EXPECT_FALSE(rights->isVisible());
    EXPECT_FALSE(module1().gUserAddPending);
    EXPECT_TRUE(module1().gEditUserPassword.isEmpty());
    EXPECT_TRUE(main->isEnabled());
    // Only the administrator: nothing is written before the rights dialog's OK.
    EXPECT_EQ(accounts::Users(fx.main()).count(), 1);
}

TEST_F(UserDialogsTest, ADatabaseFailureIsShownAndTheRequestGoesOn)
{
    auto* prompt = request(&Module1::gUserAddPending);
    // Dropped after the prompt has opened, so the failure happens inside the click on OK.
    fx.main().exec("DROP TABLE admin");
    ui::type(prompt, "passtxt", testkit::kAdminPassword);
    ui::click(prompt, "cmdok");
    // back() on an empty list is undefined, so the test stops here if no message was shown.
    ASSERT_FALSE(fx.messages().shown().empty());
    EXPECT_EQ(fx.messages().shown().back().icon, msgbox::Icon::Critical);
    EXPECT_TRUE(prompt->isVisible());
    ui::click(prompt, "cmdcancel");
    EXPECT_TRUE(main->isEnabled());
}

// A password set with blanks around it is kept without them, as the rights
// prompt and the login read what is typed: the administrator still passes.
TEST_F(UserDialogsTest, PasswordSetWithBlanksLogsInAndPassesTheRightsPrompt)
{
    // Only the outer blanks go: "  new admin pw  " is kept as "new admin pw".
    const QString typed = QStringLiteral("  new admin pw  ");
    QWidget* user = editSelected("admin");
    ASSERT_TRUE(user);
    ui::type(user, "password", typed);
    ui::type(user, "password2", typed);
    ui::click(user, "cmdok");
    QWidget* rights = ui::window("userrightfrm");
    ASSERT_TRUE(rights);
    fx.messages().answerYes();
    ui::click(rights, "cmdok");
    ui::settle();

    // A Module1 of its own, so these logins do not go through the state the dialogs share.
    Module1 m;
    for (const QString& login : {typed, typed.trimmed()})
        EXPECT_TRUE(accounts::logIn(fx.main(), "admin", login, m)) << login.toStdString();
    // The old password no longer works, which shows that the new one was really stored.
    EXPECT_FALSE(accounts::logIn(fx.main(), "admin", testkit::kAdminPassword, m));

    selected = "bob";
    addUser("bob", "鲍勃");
    auto* prompt = request(&Module1::gUserModifyPending);
    ui::type(prompt, "passtxt", typed);
    ui::click(prompt, "cmdok");
    EXPECT_TRUE(ui::window("userfrm")) << fx.messages().texts().join('|').toStdString();
}

// Another program changes the user after the user dialog read it, before the
// rights dialog opens or while it is up: the edit writes nothing over that
// change and says why.
TEST_F(UserDialogsTest, AUserChangedElsewhereDuringTheEditIsNotWrittenOver)
{
    const char* const kElsewhere = "UPDATE admin SET NAME = '鲍勃二', cw = 1 WHERE ID = 'bob'";
    for (const bool rightsUp : {false, true}) {
        SCOPED_TRACE(rightsUp ? "while the rights dialog is up" : "before the rights dialog opens");
        // Takes away the bob of the previous pass, so that he can be added again with his original
        // name.
        fx.main().exec("DELETE FROM admin WHERE ID <> 'admin'");
        addUser("bob", "鲍勃");
        QWidget* user = editSelected("bob");
        ASSERT_TRUE(user);
        ui::type(user, "username", "罗伯特");
        {
            // A second connection to the same database file plays the other program.
            db::Database other(fx.main().path());
            if (!rightsUp) other.exec(kElsewhere);
        }
        // The rights dialog opens even when the row has already changed; the conflict is reported
        // only at its OK.
        ui::click(user, "cmdok");
        QWidget* rights = ui::window("userrightfrm");
        ASSERT_TRUE(rights);
        if (rightsUp) db::Database(fx.main().path()).exec(kElsewhere);
        // Taken after the outside change in both passes, so the comparison below demands that this
        // change survives and that nothing of the edit, such as the new name, gets in.
        const auto before = fx.main().rows("SELECT * FROM admin ORDER BY ID");
        fx.messages().answerYes();
        ui::click(rights, "cmdok");
        EXPECT_EQ(fx.messages().last(), "该行已被另一个程序修改或删除，请刷新后再改。");
        EXPECT_EQ(fx.main().rows("SELECT * FROM admin ORDER BY ID"), before);
        EXPECT_TRUE(main->isEnabled());
    }
}
