#include "platform/db/database.h"
#include "settings/code_table_tab.h"
#include "settings/config_window.h"
#include "settings/users.h"
#include "settings/users_page.h"
#include "shell/frmmain.h"
#include "shell/module1.h"
#include "app/programwindows.h"
#include "shell/windowregistry.h"
#include "testkit/windows.h"
#include "testkit/fixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QListWidget>
#include <QLineEdit>

using namespace settings;

namespace {
// The settings window opened through the window registry, as the menu item
// "系统设置" opens it, and driven with the testkit's user actions.
class ConfigWindow : public testkit::TovalinTest {
protected:
    void SetUp() override { app::registerProgramWindows(); }
    void TearDown() override
    {
        shell::unloadAllWindows();
        for (const QString& name : shell::registeredWindows()) shell::unregisterWindow(name);
    }
    void open()
    {
        if (w) {
            testkit::closeWindow("config");
            testkit::settle();
        }
        w = static_cast<config*>(testkit::openWindow("config"));
    }
    QObject* control(const char* name) { return testkit::control("config", QString::fromLatin1(name)); }
    template <class T>
    T* ctl(const char* name)
    {
        T* c = qobject_cast<T*>(control(name));
        if (!c) throw testkit::StepError(QStringLiteral("%1 is of another kind").arg(QLatin1String(name)));
        return c;
    }
    QLineEdit* box(const char* name) { return ctl<QLineEdit>(name); }
    QListWidget* list(const char* name) { return ctl<QListWidget>(name); }
    QToolBar* toolbar(const char* name) { return ctl<QToolBar>(name); }
    QAction* keyAction(const char* bar, const char* key)
    {
        return testkit::toolbarKey("config", QString::fromLatin1(bar), QString::fromLatin1(key));
    }
    void set(const char* name, const QString& text) { testkit::set(control(name), text); }
    void click(const char* name) { testkit::click(control(name)); }
    void key(const char* bar, const char* key) { testkit::click(keyAction(bar, key)); }
    void choose(const QString& segment)
    {
        set("List1", segment);
        click("Command1");
    }
    QStringList entries(const char* name)
    {
        QStringList out;
        for (int i = 0; i < list(name)->count(); ++i) out << list(name)->item(i)->text();
        return out;
    }
    QColor bar(int i) { return ctl<QLabel>(qPrintable(QStringLiteral("lblTiaoma1_%1").arg(i)))->palette().color(QPalette::Window); }
    // Defines total, colour and size in the boxes, as typed.
    void defineColourAndSize(const QString& total, const QString& cs, const QString& cl, const QString& ss,
                             const QString& sl)
    {
        choose("色号");
        choose("尺码");
        set("barcodetxt", total);
        set("sehaotxt", cs);
        set("sehaolentxt", cl);
        set("chimatxt", ss);
        set("chimalentxt", sl);
    }
    int configRows() { return fx.main().value("SELECT COUNT(*) FROM config").toInt(); }

    QPointer<config> w;
};

const QColor kNeutral(0, 0, 0);
const QColor kColour(255, 192, 192);
} // namespace

TEST_F(ConfigWindow, OpensClearedAndLookRefusesWithoutAStructure)
{
    open();
    EXPECT_EQ(w->windowTitle(), "系统参数设置");
    EXPECT_EQ(entries("List1"), QStringList({"色号", "尺码", "款式", "领", "季节", "年份"}));
    EXPECT_EQ(list("List2")->count(), 0);
    EXPECT_EQ(box("barcodetxt")->text(), "0");
    EXPECT_EQ(box("zdylentxt_2")->text(), "0");
    EXPECT_FALSE(box("sehaotxt")->isEnabled());
    EXPECT_EQ(box("nametxt_1")->text(), "自定义2");
    for (int t = 2; t <= 10; ++t) EXPECT_FALSE(w->tabs()->isTabEnabled(t)) << t;
    EXPECT_EQ(keyAction("Toolbar1", "save")->text(), "增加");
    for (int i = 0; i < 21; ++i) EXPECT_EQ(bar(i), kNeutral);

    key("Toolbar1", "look");
    EXPECT_EQ(fx.messages().texts(), QStringList({"条码没有设置！"}));
}

