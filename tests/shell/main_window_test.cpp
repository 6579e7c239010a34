// The main window: its menus under each user's rights, the window registry,
// the row-delete protocol, dependent windows, the assistant and exit.
#include "platform/agent/characterwindow.h"
#include "platform/db/database.h"
#include "shell/assistant.h"
#include "shell/connections.h"
#include "shell/frmmain.h"
#include "shell/frmsplash.h"
#include "shell/menus.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "app/programwindows.h"
#include "shell/rowdelete.h"
#include "shell/shellwindows.h"
#include "shell/startup.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QLineEdit>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A document window that only counts its row deletes.
class CountingWindow : public QWidget, public shell::RowDeleteTarget {
public:
    void vDelColData() override { ++deletes; }
    // The count belongs to the window instance, so a window opened anew starts again at 0.
    int deletes = 0;
};

// Each test starts with a registry filled by SetUp and ends with an empty one, so a test may
// unregister a name or bind it to another widget without touching the next.
class MainWindowTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        shell::registerShellWindows();
        // Every window the menus name exists as a plain stand-in.
        for (const shell::MenuEntry& e : shell::mainMenuEntries())
            if (!e.window.isEmpty() && !shell::isRegistered(e.window))
                shell::registerWindow(e.window, [] { return new QWidget; });
        // The row-delete tests cast this window to CountingWindow with static_cast, so this
        // factory has to be the one in force for the name, whatever the loop bound to it.
        shell::registerWindow("zhuanguisaler", [] { return new CountingWindow; });
    }
    void TearDown() override
    {
        // Unloaded first: an unregistered main window would outlive its
        // account set, and its background check would report the files gone.
        shell::unloadAllWindows();
        // Takes out every name, including those a test registered itself, such as config or probe.
        for (const QString& name : shell::registeredWindows()) shell::unregisterWindow(name);
    }
    // Tests call this again while the window is open, mostly through item(), and go on using the
    // pointer from the first call. They rely on getting the same window back until it is closed or
    // unloaded.
    frmMain* openMain() { return static_cast<frmMain*>(testkit::openWindow("frmMain")); }
    // Opens the main window as a side effect. Whatever must be in place when it loads, such as
    // rights or registrations, has to be set before the first call.
    QAction* item(const QString& name) { return openMain()->action(name); }
    bool enabled(const QString& name) { return item(name)->isEnabled(); }
};

// One row of the rights table. An item in neither list is not checked, so a row with two empty
// lists, like the one for cw, tests the finance menu alone.
struct RightsCase {
    const char* user;
    std::function<void(Module1&)> rights;
    QStringList enabledItems, disabledItems;
    bool financeShown;
};

