#include "accounts/account_set_chooser.h"
#include "accounts/account_windows.h"
#include "accounts/clear_data_form.h"
#include "accounts/operation_log.h"
#include "accounts/users.h"
#include "accounts/zhangtaopassfrm.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"
#include "shell/frmsplash.h"
#include "shell/module1.h"
#include "app/programwindows.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/room.h"
#include "testkit/windows.h"
#include "ui.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <optional>

namespace {
class AccountWindowsTest : public testkit::TovalinTest {
protected:
    void SetUp() override { app::registerProgramWindows(); }
};
} // namespace

namespace {
QDialog* dialog(QWidget* owner, const char* name)
{
    auto* d = owner->findChild<QDialog*>(QString::fromLatin1(name));
    return d && d->isVisible() ? d : nullptr;
}
} // namespace

// A start on a disk with no room left for the set list's log index: the
// splash hands over to a box that says why in Chinese, and no chooser
// stands without its list (the program ends: tests/shell's start probe).
TEST_F(AccountWindowsTest, AStartOnAFullDiskSaysWhyInsteadOfShowingNothing)
{
    QTemporaryDir fresh;
    module1().reset();
    shell::setProgramFolder(fresh.path());
    shell::baseDb();         // the set list, made at an earlier start
    shell::closeDatabases(); // its index goes with its last connection

    auto* splash = static_cast<frmsplash*>(testkit::openWindow("frmsplash"));
    {
        const testkit::RoomUpTo room(16 * 1024); // the index takes 32 KB
        splash->Timer1_Timer();
    }
    ui::settle();
    EXPECT_EQ(fx.messages().last(), "账套列表无法打开，程序将退出。\n磁盘已满，账套无法写入，请腾出磁盘空间后再试一次。");
    EXPECT_FALSE(shell::findWindow("frmsplash"));
    EXPECT_FALSE(shell::findWindow("AccountSetChooser"));
}

// From an empty program folder: the splash hands over to the chooser, which
// opens "create"; the new set is entered, the administrator logs in, and the
// main window takes over.
TEST_F(AccountWindowsTest, StartupFromTheSplashCreatesASetLogsInAndOpensTheMainWindow)
{
    QTemporaryDir fresh;
    module1().reset();
    shell::setProgramFolder(fresh.path());

    auto* splash = static_cast<frmsplash*>(testkit::openWindow("frmsplash"));
    splash->Timer1_Timer();
    ui::settle();
    EXPECT_FALSE(shell::findWindow("frmsplash"));
    QWidget* chooser = shell::findWindow("AccountSetChooser");
    ASSERT_TRUE(chooser && chooser->isVisible());
    QDialog* create = dialog(chooser, "createset");
    ASSERT_TRUE(create) << "an empty list opens create";
    // The chooser stands where the program put it, centred on the screen (a
    // window manager's own place reaches the program too late for the
    // dialog); the dialog over it, with the focus, saying in one line what
    // a set is.
    EXPECT_LE((chooser->frameGeometry().center() - chooser->screen()->availableGeometry().center()).manhattanLength(), 4);
    EXPECT_LE((create->frameGeometry().center() - chooser->frameGeometry().center()).manhattanLength(), 4);
    ASSERT_TRUE(QTest::qWaitForWindowActive(create));
    EXPECT_EQ(QApplication::focusWidget(), create->findChild<QWidget*>("setname"));
    const auto* hint = create->findChild<QLabel*>("hint");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->text().contains("账套"));
    EXPECT_FALSE(hint->wordWrap() || hint->text().contains('\n'));

    ui::type(create, "setname", "总店2024");
    ui::type(create, "adminpass", "boss123");
    ui::type(create, "adminpass2", "boss124");
    ui::click(create, "cmdok");
    EXPECT_EQ(fx.messages().last(), "密码不对,请核实！");
    ui::type(create, "adminpass2", "boss123");
    ui::click(create, "cmdok");
    EXPECT_FALSE(create->isVisible());
    EXPECT_EQ(static_cast<accounts::AccountSetChooser*>(chooser)->selectedName(), "总店2024");

    ui::click(chooser, "cmdchoose");
    ui::settle();
    EXPECT_FALSE(shell::findWindow("AccountSetChooser"));
    QWidget* login = shell::findWindow("LoginWindow");
    ASSERT_TRUE(login && login->isVisible());
    // The new set's administrator needs only the password.
    EXPECT_EQ(login->findChild<QLineEdit*>("userid")->text(), "admin");
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    EXPECT_EQ(QApplication::focusWidget(), login->findChild<QWidget*>("passtxt"));
    EXPECT_GE(login->width(), login->fontMetrics().horizontalAdvance(login->windowTitle()))
        << "the title is not cut";
    ui::type(login, "userid", "ADMIN");
    ui::type(login, "passtxt", "boss12");
    ui::click(login, "cmdok");
    EXPECT_EQ(fx.messages().last(), "用户ID或密码错误！");
    EXPECT_FALSE(shell::mainWindow());
    ui::type(login, "passtxt", "boss123");
    ui::click(login, "cmdok");
    ui::settle();
    EXPECT_FALSE(shell::findWindow("LoginWindow"));
    ASSERT_TRUE(shell::mainWindow());
    EXPECT_TRUE(shell::mainWindow()->isVisible());
    EXPECT_EQ(shell::mainWindow()->windowTitle(), "Qirvan - 总店2024");

    const db::AccountSetFiles f = db::accountSetFiles(fresh.path(), "总店2024");
    const Module1& m = module1();
    EXPECT_EQ(m.gSetName, "总店2024");
    EXPECT_EQ(m.gSetFolder, f.folder);
    EXPECT_EQ(m.gMainDbPath, f.mainDb);
    EXPECT_EQ(m.gProductDbPath, f.productDb);
    EXPECT_TRUE(QFileInfo::exists(f.mainDb));
    EXPECT_TRUE(QFileInfo::exists(f.productDb));
    EXPECT_TRUE(m.gIsAdmin);
    EXPECT_TRUE(m.gRightCw);
    const QString log = accounts::OperationLog(fresh.path()).text();
    EXPECT_TRUE(log.contains("新建账套\t总店2024")) << log.toStdString();
    EXPECT_TRUE(log.contains("选择账套\t总店2024"));
    EXPECT_FALSE(log.contains("boss123"));
    shell::unloadAllWindows();
    shell::closeDatabases();
}

