// The navigation panel as a user meets it beside the main window: rights,
// pages, the shared single instances, the view switches and the windows
// that must finish first.
#include "controls/guids.h"
#include "navigation/commands.h"
#include "navigation/daohang.h"
#include "platform/activex/host.h"
#include "shell/frmmain.h"
#include "shell/frmsplash.h"
#include "shell/menus.h"
#include "shell/module1.h"
#include "shell/shellwindows.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

using navigation::daohang;

class PanelTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        // Set before registerShipped(), so that the registration goes to a file in this test's
        // temporary folder.
        activex::setRegistryPath(controlsDir_.filePath(QStringLiteral("controls.ini")));
        activex::registerShipped(QStringLiteral(CONTROLS_DIR),
                                 {{QString::fromLatin1(controls::kPellkeyLibrary), QString::fromLatin1(controls::kPellkeyClass)}});
        // The real windows go first: the isRegistered() check below then leaves them alone and
        // fills in only the names still free.
        shell::registerShellWindows();
        navigation::registerNavigationWindows();
        // Every window the menus name exists as a stand-in with a box to type in.
        for (const shell::MenuEntry& e : shell::mainMenuEntries())
            if (!e.window.isEmpty() && !shell::isRegistered(e.window))
                shell::registerWindow(e.window, [] {
                    // A new widget on each call, without a parent. Text typed into Text1 later
                    // shows whether a window is still the same one or was built again.
                    auto* w = new QWidget;
                    (new QLineEdit(w))->setObjectName(QStringLiteral("Text1"));
                    return w;
                });
    }
    void TearDown() override
    {
        // Open windows go before their names do. Clearing the names lets the next SetUp() register
        // afresh, also after a test that took one out itself.
        shell::unloadAllWindows();
        for (const QString& name : shell::registeredWindows()) shell::unregisterWindow(name);
    }
    frmMain* openMain() { return static_cast<frmMain*>(testkit::openWindow("frmMain")); }
    // F4 in the main window.
    daohang* f4()
    {
        // Goes through openMain() each time, so it serves for the first F4 and for a repeated one.
        // The result is null when the action opened no panel.
        openMain()->action(QStringLiteral("导航系统"))->trigger();
        return static_cast<daohang*>(shell::findWindow("daohang"));
    }
    bool enabled(daohang* panel, const QString& name)
    {
        // Toolbar buttons are found as actions, the Pellkey group buttons as widgets. The name
        // must be one of the two, since the widget found is used unchecked.
        if (QAction* a = panel->action(name)) return a->isEnabled();
        return panel->findChild<QWidget*>(name)->isEnabled();
    }
    // Choosing `item` when the button pops its menu up.
    void choose(daohang* panel, const QString& button, const QString& item)
    {
        // Replaces the panel's hook for showing a menu, so no real menu waits for input. The hook
        // stays on the panel after this call, hence the captures by value; the next choose()
        // overwrites it.
        panel->popupMenu = [panel, item](QMenu*) { panel->action(item)->trigger(); };
        press(panel, button);
    }
    // Clicks a toolbar button, on its page.
    void press(daohang* panel, const QString& button)
    {
        QAction* a = panel->action(button);
        // testkit::click() throws StepError for a button a user could not reach, so the button's
        // page has to be in front first. A test about page switching must not use press(), as this
        // line would do the switching for it.
        panel->showPage(a->property("page").toString());
        testkit::click(a);
    }

    // Belongs to the fixture object, so each test has its own folder, which is removed after
    // TearDown().
    QTemporaryDir controlsDir_;
};

// rights switches on flags in a Module1 whose rights were cleared just before. The two lists name
// the buttons to check by their state; they are samples, not the full panel.
struct RightsCase {
    const char* user;
    std::function<void(Module1&)> rights;
    QStringList enabled, disabled;
};