TEST_F(MainWindowTest, MenuItemsFollowTheUsersRights)
{
    // Each row calls this first, so no right carries over from the row before. It resets the whole
    // of Module1, not just the rights, which is why the loop puts the paths and the set name back.
    auto none = [](Module1& m) { m.reset(); };
    const std::vector<RightsCase> cases{
        {"administrator without pricelook and systemlook",
         [&](Module1& m) { none(m); m.gIsAdmin = true; m.gRightPricelook = m.gRightSystemlook = false; },
         {"mnu_Barcode_Price", "mnu_config", "mnu_company_in_kc", "mnu_zhuangui_init_kc", "mnu_saler_init_kc",
          "mnu_ClearDataForm", "打印吊牌"},
         {"mnu_supplier_base_form", "mnu_VipForm", "mnu_shujuchuanshu"},
         false},
        {"clerk with pricelook",
         [&](Module1& m) { none(m); m.gRightPricelook = true; },
         {"mnu_Barcode_Price", "打印吊牌", "mnu_cycg_input_form"},
         {"mnu_company_in_kc", "mnu_zhuangui_init_kc", "mnu_saler_init_kc", "mnu_ClearDataForm", "mnu_config"},
         false},
        // The finance menu follows cwlook alone, whatever cw says.
        {"cw without cwlook", [&](Module1& m) { none(m); m.gRightCw = true; }, {}, {}, false},
        {"cwlook and every look right but no administrator",
         [&](Module1& m) {
             // Neither the administrator flag nor pricelook is switched on here, so the price list
             // and the opening stock items stay disabled although the other look rights are on.
             none(m);
             m.gRightCwlook = m.gRightBaselook = m.gRightViplook = m.gRightLink = m.gRightSystemlook = true;
         },
         {"mnu_supplier_base_form", "mnu_company_base", "mnu_VipForm", "mnu_shujuchuanshu", "mnu_config",
          "mnu_zhuangui_yfk_company"},
         {"mnu_Barcode_Price", "mnu_company_in_kc", "mnu_ClearDataForm"},
         true},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.user);
        // A copy, taken before the row's function changes the shared module.
        const Module1 saved = module1();
        c.rights(module1());
        // The two database paths and the set name must be back before the main window opens, since
        // it loads against this account set. The rights stay as the row set them.
        module1().gMainDbPath = saved.gMainDbPath;
        module1().gProductDbPath = saved.gProductDbPath;
        module1().gSetName = saved.gSetName;
        frmMain* main = openMain();
        for (const QString& name : c.enabledItems) EXPECT_TRUE(enabled(name)) << qPrintable(name);
        for (const QString& name : c.disabledItems) EXPECT_FALSE(enabled(name)) << qPrintable(name);
        // A QMenu is itself visible only while it is popped up. Whether its entry shows in the
        // menu bar is told by its menu action.
        EXPECT_EQ(main->findChild<QMenu*>("mnuCaiwu")->menuAction()->isVisible(), c.financeShown);
        // The next row needs a main window loaded under its own rights, not the one still open
        // from this row.
        shell::unloadAllWindows();
    }
}

TEST_F(MainWindowTest, AdministratorGetsPriceAndUserRightsAtLoad)
{
    // Cleared before loading, so the three flags can only be true afterwards because opening the
    // main window set them. The administrator flag is left as the fixture provides it.
    module1().gRightPrice = module1().gRightUserlook = module1().gRightUser = false;
    openMain();
    EXPECT_TRUE(module1().gRightPrice);
    EXPECT_TRUE(module1().gRightUserlook);
    EXPECT_TRUE(module1().gRightUser);
}

TEST_F(MainWindowTest, ItemOfAnUnregisteredWindowIsPresentAndDisabled)
{
    // Done before item() opens the main window for the first time, so the menu is set up with this
    // name already missing from the registry.
    shell::unregisterWindow("company_sort");
    QAction* a = item("mnu_company_sort");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "公司进货排行统计");
    EXPECT_FALSE(a->isEnabled());
    // The counterpart: an item whose window is still registered stays enabled, so the one above is
    // not disabled for some general reason.
    EXPECT_TRUE(enabled("mnu_query_form"));
}

TEST_F(MainWindowTest, OpeningAnItemTwiceGivesOneWindowAndRestoresTheCursor)
{
    item("mnu_cycg_input_form")->trigger();
    QWidget* first = shell::findWindow("cycg_input_form");
    ASSERT_NE(first, nullptr);
    // Qt keeps override cursors on a stack, and null means the stack is empty. A wait cursor set
    // without its restore would show here, and the check after the second opening covers the path
    // where the window already exists.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    item("mnu_cycg_input_form")->trigger();
    EXPECT_EQ(shell::openWindow("cycg_input_form"), first); // as the navigation panel would
    EXPECT_EQ(shell::findWindow("cycg_input_form"), first);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    first->close();
    testkit::settle();
    EXPECT_EQ(shell::findWindow("cycg_input_form"), nullptr);
    item("mnu_cycg_input_form")->trigger();
    EXPECT_NE(shell::findWindow("cycg_input_form"), nullptr); // loaded again after closing
}