TEST_F(AccountWindowsTest, ChooserPreselectsTheChosenSetAndDeletesAfterConfirmationAndPassword)
{
    accounts::AccountSets sets(shell::baseDb(), fx.programFolder());
    ASSERT_EQ(sets.create({"Shop", "shoppw", "adminpw"}), "");
    auto& chooser = *static_cast<accounts::AccountSetChooser*>(testkit::openWindow("AccountSetChooser"));
    EXPECT_EQ(chooser.selectedName(), testkit::kSetName);
    EXPECT_FALSE(dialog(&chooser, "createset"));

    chooser.select("Shop");
    fx.messages().answerNo();
    ui::click(&chooser, "cmddelete");
    EXPECT_FALSE(dialog(&chooser, "deleteset"));

    fx.messages().answerYes();
    ui::click(&chooser, "cmddelete");
    QDialog* d = dialog(&chooser, "deleteset");
    ASSERT_TRUE(d);
    ui::type(d, "setpass", "nope");
    ui::click(d, "cmdok");
    EXPECT_EQ(fx.messages().last(), accounts::kWrongSetPassword);
    EXPECT_TRUE(sets.exists("Shop"));
    ui::type(d, "setpass", "shoppw");
    ui::click(d, "cmdok");
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(sets.exists("Shop"));
    EXPECT_EQ(ui::find<QTableWidget>(&chooser, "setlist")->rowCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(db::accountSetFiles(fx.programFolder(), "Shop").folder));
    ui::settle();
}