TEST_F(PanelTest, ButtonsFollowTheUsersRightsAsTheMainMenusDo)
{
    const QStringList master{"Toolbar_gongsiziliao", "Toolbar_zhuanguiziliao", "Toolbar_gongyingshangziliao",
                             "Toolbar_jingxiaoshangziliao"};
    const QStringList opening{"Toolbar_gongsiqichu", "Toolbar_zhuanguiqichu", "Toolbar_jingxiaoshangqichu"};
    // The cases separate the rights from each other. Toolbar16_0 is open to an administrator and
    // to a clerk with pricelook, but closed in the third case, which has neither. The opening
    // buttons follow the administrator and the master data buttons the look rights, so the first
    // and third cases mirror each other.
    const std::vector<RightsCase> cases{
        {"administrator without pricelook and systemlook",
         [](Module1& m) { m.gIsAdmin = true; },
         QStringList{"Toolbar16_0", "Toolbar16_1", "Toolbar16_2", "Toolbar16_4", "Pellkey6"} + opening,
         QStringList{"Toolbar16_3", "Pellkey7", "Toolbar_shujuchuanshu"} + master},
        {"clerk with pricelook",
         [](Module1& m) { m.gRightPricelook = true; },
         {"Toolbar16_0", "Toolbar16_4", "Toolbar1", "Pellkey1"},
         QStringList{"Toolbar16_1", "Toolbar16_2", "Toolbar16_3", "Pellkey7"} + opening + master},
        {"every look right, no administrator",
         [](Module1& m) {
             // gRightPricelook is left out on purpose of the check: Toolbar16_0 has to stay grey
             // despite all these rights.
             m.gRightBaselook = m.gRightViplook = m.gRightCwlook = m.gRightLink = m.gRightSystemlook = true;
         },
         QStringList{"Toolbar16_1", "Toolbar16_3", "Pellkey7", "Toolbar_shujuchuanshu", "Toolbar_zhuanguifu"} + master,
         QStringList{"Toolbar16_0", "Toolbar16_2"} + opening},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.user);
        Module1& m = module1();
        // module1() is one shared object, so the flags of the previous case would otherwise leak
        // into this one. It must happen before f4(), which opens the windows under these rights.
        m.gIsAdmin = m.gRightBaselook = m.gRightPricelook = m.gRightViplook = m.gRightCwlook = m.gRightLink =
            m.gRightSystemlook = m.gRightPrice = m.gRightUserlook = m.gRightUser = false;
        c.rights(m);
        daohang* panel = f4();
        for (const QString& name : c.enabled) EXPECT_TRUE(enabled(panel, name)) << qPrintable(name);
        for (const QString& name : c.disabled) EXPECT_FALSE(enabled(panel, name)) << qPrintable(name);
        // No case sets these three flags and they were cleared above, so they can only come from
        // opening the windows, which has to grant them to an administrator.
        EXPECT_EQ(m.gRightPrice && m.gRightUserlook && m.gRightUser, m.gIsAdmin);
        // Without this the next f4() would find the panel built under the previous rights.
        shell::unloadAllWindows();
    }
}

TEST_F(PanelTest, WithoutLinkTheTransferPageShowsButItsButtonIsGreyed)
{
    module1().gRightLink = false;
    daohang* panel = f4();
    testkit::click(panel->findChild<QWidget*>("Pellkey6"));
    EXPECT_EQ(panel->currentPage(), "Frame_chuanshu");
    // The page is already in front, so the refusal comes from the greyed button and not from a
    // hidden page.
    EXPECT_THROW(testkit::click(panel->action("Toolbar_shujuchuanshu")), testkit::StepError);
    EXPECT_EQ(shell::findWindow("shujuchuanshu"), nullptr);
}

TEST_F(PanelTest, AnItemTheMainMenuRefusesStaysRefused)
{
    module1().gIsAdmin = false;
    // Taken out after SetUp() and before f4(), so the main window is built with the name already
    // missing.
    shell::unregisterWindow("company_sort"); // not built yet: the main item is greyed
    daohang* panel = f4();
    choose(panel, "Toolbar_gongsijinhuo", "公司进货排行统计");
    EXPECT_EQ(shell::findWindow("company_sort"), nullptr);
    // The same button and menu with another item: this one opens, which shows that the refusal
    // above belonged to the item and not to the menu or the hook.
    choose(panel, "Toolbar_gongsijinhuo", "专柜按色号查询");
    EXPECT_NE(shell::findWindow("company_sort"), shell::findWindow("company_in_sehao"));
    EXPECT_NE(shell::findWindow("company_in_sehao"), nullptr);
}