TEST_F(MainWindowTest, DeleteRowCallsTheCodedWindowOnceAndResetsTheCode)
{
    openMain();
    auto* sale = static_cast<CountingWindow*>(testkit::openWindow("zhuanguisaler"));
    // The deletes field is the running total after the click, not the number made by that click.
    struct Case {
        int code;
        int deletes;
    };
    // Code 6 belongs to zhuanguisaler and takes the total from 0 to 1. Codes 0, 3 and 12 leave it
    // at 1, and the second 6 brings it to 2, which shows that a code of another window does no
    // lasting harm.
    for (const Case c : {Case{6, 1}, Case{0, 1}, Case{3, 1}, Case{12, 1}, Case{6, 2}}) {
        // Set anew before every click, because each click leaves the code at 0.
        module1().gPopupFormCode = c.code;
        testkit::click(item("删行"));
        EXPECT_EQ(sale->deletes, c.deletes) << "code " << c.code;
        EXPECT_EQ(module1().gPopupFormCode, 0);
    }
}

TEST_F(MainWindowTest, DeleteRowWithTheWindowClosedDoesNothingAndResetsTheCode)
{
    openMain();
    module1().gPopupFormCode = 6;
    testkit::click(item("删行"));
    EXPECT_EQ(shell::findWindow("zhuanguisaler"), nullptr); // no window is made to delete from
    EXPECT_EQ(module1().gPopupFormCode, 0);
}

TEST_F(MainWindowTest, DependentWindowGivesTheMainWindowBackHoweverItCloses)
{
    frmMain* main = openMain();
    // By its close box.
    item("mnu_set_safekucuen")->trigger();
    // The call to trigger() has already returned here with the dependent window open. The main
    // window is held by being disabled, not by a nested event loop that would block the caller.
    EXPECT_FALSE(main->isEnabled());
    EXPECT_THROW(testkit::click(item("mnu_cycg_input_form")), testkit::StepError); // out of the user's reach
    // Nothing settles between this and the next check, so the main window has to be enabled again
    // by the time close() returns.
    shell::findWindow("set_safekucuen")->close();
    EXPECT_TRUE(main->isEnabled());

    // setagent by its OK button: the choice is kept in agent.txt.
    testkit::click(item("mnu_setagent"));
    EXPECT_FALSE(main->isEnabled());
    testkit::set(testkit::control("setagent", "List1"), "peedy.acs");
    testkit::click(testkit::control("setagent", "Command1"));
    EXPECT_TRUE(main->isEnabled());
    QFile choice(fx.programFolder() + "/agent.txt");
    ASSERT_TRUE(choice.open(QIODevice::ReadOnly));
    EXPECT_EQ(choice.readAll().trimmed(), "peedy.acs");
}

TEST_F(MainWindowTest, AboutBoxHoldsTheMainWindowUntilTheLogoIsClicked)
{
    int startups = 0;
    // The step is replaced by a counter, so an unwanted start-up shows as a number instead of
    // opening a window.
    shell::setStartupStep([&] { ++startups; });
    frmMain* main = openMain();
    testkit::click(item("mnuHelpAbout"));
    auto* splash = static_cast<frmsplash*>(shell::findWindow("frmsplash"));
    ASSERT_NE(splash, nullptr);
    // The same frmsplash serves as start-up splash and as about box, and this flag tells it which
    // one it is.
    EXPECT_TRUE(module1().gSplashAsAbout);
    EXPECT_FALSE(main->isEnabled());
    // The timer's handler is called directly, so the test does not wait for the timer to run out.
    splash->Timer1_Timer();
    EXPECT_EQ(startups, 0); // the about box starts nothing
    testkit::click(testkit::control("frmsplash", "Image1"));
    testkit::settle();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(module1().gSplashAsAbout);
    EXPECT_EQ(shell::findWindow("frmsplash"), nullptr);
    // The counting step holds a reference to the local startups, so it must be replaced before
    // this function returns.
    shell::setStartupStep(shell::openMainWindowWithoutLogin);
}

