#include "platform/db/database.h"
#include "settings/code_table_tab.h"
#include "settings/config_window.h"
#include "settings/users.h"
#include "settings/users_page.h"
#include "shell/frmmain.h"
#include "shell/module1.h"
#include "shell/programwindows.h"
#include "shell/windowregistry.h"
#include "testkit/windows.h"
#include "testkit/fixture.h"
#include "ui.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace settings;
using ui::child;

namespace {
class ConfigWindow : public testkit::TovalinTest {
protected:
    void TearDown() override
    {
        delete w;
        usersPageHandover() = {};
    }
    void open()
    {
        delete w;
        w = new config;
        w->show();
    }
    QLineEdit* box(const char* name) { return child<QLineEdit>(w, QString::fromLatin1(name)); }
    QToolBar* toolbar(const char* name) { return child<QToolBar>(w, QString::fromLatin1(name)); }
    QListWidget* list(const char* name) { return child<QListWidget>(w, QString::fromLatin1(name)); }
    void click(const char* button) { child<QAbstractButton>(w, QString::fromLatin1(button))->click(); }
    void choose(const QString& segment)
    {
        ui::selectEntry(list("List1"), segment);
        click("Command1");
    }
    QColor bar(int i) { return child<QLabel>(w, QStringLiteral("lblTiaoma1_%1").arg(i))->palette().color(QPalette::Window); }
    // Defines total, colour and size in the boxes, as typed.
    void defineColourAndSize(const QString& total, const QString& cs, const QString& cl, const QString& ss,
                             const QString& sl)
    {
        choose("色号");
        choose("尺码");
        ui::retype(box("barcodetxt"), total);
        ui::retype(box("sehaotxt"), cs);
        ui::retype(box("sehaolentxt"), cl);
        ui::retype(box("chimatxt"), ss);
        ui::retype(box("chimalentxt"), sl);
    }
    int configRows() { return fx.main().value("SELECT COUNT(*) FROM config").toInt(); }

    QPointer<config> w;
};
// The program's windows through the registry, the main window among them.
class RegisteredWindows : public ConfigWindow {
protected:
    void SetUp() override { shell::registerProgramWindows(); }
    void TearDown() override
    {
        shell::unloadAllWindows();
        ConfigWindow::TearDown();
        for (const QString& name : shell::registeredWindows()) shell::unregisterWindow(name);
    }
};

const QColor kNeutral(0, 0, 0);
const QColor kColour(255, 192, 192);
} // namespace

TEST_F(ConfigWindow, OpensClearedAndLookRefusesWithoutAStructure)
{
    open();
    EXPECT_EQ(w->windowTitle(), "系统参数设置");
    EXPECT_EQ(ui::entries(list("List1")), QStringList({"色号", "尺码", "款式", "领", "季节", "年份"}));
    EXPECT_EQ(list("List2")->count(), 0);
    EXPECT_EQ(box("barcodetxt")->text(), "0");
    EXPECT_EQ(box("zdylentxt_2")->text(), "0");
    EXPECT_FALSE(box("sehaotxt")->isEnabled());
    EXPECT_EQ(box("nametxt_1")->text(), "自定义2");
    for (int t = 2; t <= 10; ++t) EXPECT_FALSE(w->tabs()->isTabEnabled(t)) << t;
    EXPECT_EQ(ui::keyAction(toolbar("Toolbar1"), "save")->text(), "增加");
    for (int i = 0; i < 21; ++i) EXPECT_EQ(bar(i), kNeutral);

    ui::clickKey(toolbar("Toolbar1"), "look");
    EXPECT_EQ(fx.messages().texts(), QStringList({"条码没有设置！"}));
}