TEST_F(PanelTest, GroupAndStripClicksLeaveExactlyOnePageShown)
{
    daohang* panel = f4();
    EXPECT_EQ(panel->currentPage(), "Frame_Huanying");
    struct Step {
        const char *clicked, *page;
        bool group;
    };
    // Toolbar_history comes twice because a second click must keep its page instead of hiding it.
    // group tells whether the name is looked up as a widget or as an action.
    const Step steps[]{{"Pellkey3", "Frame_Tuihuo", true},         {"Toolbar_history", "Frame_jibenziliao_3", false},
                       {"Toolbar_history", "Frame_jibenziliao_3", false}, {"Pellkey7", "Frame_Caiwu", true},
                       {"Toolbar_help", "Frame_jibenziliao_5", false}, {"Pellkey1", "Frame_jinhuo", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.clicked);
        if (s.group) testkit::click(panel->findChild<QWidget*>(s.clicked));
        else testkit::click(panel->action(s.clicked));
        EXPECT_EQ(panel->currentPage(), s.page);
        int shown = 0;
        // Counts the panel's direct children named Frame_, leaving out two frames that are not
        // counted as pages. isVisibleTo() asks whether a frame would show with the panel, so the
        // count does not depend on the panel being on screen.
        for (QObject* child : panel->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && w->objectName().startsWith("Frame_") &&
                                                       w->objectName() != "Frame_zong" &&
                                                       w->objectName() != "Frame_ziliao")
                shown += w->isVisibleTo(panel);
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(PanelTest, SecondF4KeepsThePageAndReopeningShowsTheWelcomePage)
{
    daohang* panel = f4();
    EXPECT_EQ(panel->windowTitle(), "Varomel B1.0 - 导航系统   ");
    EXPECT_EQ(panel->size(), QSize(614, 405));
    EXPECT_EQ(panel->parent(), nullptr);
    testkit::click(panel->findChild<QWidget*>("Pellkey2"));
    EXPECT_EQ(f4(), panel);
    EXPECT_EQ(panel->currentPage(), "Frame_Xiaoshou");
    // Pellkey2 was clicked last, yet the second F4 puts the focus on the first group button while
    // the page stays.
    EXPECT_EQ(panel->focusWidget(), panel->findChild<QWidget*>("Pellkey1"));
    panel->close();
    // Lets pending events run, so that the closed panel is really gone before the lookup. The f4()
    // below then builds a new one, which starts on the welcome page.
    testkit::settle();
    EXPECT_EQ(shell::findWindow("daohang"), nullptr);
    EXPECT_EQ(f4()->currentPage(), "Frame_Huanying");
}

TEST_F(PanelTest, GroupButtonsAreShadedAndClickOnceOnlyWhenEnabled)
{
    // Greys Pellkey7, the one button expected to report no click below.
    module1().gRightCwlook = false;
    daohang* panel = f4();
    for (int i = 1; i <= 7; ++i) {
        // The cast gives null for a plain widget put in place of the control, so the test also
        // proves that the control itself was loaded.
        auto* key = qobject_cast<activex::Control*>(panel->findChild<QWidget*>(QStringLiteral("Pellkey%1").arg(i)));
        ASSERT_NE(key, nullptr) << "the control stood in for Pellkey" << i;
        EXPECT_EQ(key->get(1).value.toInt(), 7);
        int clicks = 0;
        // eventFired reports the control's events through one signal; only those with the Click
        // number add 1.
        QObject::connect(key, &activex::Control::eventFired, key, [&](int dispid, const QVariantList&) {
            clicks += dispid == activex::stock::Click;
        });
        // Sends the mouse events straight to the widget, also when it is disabled, so the 0 for
        // Pellkey7 is the control's own answer and not a refusal by the testkit.
        QTest::mouseClick(key, Qt::LeftButton);
        EXPECT_EQ(clicks, i == 7 ? 0 : 1) << i;
    }
}

TEST_F(PanelTest, ViewSwitchesFollowThePanelsOwnMarks)
{
    frmMain* main = openMain();
    main->action("mnuViewToolbar")->trigger(); // the main window hides its toolbar itself
    ASSERT_FALSE(main->tbToolBar->isVisibleTo(main));
    daohang* panel = f4();
    // The panel's mark starts ticked although the toolbar is already hidden. The first trigger
    // unticks it and the toolbar stays hidden; the second ticks it and the toolbar shows. The
    // switch thus applies the mark and does not flip the toolbar's current state, which would have
    // shown it at the first trigger.
    panel->action("mnuViewToolbar")->trigger();
    EXPECT_FALSE(panel->action("mnuViewToolbar")->isChecked());
    EXPECT_FALSE(main->tbToolBar->isVisibleTo(main));
    panel->action("mnuViewToolbar")->trigger();
    EXPECT_TRUE(main->tbToolBar->isVisibleTo(main));
    panel->action("mnuViewStatusBar")->trigger();
    EXPECT_FALSE(main->sbStatusBar->isVisibleTo(main));
}

// Whichever way such a window is opened, from the panel or from the main
// menu, neither opener takes input until it closes: the panel would open
// windows into the disabled frame.
TEST_F(PanelTest, WindowsThatMustFinishFirstHoldBothWindows)
{
    // Toolbar16_2 is enabled for an administrator only, and press() would throw on a greyed
    // button.
    module1().gIsAdmin = true;
    daohang* panel = f4();
    frmMain* main = openMain();
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* window;
    };
    const Case cases[]{
        {"clear data from the panel", [&] { press(panel, "Toolbar16_2"); }, "ClearDataForm"},
        {"clear data from the menu", [&] { main->action("mnu_ClearDataForm")->trigger(); }, "ClearDataForm"},
        {"assistant choice from the panel", [&] { panel->action("设置助手")->trigger(); }, "setagent"},
        {"assistant choice from the menu", [&] { main->action("mnu_setagent")->trigger(); }, "setagent"},
        {"about box from the panel", [&] { press(panel, "Toolbar13"); }, "frmsplash"},
        {"about box from the menu", [&] { main->action("mnuHelpAbout")->trigger(); }, "frmsplash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to return while the window is still open, or the checks below could not run. Such a
        // window therefore holds the others by disabling them, not by a nested event loop that
        // ends with it.
        c.open();
        QWidget* w = shell::findWindow(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(main->isEnabled());
        EXPECT_FALSE(panel->isEnabled());
        // The flag marks that frmsplash was opened as the about box; the other windows do not use
        // it.
        if (w->objectName() == "frmsplash") {
            EXPECT_TRUE(module1().gSplashAsAbout);
        }
        w->close();
        testkit::settle();
        // Both must be free again, also for the sake of the next case, which opens its window from
        // the same panel or main window.
        EXPECT_TRUE(main->isEnabled());
        EXPECT_TRUE(panel->isEnabled());
    }
}

TEST_F(PanelTest, BothHelpButtonsOpenTheHelpContentsWithoutABox)
{
    daohang* panel = f4();
    for (const char* button : {"Toolbar12", "Toolbar14"}) {
        press(panel, button);
        EXPECT_NE(shell::findWindow("helpwin"), nullptr) << button;
    }
    // The fixture records message boxes; an empty list means help opened without one.
    EXPECT_TRUE(fx.messages().shown().empty());
}

TEST_F(PanelTest, PanelAndMainMenuReachOneInstanceInEitherOrder)
{
    daohang* panel = f4();
    frmMain* main = openMain();
    // Panel first, then the menu.
    testkit::click(panel->findChild<QWidget*>("Pellkey3"));
    // Clicked directly, since the click on Pellkey3 has already brought up the page.
    testkit::click(panel->action("Toolbar7"));
    QWidget* chart = shell::findWindow("zhuangui_back_graph_form");
    ASSERT_NE(chart, nullptr);
    // The typed text backs up the pointer comparison: a window destroyed and rebuilt could land at
    // the same address, but its box would be empty.
    testkit::set(chart->findChild<QLineEdit*>("Text1"), "kept");
    main->action("mnu_zhuangui_back_graph_form")->trigger();
    EXPECT_EQ(shell::findWindow("zhuangui_back_graph_form"), chart);
    EXPECT_EQ(chart->findChild<QLineEdit*>("Text1")->text(), "kept");
    // The menu first, then a pop-up item of the panel.
    main->action("mnu_saler_diaohuo_barcodes")->trigger();
    QWidget* query = shell::findWindow("saler_diaohuo_barcodes");
    testkit::set(query->findChild<QLineEdit*>("Text1"), "kept too");
    choose(panel, "Toolbar_jingxiaoshangdiaohuosort", "经销商调货按多条码查询");
    EXPECT_EQ(shell::findWindow("saler_diaohuo_barcodes"), query);
    EXPECT_EQ(query->findChild<QLineEdit*>("Text1")->text(), "kept too");
    // An override cursor set while a window opens must have been taken back on each of these
    // paths.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

namespace {

// Every caption reads whole at the panel's shown size: its width in the
// button's font, with the frame the style draws around a tool button's
// label, fits the button; the buttons stay inside their page, apart.
TEST_F(PanelTest, EveryButtonCaptionReadsWholeAndButtonsKeepApart)
{
    daohang* panel = f4();
    // Widths and positions are measured below, so the panel must really be on screen with its
    // layout done.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // Collected and not asserted one by one, so a single run names all captions and buttons that
    // fail.
    QStringList cut, misplaced;
    int checked = 0;
    for (const navigation::GroupButton& g : navigation::groupButtons()) {
        auto* key = panel->findChild<QWidget*>(g.name);
        if (QFontMetrics(key->font()).horizontalAdvance(g.caption) > key->width()) cut << g.caption;
        ++checked;
    }
    // Buttons of different pages may share a place, as only one page shows at a time; overlaps
    // therefore count within a page only.
    QHash<QString, QList<QRect>> placed; // per page
    for (const navigation::Button& b : navigation::buttons()) {
        // isVisible() below is false for a button on a hidden page, which would report its caption
        // as cut.
        panel->showPage(b.page);
        auto* bar = panel->findChild<QToolBar*>(b.toolbar);
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(panel->action(b.toolbar)));
        ASSERT_TRUE(button) << b.toolbar.toStdString();
        QStyleOptionToolButton opt;
        opt.initFrom(button);
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, button);
        const int text = QFontMetrics(button->font()).horizontalAdvance(b.caption);
        EXPECT_EQ(button->text(), b.caption) << "the caption as the page gives it";
        // The frame counts on both sides. A text of 60 with a frame of 2 needs 64: a button 64
        // wide passes, one 63 wide is listed.
        if (!button->isVisible() || text + 2 * frame > button->width())
            cut << QStringLiteral("%1 (%2+%3 > %4)").arg(b.caption).arg(text).arg(2 * frame).arg(button->width());
        const QRect r = bar->geometry();
        // geometry() is in the parent's coordinates, hence the comparison with the parent's
        // rect().
        if (!bar->parentWidget()->rect().contains(r)) misplaced << b.toolbar;
        // Rectangles that merely touch do not intersect: one at x 0 and 10 wide covers 0 to 9, so
        // a neighbour at 10 is fine.
        for (const QRect& other : placed.value(b.page))
            if (other.intersects(r)) misplaced << b.toolbar;
        // Added after the comparison, or the button would overlap itself.
        placed[b.page] << r;
        ++checked;
    }
    // Guards against empty tables, with which both lists would stay empty and the test would pass.
    EXPECT_EQ(checked, 7 + 61); // the group buttons and the toolbars
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join(QStringLiteral(", ")).toStdString();
}

} // namespace