TEST_F(MainWindowTest, SplashTimerHandsOverToTheStartUpStep)
{
    int startups = 0;
    shell::setStartupStep([&] { ++startups; });
    auto* splash = static_cast<frmsplash*>(testkit::openWindow("frmsplash"));
    // Same handler as in the about box test, but with the window opened directly and not as the
    // about box: now the step runs exactly once and the splash goes away.
    splash->Timer1_Timer();
    testkit::settle();
    EXPECT_EQ(startups, 1);
    EXPECT_EQ(shell::findWindow("frmsplash"), nullptr);
    shell::setStartupStep(shell::openMainWindowWithoutLogin);
}

TEST_F(MainWindowTest, CompanyHeaderTakesOnlyFilledValues)
{
    openMain();
    EXPECT_EQ(module1().gCompanyName, ""); // no row: all stay empty
    EXPECT_EQ(module1().gCompanyAddress, "");
    // The company header is read while the main window loads, so the window must be unloaded and
    // opened again to pick up the row inserted next.
    shell::unloadAllWindows();

    // The fax holds two blanks. It counts as not filled, and gCompanyFax is expected to stay empty
    // while the other three are taken over.
    fx.main().exec("INSERT INTO company_base (name, tel, fax, address) VALUES ('本公司', '020-1', '  ', '天河路')");
    openMain();
    EXPECT_EQ(module1().gCompanyName, "本公司");
    EXPECT_EQ(module1().gCompanyTel, "020-1");
    EXPECT_EQ(module1().gCompanyFax, "");
    EXPECT_EQ(module1().gCompanyAddress, "天河路");
}

TEST_F(MainWindowTest, ExitAsksAndOnYesClosesEveryWindow)
{
    // The second pass needs openMain() again because the first one ended with every window closed.
    for (const char* how : {"mnuFileExit", "close box"}) {
        SCOPED_TRACE(how);
        frmMain* main = openMain();
        testkit::openWindow("cycg_input_form");
        auto leave = [&] {
            if (QString(how) == "close box") main->close();
            else testkit::click(main->action(how));
            testkit::settle();
        };
        // The answer is laid ready before leaving, because the question is asked and answered
        // inside leave().
        fx.messages().answerNo();
        leave();
        EXPECT_EQ(fx.messages().last(), "确定要离开系统吗？");
        // An assertion, since the second attempt below uses the same main pointer and needs the
        // window to have survived the No.
        ASSERT_NE(shell::mainWindow(), nullptr);
        EXPECT_NE(shell::findWindow("cycg_input_form"), nullptr);

        fx.messages().answerYes();
        leave();
        EXPECT_EQ(shell::mainWindow(), nullptr);
        EXPECT_EQ(shell::findWindow("cycg_input_form"), nullptr);
        // The messages are not cleared between passes. Two attempts each make 2 after the menu
        // item and 4 after the close box, and a question too many or too few in a pass makes the
        // total odd.
        EXPECT_EQ(fx.messages().shown().size() % 2, 0u); // one question per attempt
    }
}

TEST_F(MainWindowTest, AssistantPlaysOnlyWhileShown)
{
    frmMain* main = openMain();
    testkit::click(main->action("显示助手"));
    ASSERT_TRUE(module1().gAgentShown);
    vAgentPlay("reading");
    ASSERT_NE(shell::assistantWindow(), nullptr);
    EXPECT_EQ(shell::assistantWindow()->animation(), "reading");
    EXPECT_EQ(shell::assistantWindow()->bubbleText(), "正在查询……");

    testkit::click(main->action("隐藏助手"));
    EXPECT_FALSE(module1().gAgentShown);
    EXPECT_EQ(shell::assistantWindow(), nullptr);
    vAgentPlay("reading"); // nothing to play on, nothing happens
    // Hiding an assistant that is already hidden must leave the flag false, not switch it back.
    testkit::click(main->action("隐藏助手"));
    EXPECT_FALSE(module1().gAgentShown);
}