// Return enters the chosen set from wherever the chooser's focus is: at a
// start with the set chosen, and right after "create" closes over it.
TEST_F(AccountWindowsTest, ReturnInTheChooserEntersTheChosenSet)
{
    const struct {
        const char* what;
        const char* focus; // where the clerk's focus is in the chooser
        bool createFirst;
    } cases[] = {
        {"a later start, the list in front", "setlist", false},
        {"a later start, another button in front", "cmdlog", false},
        {"right after create closes", "cmdcreate", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir fresh;
        module1().reset();
        shell::setProgramFolder(fresh.path());
        accounts::AccountSets sets(shell::baseDb(), fresh.path());
        if (!c.createFirst) {
            ASSERT_EQ(sets.create({"总店", "", "boss"}), "");
        }
        auto* chooser = static_cast<accounts::AccountSetChooser*>(testkit::openWindow("AccountSetChooser"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));
        ui::find<QWidget>(chooser, c.focus)->setFocus();
        if (c.createFirst) {
            ui::settle();
            QPointer<QDialog> create = dialog(chooser, "createset");
            ASSERT_TRUE(create);
            ui::type(create, "setname", "总店");
            ui::type(create, "adminpass", "boss");
            ui::type(create, "adminpass2", "boss");
            ui::click(create, "cmdok");
            ui::settle();
            ASSERT_TRUE(!create || !create->isVisible());
        }
        EXPECT_EQ(chooser->selectedName(), "总店");
        // Where the chooser's keys go once it is in front again.
        QWidget* focus = chooser->focusWidget();
        QTest::keyClick(focus ? focus : chooser, Qt::Key_Return);
        ui::settle();
        EXPECT_FALSE(shell::findWindow("AccountSetChooser")) << "Return did not enter";
        EXPECT_EQ(module1().gSetName, "总店");
        EXPECT_TRUE(shell::findWindow("LoginWindow"));
        shell::unloadAllWindows();
        shell::closeDatabases();
    }
}

TEST_F(AccountWindowsTest, CancellingTheLoginLeavesNoWindowOpen)
{
    accounts::startAfterSplash();
    ui::click(shell::findWindow("AccountSetChooser"), "cmdchoose");
    QWidget* login = shell::findWindow("LoginWindow");
    ASSERT_TRUE(login);
    ui::click(login, "cmdcancel");
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(shell::mainWindow());
}

TEST_F(AccountWindowsTest, ClearDataFormClearsAndTheRightsPromptStillFindsTheAdministrator)
{
    QWidget* frmMain = testkit::openWindow("frmMain");
    fx.addArticle("6901234567890", "衬衫");
    fx.setBarcodeStructure({{"barcodelen", 13}});
    accounts::Users(fx.main()).add({"clerk", "张三", accounts::kOperatorGroup, {}}, "clerkpw");

    QWidget* form = accounts::ClearDataForm::open();
    EXPECT_FALSE(frmMain->isEnabled());
    EXPECT_EQ(form->windowTitle(), "清空数据库");
    ui::type(form, "passtxt", "wrong");
    ui::click(form, "cmdclear");
    EXPECT_EQ(fx.messages().last(), "权限密码不对，请重新输入！");
    ui::type(form, "passtxt", testkit::kAdminPassword);
    ui::type(form, "newpasstxt", "fresh123");
    ui::type(form, "newpasstxt2", "fresh124");
    ui::click(form, "cmdclear");
    EXPECT_EQ(fx.messages().last(), "密码不对,请核实！");
    EXPECT_EQ(fx.product().value("SELECT COUNT(*) FROM bar").toInt(), 1);
    ui::type(form, "newpasstxt2", "fresh123");
    fx.messages().answerYes();
    ui::click(form, "cmdclear");
    EXPECT_EQ(fx.messages().last(), "数据库已清空！");
    EXPECT_EQ(fx.product().value("SELECT COUNT(*) FROM bar").toInt(), 0);
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM admin").toInt(), 1);
    EXPECT_EQ(fx.main().value("SELECT barcodelen FROM config").toInt(), 13);
    EXPECT_TRUE(accounts::OperationLog(fx.programFolder()).text().contains("清空数据\t" + testkit::kSetName));
    EXPECT_FALSE(frmMain->isEnabled());

    ui::click(form, "cmdexit");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(frmMain->isEnabled());
    ui::settle();

    // The close box enables frmMain too.
    accounts::ClearDataForm::open()->close();
    EXPECT_TRUE(frmMain->isEnabled());
    ui::settle();

    // The rights prompt finds the administrator with the new password.
    module1().gUserAddPending = true;
    auto* prompt = accounts::zhangtaopassfrm::open();
    ui::type(prompt, "passtxt", "fresh123");
    ui::click(prompt, "cmdok");
    ui::settle();
    QWidget* user = ui::window("userfrm");
    ASSERT_TRUE(user);
    EXPECT_FALSE(frmMain->isEnabled());
    user->close();
    EXPECT_TRUE(frmMain->isEnabled());
}

// The clear leaves no working window showing what it removed: the transfer
// window that listed a posted document and a trend chart are closed, the
// main window and the navigation panel stay; the transfer window opened
// again lists nothing. A disk with no room for the clear's log line leaves
// the clear done all the same: told so, with a word of the log, in Chinese.
TEST_F(AccountWindowsTest, AClearClosesTheWorkingWindowsThatShowedTheSetsData)
{
    QWidget* frmMain = testkit::openWindow("frmMain");
    testkit::openWindow("daohang");
    const QString log = accounts::OperationLog(fx.programFolder()).path();
    const struct {
        const char* name;
        bool logHasRoom;
        QString told;
    } cases[] = {
        {"room for the log line", true, "数据库已清空！"},
        {"no room for the log line", false, "数据库已清空！\n操作日志无法写入：磁盘已满，请腾出磁盘空间。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.main().exec("INSERT INTO zhuangui_base (name) VALUES ('甲柜'), ('乙柜')");
        fx.main().exec("INSERT INTO zhuangui_diaohuo_head (table1, date, id, id1, flag) "
                       "VALUES ('ZGDH00001', '2026-01-02', '1', '2', '是')");
        fx.main().exec("INSERT INTO zhuangui_diaohuo_body (no1, barcode, idname, idname1, price, amount1, summoneny) "
                       "VALUES ('1', 'A1', '1', '2', 10, 3, 30)");
        const QStringList working{"zhuangui_diaohuo", "zhuangui_salerGraph"};
        for (const QString& name : working) ASSERT_TRUE(testkit::openWindow(name)) << name.toStdString();
        auto* transferHeads = testkit::control("zhuangui_diaohuo", "DBGrid");
        ASSERT_EQ(testkit::gridRows(transferHeads), 1);

        QWidget* form = accounts::ClearDataForm::open();
        ui::type(form, "passtxt", c.logHasRoom ? testkit::kAdminPassword : QStringLiteral("fresh123"));
        ui::type(form, "newpasstxt", "fresh123");
        ui::type(form, "newpasstxt2", "fresh123");
        fx.messages().answerYes();
        std::optional<testkit::RoomUpTo> room;
        if (!c.logHasRoom) {
            // A log longer than the set's files and their logs grow in the
            // clear: only the log's line finds the disk full.
            QFile f(log);
            ASSERT_TRUE(f.open(QIODevice::Append));
            const QByteArray line = "2026-01-01 09:00:00\t选择账套\t总店\tadmin\n";
            for (int i = 0; i < (32 << 20) / line.size(); ++i) f.write(line);
            f.close();
            room.emplace(QFileInfo(log).size());
        }
        const qint64 logSize = QFileInfo(log).size();
        ui::click(form, "cmdclear");
        room.reset();
        EXPECT_EQ(fx.messages().last(), c.told);
        EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM zhuangui_diaohuo_head").toInt(), 0);
        EXPECT_EQ(QFileInfo(log).size() > logSize, c.logHasRoom);
        ui::settle();
        for (const QString& name : working) EXPECT_FALSE(shell::findWindow(name)) << name.toStdString();
        EXPECT_EQ(shell::mainWindow(), frmMain);
        EXPECT_TRUE(shell::findWindow("daohang"));
        ui::click(form, "cmdexit");
        ui::settle();

        testkit::openWindow("zhuangui_diaohuo");
        EXPECT_EQ(testkit::gridRows(testkit::control("zhuangui_diaohuo", "DBGrid")), 0);
        EXPECT_EQ(testkit::gridRows(testkit::control("zhuangui_diaohuo", "DBGrid1")), 0);
        testkit::closeWindow("zhuangui_diaohuo");
        ui::settle();
    }
}

// A clear whose product file fails after the main file is emptied says so;
// tried again it is done, and the window closes as ever. Closed while left
// unfinished, the window says the program ends (the next one that enters
// the set finishes the clear).
TEST_F(AccountWindowsTest, AClearLeftUnfinishedIsTriedAgainOrEndsTheProgramWhenItsWindowCloses)
{
    testkit::openWindow("frmMain");
    fx.addArticle("6901234567890", "衬衫");
    // A working window over the main file, which the unfinished clear has emptied.
    ASSERT_TRUE(testkit::openWindow("zhuangui_diaohuo"));
    auto* form = accounts::ClearDataForm::open();
    const auto clear = [&](const char* rights, int productFailsAt) {
        ui::type(form, "passtxt", rights);
        ui::type(form, "newpasstxt", "fresh123");
        ui::type(form, "newpasstxt2", "fresh123");
        fx.messages().answerYes();
        // The product's identity read, its transaction begun, its tables listed: the first emptying fails.
        fx.product().failAfter(productFailsAt);
        ui::click(form, "cmdclear");
        fx.product().failAfter(-1);
    };
    clear(testkit::kAdminPassword.toUtf8().constData(), 3);
    EXPECT_TRUE(fx.messages().last().startsWith("清空数据库未完成："));
    EXPECT_EQ(fx.product().value("SELECT COUNT(*) FROM bar").toInt(), 1);
    ui::settle();
    EXPECT_FALSE(shell::findWindow("zhuangui_diaohuo"));
    // The main file already has the new administrator.
    clear("fresh123", -1);
    EXPECT_EQ(fx.messages().last(), "数据库已清空！");
    EXPECT_EQ(fx.product().value("SELECT COUNT(*) FROM bar").toInt(), 0);
    const int shown = int(fx.messages().shown().size());
    ui::click(form, "cmdexit");
    EXPECT_EQ(int(fx.messages().shown().size()), shown);
    ui::settle();

    form = accounts::ClearDataForm::open();
    fx.addArticle("6901234567891", "裙");
    clear("fresh123", 3);
    EXPECT_TRUE(fx.messages().last().startsWith("清空数据库未完成："));
    form->close();
    EXPECT_EQ(fx.messages().last(), "本账套的清空尚未完成，程序将退出；下次进入本账套时清空即完成。");
}

TEST_F(AccountWindowsTest, ClearDataFormIsForAdministratorsOnly)
{
    module1().gIsAdmin = false;
    QWidget* form = accounts::ClearDataForm::open();
    EXPECT_FALSE(ui::find<QPushButton>(form, "cmdclear")->isEnabled());
}