TEST_F(ConfigWindow, SavedStructureComesBackWithTheLookKey)
{
    open();
    choose("尺码");
    choose("尺码"); // twice: still once in List2
    EXPECT_EQ(entries("List2"), QStringList({"尺码"}));
    EXPECT_TRUE(box("chimatxt")->isEnabled());
    EXPECT_EQ(ctl<QLabel>("chimalab")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(w->tabs()->isTabEnabled(3));

    defineColourAndSize("13", "1", "2", "3", "2");
    fx.messages().answerYes();
    key("Toolbar1", "save");
    EXPECT_EQ(fx.messages().texts(), QStringList({"确定要保存当前条码设置吗?"}));
    ASSERT_EQ(configRows(), 1);
    EXPECT_EQ(fx.main().rows("SELECT barcodelen, sehao, sehaolen, chima, chimalen, type FROM config")[0],
              QVariantList({13, 1, 2, 3, 2, 0}));
    EXPECT_EQ(module1().gBarcodeLen, 13);
    EXPECT_EQ(keyAction("Toolbar1", "save")->text(), "增加"); // set once per load

    // "查看" without reopening, then a reopened window
    key("Toolbar1", "look");
    EXPECT_EQ(bar(0), kColour);
    open();
    EXPECT_EQ(keyAction("Toolbar1", "save")->text(), "保存");
    EXPECT_EQ(box("sehaotxt")->text(), "0"); // the load leaves the boxes cleared
    key("Toolbar1", "look");
    EXPECT_EQ(box("barcodetxt")->text(), "13");
    EXPECT_EQ(box("chimatxt")->text(), "3");
    EXPECT_TRUE(box("chimalentxt")->isEnabled());
    EXPECT_FALSE(box("typetxt")->isEnabled());
    EXPECT_EQ(list("List2")->count(), 0);
    EXPECT_EQ(bar(0), kColour);
    EXPECT_EQ(bar(2), QColor(255, 224, 192));
    EXPECT_EQ(bar(4), kNeutral);
}

TEST_F(ConfigWindow, SaveRefusesWhatTheCheckOrTheBoundsRefuse)
{
    open();
    defineColourAndSize("13", "1", "2", "1", "2");
    key("Toolbar1", "save");
    EXPECT_EQ(fx.messages().texts(), QStringList({"起始位置重复 ！"}));

    fx.messages().clear();
    set("barcodetxt", "21");
    set("chimatxt", "3");
    set("sehaotxt", "20");
    set("sehaolentxt", "3");
    // the check passes it, the save does not
    key("Toolbar1", "save");
    EXPECT_EQ(fx.messages().texts(), QStringList({"色号的长度越界！"}));
    EXPECT_EQ(configRows(), 0);
    // the display key keeps its own refusal
    fx.messages().clear();
    key("Toolbar1", "display");
    EXPECT_EQ(fx.messages().texts(), QStringList({"上标越界，请重新给定起始位置或长度！"}));
}

TEST_F(ConfigWindow, SegmentTakenOutOfUseIsStoredAsNotUsed)
{
    open();
    defineColourAndSize("13", "1", "2", "3", "2");
    choose("款式");
    set("typetxt", "7");
    set("typelentxt", "2");
    set("List2", "款式");
    click("Command2");
    EXPECT_FALSE(box("typetxt")->isEnabled());
    EXPECT_EQ(box("typetxt")->text(), "7"); // the box keeps its number
    fx.messages().answerYes();
    key("Toolbar1", "save");
    EXPECT_EQ(fx.main().rows("SELECT type, typelen FROM config")[0], QVariantList({0, 0}));
}

TEST_F(ConfigWindow, LayoutDrawsTheSegmentsInTheirColours)
{
    open();
    choose("色号");
    set("barcodetxt", "21");
    set("sehaotxt", "19");
    set("sehaolentxt", "3");
    key("Toolbar1", "display");
    EXPECT_TRUE(fx.messages().texts().isEmpty());
    for (int i = 0; i < 21; ++i) EXPECT_EQ(bar(i), i >= 18 ? kColour : kNeutral) << i;
    EXPECT_TRUE(ctl<QLabel>("lblTiaoma11_18")->isVisible());

    // a failing check leaves the layout cleared
    set("sehaolentxt", "");
    key("Toolbar1", "display");
    EXPECT_EQ(fx.messages().last(), "请设置色号长度！");
    EXPECT_EQ(bar(19), kNeutral);
    EXPECT_FALSE(ctl<QLabel>("lblTiaoma11_18")->isVisible());
}

TEST_F(ConfigWindow, BoxesTakeDigitsOnlyAndEnterMovesTheFocus)
{
    open();
    choose("尺码");
    QLineEdit* start = box("chimatxt");
    set("chimatxt", "1a-. 2");
    EXPECT_EQ(start->text(), "12");
    start->selectAll();
    for (const QKeySequence::StandardKey k : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste}) {
        const QKeySequence seq(k);
        QTest::keyClick(start, seq[0].key(), seq[0].keyboardModifiers());
    }
    EXPECT_EQ(start->text(), "12"); // Ctrl+C, Ctrl+X and Ctrl+V do nothing
    testkit::pressKey(start, "Enter");
    EXPECT_TRUE(box("chimalentxt")->hasFocus());
    testkit::pressKey(box("chimalentxt"), "Enter");
    EXPECT_TRUE(box("chimalentxt")->hasFocus());

    testkit::pressKey(box("barcodetxt"), "Enter");
    EXPECT_TRUE(start->hasFocus());
    testkit::settle(); // the check on leaving "0": passes
    EXPECT_TRUE(fx.messages().texts().isEmpty());

    // the total refuses more than 21 when left
    set("barcodetxt", "22");
    EXPECT_EQ(fx.messages().texts(), QStringList({"条码长度不能大于21 ！"}));
    EXPECT_TRUE(box("barcodetxt")->hasFocus());
    EXPECT_EQ(box("barcodetxt")->selectedText(), "22");
}