TEST_F(ConfigWindow, SavedStructureComesBackWithTheLookKey)
{
    open();
    choose("尺码");
    choose("尺码"); // twice: still once in List2
    EXPECT_EQ(ui::entries(list("List2")), QStringList({"尺码"}));
    EXPECT_TRUE(box("chimatxt")->isEnabled());
    EXPECT_EQ(child<QLabel>(w, "chimalab")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(w->tabs()->isTabEnabled(3));

    defineColourAndSize("13", "1", "2", "3", "2");
    fx.messages().answerYes();
    ui::clickKey(toolbar("Toolbar1"), "save");
    EXPECT_EQ(fx.messages().texts(), QStringList({"确定要保存当前条码设置吗?"}));
    ASSERT_EQ(configRows(), 1);
    EXPECT_EQ(fx.main().rows("SELECT barcodelen, sehao, sehaolen, chima, chimalen, type FROM config")[0],
              QVariantList({13, 1, 2, 3, 2, 0}));
    EXPECT_EQ(module1().gBarcodeLen, 13);
    EXPECT_EQ(ui::keyAction(toolbar("Toolbar1"), "save")->text(), "增加"); // set once per load

    // "查看" without reopening, then a reopened window
    ui::clickKey(toolbar("Toolbar1"), "look");
    EXPECT_EQ(bar(0), kColour);
    open();
    EXPECT_EQ(ui::keyAction(toolbar("Toolbar1"), "save")->text(), "保存");
    EXPECT_EQ(box("sehaotxt")->text(), "0"); // the load leaves the boxes cleared
    ui::clickKey(toolbar("Toolbar1"), "look");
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
    ui::clickKey(toolbar("Toolbar1"), "save");
    EXPECT_EQ(fx.messages().texts(), QStringList({"起始位置重复 ！"}));

    fx.messages().clear();
    ui::retype(box("barcodetxt"), "21");
    ui::retype(box("chimatxt"), "3");
    ui::retype(box("sehaotxt"), "20");
    ui::retype(box("sehaolentxt"), "3");
    // the check passes it, the save does not
    ui::clickKey(toolbar("Toolbar1"), "save");
    EXPECT_EQ(fx.messages().texts(), QStringList({"色号的长度越界！"}));
    EXPECT_EQ(configRows(), 0);
    // the display key keeps its own refusal
    fx.messages().clear();
    ui::clickKey(toolbar("Toolbar1"), "display");
    EXPECT_EQ(fx.messages().texts(), QStringList({"上标越界，请重新给定起始位置或长度！"}));
}

TEST_F(ConfigWindow, SegmentTakenOutOfUseIsStoredAsNotUsed)
{
    open();
    defineColourAndSize("13", "1", "2", "3", "2");
    choose("款式");
    ui::retype(box("typetxt"), "7");
    ui::retype(box("typelentxt"), "2");
    ui::selectEntry(list("List2"), "款式");
    click("Command2");
    EXPECT_FALSE(box("typetxt")->isEnabled());
    EXPECT_EQ(box("typetxt")->text(), "7"); // the box keeps its number
    fx.messages().answerYes();
    ui::clickKey(toolbar("Toolbar1"), "save");
    EXPECT_EQ(fx.main().rows("SELECT type, typelen FROM config")[0], QVariantList({0, 0}));
}

TEST_F(ConfigWindow, LayoutDrawsTheSegmentsInTheirColours)
{
    open();
    choose("色号");
    ui::retype(box("barcodetxt"), "21");
    ui::retype(box("sehaotxt"), "19");
    ui::retype(box("sehaolentxt"), "3");
    ui::clickKey(toolbar("Toolbar1"), "display");
    EXPECT_TRUE(fx.messages().texts().isEmpty());
    for (int i = 0; i < 21; ++i) EXPECT_EQ(bar(i), i >= 18 ? kColour : kNeutral) << i;
    EXPECT_TRUE(child<QLabel>(w, "lblTiaoma11_18")->isVisible());

    // a failing check leaves the layout cleared
    ui::retype(box("sehaolentxt"), "");
    ui::clickKey(toolbar("Toolbar1"), "display");
    EXPECT_EQ(fx.messages().last(), "请设置色号长度！");
    EXPECT_EQ(bar(19), kNeutral);
    EXPECT_FALSE(child<QLabel>(w, "lblTiaoma11_18")->isVisible());
}

TEST_F(ConfigWindow, BoxesTakeDigitsOnlyAndEnterMovesTheFocus)
{
    open();
    ASSERT_TRUE(ui::activate(w));
    choose("尺码");
    QLineEdit* start = box("chimatxt");
    ui::retype(start, "1a-. 2");
    EXPECT_EQ(start->text(), "12");
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_TRUE(box("chimalentxt")->hasFocus());
    QTest::keyClick(box("chimalentxt"), Qt::Key_Return);
    EXPECT_TRUE(box("chimalentxt")->hasFocus());

    box("barcodetxt")->setFocus();
    QTest::keyClick(box("barcodetxt"), Qt::Key_Return);
    EXPECT_TRUE(start->hasFocus());
    QCoreApplication::processEvents(); // the check on leaving "0": passes
    EXPECT_TRUE(fx.messages().texts().isEmpty());

    // the total refuses more than 21 when left
    ui::retype(box("barcodetxt"), "22");
    box("barcodetxt")->setFocus();
    start->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(fx.messages().texts(), QStringList({"条码长度不能大于21 ！"}));
    EXPECT_TRUE(box("barcodetxt")->hasFocus());
}

TEST_F(ConfigWindow, SpinButtonsWriteTheirOwnBox)
{
    open();
    choose("款式");
    auto spin = [&](const char* ud, const char* arrow) {
        child<UpDown>(w, QString::fromLatin1(ud))->findChild<QToolButton*>(QString::fromLatin1(arrow))->click();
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

TEST_F(RegisteredWindows, PopMenuOfTheMainWindowWorksOnTheLists)
{
    auto* main = static_cast<frmMain*>(testkit::openWindow("frmMain"));
    w = static_cast<config*>(testkit::openWindow("config"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), "config");
    for (int i = 0; i < 4; ++i) main->添加自定义_Click();
    EXPECT_EQ(ui::entries(list("List1")).mid(6), QStringList({"自定义1", "自定义2", "自定义3"}));

    ui::selectEntry(list("List1"), "款式");
    main->删除自定义_Click();
    EXPECT_EQ(fx.messages().last(), "基本项是不能删除的");

    choose("自定义2");
    ui::selectEntry(list("List1"), "自定义2");
    main->删除自定义_Click();
    EXPECT_EQ(fx.messages().last(), "自定义2 项已被目标选项选中，暂不能删除！");

    ui::selectEntry(list("List1"), "自定义1");
    fx.messages().answerNo();
    main->删除自定义_Click();
    EXPECT_EQ(list("List1")->count(), 9);
    fx.messages().answerYes();
    main->删除自定义_Click();
    main->添加自定义_Click();
    EXPECT_EQ(ui::entries(list("List1")).mid(6), QStringList({"自定义2", "自定义3", "自定义1"}));

    // ">>" takes every entry of List1, in its order; "<<" takes them all out
    click("Command3");
    EXPECT_EQ(ui::entries(list("List2")), ui::entries(list("List1")));
    click("Command4");
    EXPECT_EQ(list("List2")->count(), 0);
    EXPECT_FALSE(box("zdytxt_0")->isEnabled());

    // a right click on List1 pops the menu up
    QWidget* viewport = list("List1")->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(main->pop->isVisible());
    main->pop->hide();
}

TEST_F(ConfigWindow, CustomNameCaptionsItsTabAndChecksDuplicates)
{
    open();
    ASSERT_TRUE(ui::activate(w));
    list("List1")->addItem("自定义1"); // as the main window's pop item "添加自定义" does
    choose("自定义1");
    choose("色号");
    ui::retype(box("nametxt_0"), "面料");
    EXPECT_EQ(w->tabs()->tabText(8), "面料");
    auto* grid = child<QTableWidget>(w, "DBGrid8_0");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "面料代号");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "面料");
    EXPECT_EQ(child<QLabel>(w, "define_0")->text(), "面料编号");
    EXPECT_EQ(child<QLabel>(w, "definelab_0")->text(), "面料");
    EXPECT_EQ(child<QLabel>(w, "zdylab_0")->text(), "自定义1");

    ui::retype(box("nametxt_0"), "色号");
    QTest::keyClick(box("nametxt_0"), Qt::Key_Return);
    EXPECT_EQ(fx.messages().last(), "名字与 '色号' 重复，请重新命名！");
    ui::retype(box("nametxt_0"), "  ");
    QTest::keyClick(box("nametxt_0"), Qt::Key_Return);
    EXPECT_EQ(fx.messages().last(), "自定义名字不能为空！");
}

TEST_F(ConfigWindow, CodeTableTabAddsThroughItsBoxes)
{
    open();
    ASSERT_TRUE(ui::activate(w));
    choose("色号");
    w->tabs()->setCurrentIndex(2);
    QToolBar* tb = toolbar("Toolbar2");
    EXPECT_FALSE(ui::keyAction(tb, "save")->isEnabled());
    ui::clickKey(tb, "add");
    EXPECT_FALSE(ui::keyAction(tb, "exit")->isEnabled());
    EXPECT_TRUE(box("idtxt")->hasFocus());
    QTest::keyClicks(box("idtxt"), "01");
    QTest::keyClick(box("idtxt"), Qt::Key_Return);
    EXPECT_TRUE(box("colourtxt")->hasFocus());
    ui::type(box("colourtxt"), "红");
    fx.messages().answerYes();
    QTest::keyClick(box("colourtxt"), Qt::Key_Return);
    EXPECT_EQ(fx.main().rows("SELECT id, memo FROM m_sehao"), std::vector<QVariantList>({{"01", "红"}}));
    EXPECT_EQ(child<QTableWidget>(w, "DBGrid1")->rowCount(), 1);
    EXPECT_FALSE(box("idtxt")->isEnabled());
    // the other editors' toolbars are untouched
    EXPECT_FALSE(ui::keyAction(toolbar("Toolbar3"), "save3")->isEnabled());

    // find frame: Enter in its code box runs the lookup
    ui::clickKey(tb, "sql");
    auto* frame = child<QWidget>(w, "Frame4");
    EXPECT_TRUE(frame->isVisible());
    QTest::keyClicks(box("idmsgtxt"), "01");
    QTest::keyClick(box("idmsgtxt"), Qt::Key_Return);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(box("colourtxt")->text(), "红");

    // exit closes the whole window
    ui::clickKey(tb, "exit");
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(RegisteredWindows, UsersPageHandsRequestsToThePromptButNeverTheAdministrator)
{
    fx.main().exec("INSERT INTO admin (ID, NAME, \"group\", user) VALUES ('bob', '鲍勃', '一般操作员', 1)");
    std::vector<std::pair<UserRequest, QString>> asked;
    QPointer<QWidget> prompt;
    usersPageHandover().openRightsPrompt = [&](UserRequest r, const QString& id) {
        asked.emplace_back(r, id);
        prompt = new QWidget;
        prompt->setAttribute(Qt::WA_DeleteOnClose);
        prompt->show();
        return prompt.data();
    };
    QWidget* main = testkit::openWindow("frmMain");
    w = static_cast<config*>(testkit::openWindow("config"));
    UsersPage* page = w->usersPage();
    QTableWidget* grid = child<QTableWidget>(w, "DBGrid7");
    ASSERT_EQ(grid->rowCount(), 2);
    fx.main().exec("INSERT INTO admin (ID, NAME) VALUES ('carl', 'C')");
    reloadUsersPage(); // as the accounts side does after a change
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "基本情况查看");
    EXPECT_EQ(grid->item(1, 17)->text(), "On");
    EXPECT_EQ(grid->item(1, 3)->text(), "Off");

    for (const char* id : {"admin", "Admin"}) {
        fx.main().exec("UPDATE admin SET ID = ? WHERE ID = 'admin'", {QString::fromLatin1(id)});
        page->reloadUsers();
        grid->setCurrentCell(0, 0);
        fx.messages().clear();
        ui::clickKey(toolbar("Toolbar8"), "del");
        EXPECT_EQ(fx.messages().texts(), QStringList({"管理员不能删除！"}));
        EXPECT_TRUE(asked.empty());
        EXPECT_FALSE(module1().gUserDeletePending);
        EXPECT_TRUE(main->isEnabled());
    }
    EXPECT_FALSE(deleteUser(fx.main(), "ADMIN")); // nor at the moment of deletion

    grid->setCurrentCell(1, 0);
    ui::clickKey(toolbar("Toolbar8"), "del");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(UserRequest::Delete, QString("bob")));
    EXPECT_TRUE(module1().gUserDeletePending);
    EXPECT_FALSE(main->isEnabled());
    grid->setCurrentCell(0, 0); // the selection moves while the prompt is open
    EXPECT_EQ(page->requestedUserId(), "bob");

    prompt->close(); // cancelled: the main window is usable again
    EXPECT_TRUE(main->isEnabled());

    ui::clickKey(toolbar("Toolbar8"), "add");
    EXPECT_EQ(asked.back(), std::make_pair(UserRequest::Add, QString()));
    EXPECT_TRUE(module1().gUserAddPending);
    EXPECT_FALSE(module1().gUserDeletePending);
    EXPECT_FALSE(main->isEnabled());
    prompt->close();

    // without a prompt to hand over to, no request stays pending
    usersPageHandover() = {};
    module1().gUserAddPending = false;
    ui::clickKey(toolbar("Toolbar8"), "add");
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
    open();
    choose("色号");
    ASSERT_TRUE(ui::activate(w));
    w->tabs()->setCurrentIndex(2);
    QWidget other;
    ASSERT_TRUE(ui::activate(&other));
    ASSERT_TRUE(ui::activate(w));
    EXPECT_EQ(w->tabs()->currentIndex(), 0);

    // A message box of the window's own gives the activation back: no switch.
    w->tabs()->setCurrentIndex(2);
    QTimer::singleShot(100, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    QMessageBox box(QMessageBox::Information, "t", "x", QMessageBox::Ok, w);
    box.exec();
    ASSERT_TRUE(ui::activate(w)); // as the desktop gives it back
    EXPECT_EQ(w->tabs()->currentIndex(), 2);
}