TEST_F(MainWindowTest, ViewItemsSwitchTheBars)
{
    frmMain* main = openMain();
    testkit::click(main->action("mnuViewToolbar"));
    EXPECT_FALSE(main->tbToolBar->isVisible());
    EXPECT_FALSE(main->action("mnuViewToolbar")->isChecked());
    testkit::click(main->action("mnuViewToolbar"));
    // In Qt a child counts as visible only while its window is shown too, so this also relies on
    // openMain() having shown the main window.
    EXPECT_TRUE(main->tbToolBar->isVisible());
    testkit::click(main->action("mnuViewStatusBar"));
    EXPECT_FALSE(main->sbStatusBar->isVisible());
}

// The settings window's list of segments, as far as the pop menu uses it.
class SegmentLists : public QWidget {
public:
    SegmentLists()
    {
        auto* l = new QVBoxLayout(this);
        List1 = new QListWidget(this);
        // The class is local to this file, so the shell cannot name its type or reach its members.
        // The object names List1 and List2 are what it can find the lists by.
        List1->setObjectName("List1");
        // Rows 0 to 5 are the basic segments, rows 6 and 7 custom ones. 自定义2 is left out on
        // purpose of the test, so that adding has a gap to fill.
        List1->addItems({"颜色", "尺码", "款式", "领型", "季节", "年份", "自定义1", "自定义3"});
        List2 = new QListWidget(this);
        List2->setObjectName("List2");
        // An entry that also stands in this target list may not be deleted from List1, which the
        // case for row 7 below checks.
        List2->addItems({"自定义3"});
        l->addWidget(List1);
        l->addWidget(List2);
    }
    QListWidget* List1;
    QListWidget* List2;
};

TEST_F(MainWindowTest, PopMenuAddsAndDeletesCustomSegments)
{
    // Must come before the window is opened, so that config is made as SegmentLists and the cast
    // below holds.
    shell::registerWindow("config", [] { return new SegmentLists; });
    frmMain* main = openMain();
    auto* config = static_cast<SegmentLists*>(testkit::openWindow("config"));
    auto entries = [&] {
        QStringList out;
        for (int i = 0; i < config->List1->count(); ++i) out << config->List1->item(i)->text();
        return out.join(',');
    };
    main->添加自定义_Click();
    // The missing number 2 is filled in, but the new entry goes to the end, not between 1 and 3.
    // From here on row 6 is 自定义1, row 7 自定义3 and row 8 自定义2.
    EXPECT_EQ(entries(), "颜色,尺码,款式,领型,季节,年份,自定义1,自定义3,自定义2");
    main->添加自定义_Click(); // all three there: nothing
    EXPECT_EQ(config->List1->count(), 9);

    struct Case {
        int row;
        const char* answer;
        const char* message;
        int countAfter;
    };
    // Row 2 is 款式, a basic segment, and is refused. Row 7 is refused because List2 holds it. Row 6
    // is free, so it asks: No keeps the count at 9, Yes brings it to 8.
    for (const Case c : {Case{2, "", "基本项是不能删除的", 9}, Case{7, "", "自定义3 项已被目标选项选中，暂不能删除！", 9},
                         Case{6, "no", "确定要删除该自定义项吗?", 9}, Case{6, "yes", "确定要删除该自定义项吗?", 8}}) {
        SCOPED_TRACE(c.row);
        config->List1->setCurrentRow(c.row);
        // An empty answer queues nothing, since the two refusals ask no question.
        if (QString(c.answer) == "yes") fx.messages().answerYes();
        if (QString(c.answer) == "no") fx.messages().answerNo();
        main->删除自定义_Click();
        EXPECT_EQ(fx.messages().last(), c.message);
        EXPECT_EQ(config->List1->count(), c.countAfter);
    }
    EXPECT_EQ(entries(), "颜色,尺码,款式,领型,季节,年份,自定义3,自定义2");
}

} // namespace