TEST_F(ConfigWindow, SpinButtonsWriteTheirOwnBox)
{
    open();
    choose("款式");
    auto spin = [&](const char* ud, const char* arrow) {
        ctl<UpDown>(ud)->findChild<QToolButton*>(QString::fromLatin1(arrow))->click();
    };
    const struct {
        const char* before;
        const char* arrow;
        const char* after;
    } cases[] = {{"05", "up", "6"}, {"", "up", "1"}, {"21", "up", "22"}, {"1", "down", "0"},
                 {"0", "down", "0"}, {"", "down", "0"}};
    for (const auto& c : cases) {
        box("typetxt")->setText(QString::fromLatin1(c.before));
        spin("typeUD", c.arrow);
        EXPECT_EQ(box("typetxt")->text(), QString::fromLatin1(c.after)) << c.before << " " << c.arrow;
    }
    EXPECT_EQ(box("typelentxt")->text(), "0");
    spin("barcodeUD", "up");
    EXPECT_EQ(box("barcodetxt")->text(), "1");
    EXPECT_TRUE(fx.messages().texts().isEmpty());
}

TEST_F(ConfigWindow, PopMenuOfTheMainWindowWorksOnTheLists)
{
    auto* main = static_cast<frmMain*>(testkit::openWindow("frmMain"));
    testkit::click(testkit::control("frmMain", "mnu_config")); // "系统设置"
    w = static_cast<config*>(shell::findWindow("config"));
    ASSERT_TRUE(w);
    for (int i = 0; i < 4; ++i) main->添加自定义_Click();
    EXPECT_EQ(entries("List1").mid(6), QStringList({"自定义1", "自定义2", "自定义3"}));

    set("List1", "款式");
    main->删除自定义_Click();
    EXPECT_EQ(fx.messages().last(), "基本项是不能删除的");

    choose("自定义2");
    set("List1", "自定义2");
    main->删除自定义_Click();
    EXPECT_EQ(fx.messages().last(), "自定义2 项已被目标选项选中，暂不能删除！");

    set("List1", "自定义1");
    fx.messages().answerNo();
    main->删除自定义_Click();
    EXPECT_EQ(list("List1")->count(), 9);
    fx.messages().answerYes();
    main->删除自定义_Click();
    main->添加自定义_Click();
    EXPECT_EQ(entries("List1").mid(6), QStringList({"自定义2", "自定义3", "自定义1"}));

    // ">>" takes every entry of List1, in its order; "<<" takes them all out
    click("Command3");
    EXPECT_EQ(entries("List2"), entries("List1"));
    click("Command4");
    EXPECT_EQ(list("List2")->count(), 0);
    EXPECT_FALSE(box("zdytxt_0")->isEnabled());

    // a right click on List1 pops the menu up
    bool shown = false;
    QTimer::singleShot(100, [&] {
        shown = main->pop->isVisible();
        main->pop->close();
    });
    QTest::mouseClick(list("List1")->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(shown);
}

TEST_F(ConfigWindow, CustomNameCaptionsItsTabAndChecksDuplicates)
{
    open();
    list("List1")->addItem("自定义1"); // as the main window's pop item "添加自定义" does
    choose("自定义1");
    choose("色号");
    set("nametxt_0", "面料");
    EXPECT_EQ(w->tabs()->tabText(8), "面料");
    auto* grid = ctl<QTableWidget>("DBGrid8_0");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "面料代号");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "面料");
    EXPECT_EQ(ctl<QLabel>("define_0")->text(), "面料编号");
    EXPECT_EQ(ctl<QLabel>("definelab_0")->text(), "面料");
    EXPECT_EQ(ctl<QLabel>("zdylab_0")->text(), "自定义1");
    EXPECT_TRUE(fx.messages().texts().isEmpty());

    // leaving the box checks the name, and so does Enter
    set("nametxt_0", "色号");
    EXPECT_EQ(fx.messages().texts(), QStringList({"名字与 '色号' 重复，请重新命名！"}));
    EXPECT_TRUE(box("nametxt_0")->hasFocus());
    EXPECT_EQ(box("nametxt_0")->selectedText(), "色号");
    fx.messages().clear();
    testkit::pressKey(box("nametxt_0"), "Enter");
    EXPECT_EQ(fx.messages().texts(), QStringList({"名字与 '色号' 重复，请重新命名！"}));
    set("nametxt_0", "  ");
    EXPECT_EQ(fx.messages().last(), "自定义名字不能为空！");
}