namespace {

TEST_F(MainWindowTest, HelpShowsTheContentsAndTheOpenWindowsPageOrNamesTheMissingOne)
{
    frmMain* main = openMain();
    // Joins the page's file name and the window title, so one comparison checks both. It gives a
    // null string when no help window is open.
    auto shownPage = [] {
        auto* help = qobject_cast<QTextBrowser*>(shell::findWindow("helpwin"));
        return help ? help->source().fileName() + " " + help->windowTitle() : QString();
    };
    testkit::click(main->action("mnuHelpContents"));
    EXPECT_EQ(shownPage(), "index.html 帮助 - 帮助目录");

    // F1 anywhere in a window opens that window's page.
    shell::registerWindow("zhuangui_form", [] { return new QLineEdit; });
    testkit::pressKey(testkit::openWindow("zhuangui_form"), "F1");
    EXPECT_EQ(shownPage(), "zhuangui_form.html 帮助 - 专柜进货");

    // A window without a page says which page is missing.
    shell::registerWindow("probe", [] {
        auto* w = new QLineEdit;
        w->setWindowTitle("试验窗口");
        return w;
    });
    testkit::pressKey(testkit::openWindow("probe"), "F1");
    EXPECT_EQ(fx.messages().last(), "没有窗口“试验窗口”的帮助页（probe.html）。");
    EXPECT_EQ(fx.messages().shown().back().title, "Qirvan");

    // A page in the program folder's help folder replaces the built-in one.
    QDir(fx.programFolder()).mkpath("brelvane");
    QFile page(fx.programFolder() + "/brelvane/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>本公司目录</title></head><body>目录</body></html>");
    // Closed before the help opens, so the text is on disk when the page is read.
    page.close();
    testkit::click(main->action("mnuHelpContents"));
    EXPECT_EQ(shownPage(), "index.html 帮助 - 本公司目录");
    // Only the probe window's missing page raised a box. The contents, the page found by F1 and
    // the replaced page were shown without one.
    EXPECT_EQ(fx.messages().shown().size(), 1u);
}

} // namespace

namespace {

// Object names find items (tests, the panel); a window reached by two items
// would be a copy-paste slip in the list.
TEST(MainMenuList, NamesAndWindowsAreUniqueAndMenusBalance)
{
    QSet<QString> names, windows;
    int depth = 0;
    for (const shell::MenuEntry& e : shell::mainMenuEntries()) {
        if (e.kind == shell::Kind::Menu) ++depth;
        if (e.kind == shell::Kind::EndMenu) --depth;
        // Checked at every entry, not only at the end: an EndMenu followed by a Menu would finish
        // at 0 as well, but drops to -1 on the way and stops here.
        ASSERT_GE(depth, 0);
        // Entries may have no object name, and several may share that emptiness, so only names
        // that are filled have to be unique.
        if (!e.objectName.isEmpty()) {
            EXPECT_FALSE(names.contains(e.objectName)) << qPrintable(e.objectName);
        }
        names.insert(e.objectName);
        if (!e.window.isEmpty()) {
            EXPECT_FALSE(windows.contains(e.window)) << qPrintable(e.window);
            windows.insert(e.window);
        }
    }
    EXPECT_EQ(depth, 0);
    // Items the navigation panel lacks but the main window has.
    for (const char* w : {"saler_huanhuo", "company_back_chima", "reference", "company_in_cwnew"})
        EXPECT_TRUE(windows.contains(w)) << w;
}

} // namespace

namespace {

TEST_F(MainWindowTest, PositionIsKeptFromOneRunToTheNext)
{
    frmMain* main = openMain();
    main->setGeometry(40, 50, 800, 600);
    // Closing the main window asks whether to leave, and without a Yes it would stay open.
    fx.messages().answerYes();
    main->close();
    testkit::settle();
    // Makes sure the next openMain() builds a new window. The old one would have the right size
    // without anything having been stored.
    ASSERT_EQ(shell::mainWindow(), nullptr);
    main = openMain();
    EXPECT_EQ(main->size(), QSize(800, 600));
    // Later cases of this run start from the default size again.
    QSettings(QStringLiteral("Olvaro"), QStringLiteral("Tovalin")).remove(QStringLiteral("frmMain/geometry"));
}

} // namespace

namespace {

TEST_F(MainWindowTest, RowPopupDismissedWithoutChoosingKeepsTheCode)
{
    openMain();
    testkit::openWindow("zhuanguisaler");
    // Armed before the call below, which does not return until the popup is gone. The timer fires
    // inside the popup's event loop after 50 ms and closes it without a choice.
    QTimer::singleShot(50, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    shell::vPopupRowDelete(6);
    // Unlike a click on the delete item, which resets the code to 0, dismissing the popup leaves 6
    // in place.
    EXPECT_EQ(module1().gPopupFormCode, 6);
    EXPECT_EQ(static_cast<CountingWindow*>(shell::findWindow("zhuanguisaler"))->deletes, 0);
}

} // namespace

namespace {

// Every window of the program comes with a help page that says what it is
// for and how its main path goes.
TEST(HelpPages, EveryWindowOfTheProgramHasAPage)
{
    // This test has no fixture, so it fills the registry itself. Only the names are used, and no
    // window is created.
    app::registerProgramWindows();
    const QStringList windows = shell::registeredWindows();
    // Keeps the loop from passing on an empty or nearly empty list.
    EXPECT_GE(windows.size(), 20);
    for (const QString& name : windows) {
        if (name == "helpwin") continue; // the help itself
        QFile page(":/help/" + name + ".html");
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains("用途") && html.contains("<ol>")) << name.toStdString();
    }
    for (const QString& name : windows) shell::unregisterWindow(name);
}

} // namespace

// The check of the databases reads every page, so it runs once the window
// is up, in the background: a damaged file is still found and reported.
TEST_F(MainWindowTest, DamagedDatabaseIsReportedOnceTheWindowIsUp)
{
    db::Database& product = fx.product();
    product.exec("CREATE TABLE filler (x TEXT)");
    // 200 rows of 500 letters are 100,000 characters, more than 24 blocks of 4096 bytes, so the
    // end of the file is filler and not a table the program needs for opening.
    for (int i = 0; i < 200; ++i) product.exec("INSERT INTO filler VALUES (?)", {QString(500, QChar(u'a' + i % 26))});
    const QString path = module1().gProductDbPath;
    shell::releaseDatabaseFiles(); // everything written into the file itself
    {
        // The last page holds the filler's last rows: junk over it.
        QFile f(path);
        // ReadWrite keeps the content. WriteOnly alone would truncate the file, and there would be
        // no last page left to overwrite.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Starts 4096 bytes before the end and writes exactly 4096, so the file keeps its size and
        // only its content is damaged.
        f.seek(f.size() - 4096);
        f.write(QByteArray(4096, '\x5a'));
    }

    openMain();
    // The check runs in the background, so the report may come after openMain() has returned. The
    // wait ends with the first message and gives up after 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!fx.messages().texts().isEmpty(), 10000);
    EXPECT_EQ(fx.messages().texts().size(), 1);
    // Named by the set, as the clerk knows it; the program mends no file, a backup does.
    EXPECT_EQ(fx.messages().last(), QStringLiteral("数据库检查未通过：账套“") + testkit::kSetName +
                                        QStringLiteral("”的商品数据文件\n账套文件已损坏，请用备份恢复本账套。"));
    EXPECT_FALSE(fx.messages().last().contains(path));
}