TEST_F(ConfigWindow, CodeTableTabAddsThroughItsBoxes)
{
    open();
    choose("色号");
    set("SSTab1", "色号设置");
    EXPECT_TRUE(ctl<QTableWidget>("DBGrid1")->hasFocus());
    EXPECT_FALSE(keyAction("Toolbar2", "save")->isEnabled());
    key("Toolbar2", "add");
    EXPECT_FALSE(keyAction("Toolbar2", "exit")->isEnabled());
    EXPECT_TRUE(box("idtxt")->hasFocus());
    QTest::keyClicks(box("idtxt"), "01");
    testkit::pressKey(box("idtxt"), "Enter");
    EXPECT_TRUE(box("colourtxt")->hasFocus());
    set("colourtxt", "红");
    fx.messages().answerYes();
    testkit::pressKey(box("colourtxt"), "Enter");
    EXPECT_EQ(fx.main().rows("SELECT id, memo FROM m_sehao"), std::vector<QVariantList>({{"01", "红"}}));
    EXPECT_EQ(testkit::gridRows(control("DBGrid1")), 1);
    EXPECT_FALSE(box("idtxt")->isEnabled());
    // the other editors' toolbars are untouched
    EXPECT_FALSE(keyAction("Toolbar3", "save3")->isEnabled());

    // find frame: Enter in its code box runs the lookup
    key("Toolbar2", "sql");
    auto* frame = ctl<QWidget>("Frame4");
    EXPECT_TRUE(frame->isVisible());
    set("idmsgtxt", "01");
    testkit::pressKey(box("idmsgtxt"), "Enter");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(box("colourtxt")->text(), "红");

    // exit closes the whole window
    key("Toolbar2", "exit");
    testkit::settle();
    EXPECT_TRUE(w.isNull());
}

// The main window's start-up checks and compacts the databases: a window
// opened before it keeps its data access and goes on working.
TEST_F(ConfigWindow, KeepsWorkingWhenTheMainWindowOpensAfterIt)
{
    open();
    choose("色号");
    ASSERT_TRUE(testkit::openWindow("frmMain"));
    EXPECT_TRUE(fx.messages().texts().isEmpty());

    set("SSTab1", "色号设置");
    key("Toolbar2", "add");
    QTest::keyClicks(box("idtxt"), "01");
    testkit::pressKey(box("idtxt"), "Enter");
    set("colourtxt", "红");
    fx.messages().answerYes();
    testkit::pressKey(box("colourtxt"), "Enter");
    EXPECT_EQ(fx.main().rows("SELECT id, memo FROM m_sehao"), std::vector<QVariantList>({{"01", "红"}}));
    EXPECT_EQ(testkit::gridRows(control("DBGrid1")), 1);
}

TEST_F(ConfigWindow, UsersPageHandsRequestsToThePromptButNeverTheAdministrator)
{
    fx.main().exec("INSERT INTO admin (ID, NAME, \"group\", user) VALUES ('bob', '鲍勃', '一般操作员', 1)");
    QWidget* main = testkit::openWindow("frmMain");
    open();
    set("SSTab1", "用户设置");
    EXPECT_TRUE(ctl<QLineEdit>("userid")->hasFocus());
    UsersPage* page = w->usersPage();
    QTableWidget* grid = ctl<QTableWidget>("DBGrid7");
    ASSERT_EQ(grid->rowCount(), 2);
    fx.main().exec("INSERT INTO admin (ID, NAME) VALUES ('carl', 'C')");
    reloadUsersPage(); // as the accounts side does after a change
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "基本情况查看");
    EXPECT_EQ(grid->item(1, 17)->text(), "开通");
    EXPECT_EQ(grid->item(1, 3)->text(), "未开通");

    for (const char* id : {"admin", "Admin"}) {
        fx.main().exec("UPDATE admin SET ID = ? WHERE ID = 'admin'", {QString::fromLatin1(id)});
        page->reloadUsers();
        testkit::selectRow(grid, 1);
        fx.messages().clear();
        key("Toolbar8", "del");
        EXPECT_EQ(fx.messages().texts(), QStringList({"管理员不能删除！"}));
        EXPECT_FALSE(shell::findWindow("zhangtaopassfrm"));
        EXPECT_FALSE(module1().gUserDeletePending);
        EXPECT_TRUE(main->isEnabled());
    }

    // Delete bob; the selection moves to the administrator while the prompt is open.
    testkit::selectRow(grid, 2);
    key("Toolbar8", "del");
    QWidget* prompt = shell::findWindow("zhangtaopassfrm");
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->windowTitle(), "请输入权限密码...");
    EXPECT_TRUE(module1().gUserDeletePending);
    EXPECT_FALSE(main->isEnabled());
    grid->setCurrentCell(0, 0);
    testkit::set(testkit::control("zhangtaopassfrm", "passtxt"), testkit::kAdminPassword);
    fx.messages().clear();
    fx.messages().answerYes();
    testkit::click(testkit::control("zhangtaopassfrm", "cmdok"));
    testkit::settle();
    EXPECT_EQ(fx.messages().texts(), QStringList({"确定要删除该用户吗？"}));
    EXPECT_EQ(fx.main().value("SELECT group_concat(ID, ',') FROM (SELECT ID FROM admin ORDER BY rowid)").toString(),
              "Admin,carl");
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_FALSE(module1().gUserDeletePending);
    EXPECT_TRUE(main->isEnabled());

    // An add cancelled at the prompt leaves everything as it was.
    key("Toolbar8", "add");
    EXPECT_TRUE(module1().gUserAddPending);
    EXPECT_FALSE(main->isEnabled());
    testkit::click(testkit::control("zhangtaopassfrm", "cmdcancel"));
    testkit::settle();
    EXPECT_FALSE(module1().gUserAddPending);
    EXPECT_TRUE(main->isEnabled());

    // Without a prompt to hand over to, no request stays pending.
    shell::unregisterWindow("zhangtaopassfrm");
    key("Toolbar8", "add");
    EXPECT_FALSE(module1().gUserAddPending);
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(ConfigWindow, ToolbarsFollowTheRights)
{
    module1().gRightUser = false;
    module1().gRightBarcode = false;
    open();
    choose("色号");
    EXPECT_FALSE(toolbar("Toolbar8")->isEnabled());
    EXPECT_FALSE(toolbar("Toolbar1")->isEnabled());
    EXPECT_TRUE(toolbar("Toolbar2")->isEnabled()); // the code tables are tied to no right
}

TEST_F(ConfigWindow, ActivationShowsTheStructureTab)
{
    auto activate = [](QWidget* x) {
        x->show();
        x->activateWindow();
        return QTest::qWaitForWindowActive(x);
    };
    open();
    choose("色号");
    set("SSTab1", "色号设置");
    QWidget other;
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(w));
    EXPECT_EQ(w->tabs()->currentIndex(), 0);

    // A message box of the window's own gives the activation back: no switch.
    set("SSTab1", "色号设置");
    QTimer::singleShot(100, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    QMessageBox box(QMessageBox::Information, "t", "x", QMessageBox::Ok, w);
    box.exec();
    ASSERT_TRUE(activate(w)); // as the desktop gives it back
    EXPECT_EQ(w->tabs()->currentIndex(), 2);
}
