// Where windows open on a real X server with a window manager (run through
// on_x11.sh): working windows opened in a row keep the size they have
// alone, and every window of its own opens centred over the window it
// belongs to, frames included. With TOVALIN_PICTURES set, a picture of the
// screen at each step goes there.
#include "accounts/zhangtaopassfrm.h"
#include "documents/txtform_commands.h"
#include "platform/msgbox/file_dialogs.h"
#include "platform/msgbox/msgbox.h"
#include "platform/db/failure.h"
#include "program_test.h"
#include "shell/help.h"
#include "shell/keyed_toolbar.h"
#include "shell/mdiframe.h"
#include "stock/looksafekucuen.h"
#include "platform/report/control.h"
#include "x11_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <optional>
#include <utility>

namespace {

// The toolkit's own texts in Chinese, as the program loads them at start;
// with TOVALIN_BOTTOM_PANEL set, on a desktop with a panel of that height
// along the bottom of the screen.
class AsTheProgram : public ::testing::Environment {
public:
    void SetUp() override
    {
        app::prepareApplication(*qApp);
        const int height = qEnvironmentVariableIntValue("TOVALIN_BOTTOM_PANEL");
        if (height <= 0) return;
        panel_.emplace(height);
        const QScreen* screen = QGuiApplication::primaryScreen();
        for (int i = 0; i < 50 && screen->availableGeometry().height() == screen->geometry().height(); ++i) QTest::qWait(100);
        ASSERT_EQ(screen->availableGeometry().height(), screen->geometry().height() - height) << "no work area left by the panel";
    }
    void TearDown() override { panel_.reset(); }

private:
    std::optional<x11input::BottomPanel> panel_;
};
const auto* const kAsTheProgram = ::testing::AddGlobalTestEnvironment(new AsTheProgram);

// A window of its own and how the clerk opens it.
struct OwnWindow {
    const char* name;
    std::function<QWidget*()> open;
};
OwnWindow dependent(const char* name)
{
    return {name, [name] { return shell::openDependentWindow(QString::fromLatin1(name)); }};
}

// Counts the key presses that reach a window or one of its widgets.
class KeysTo : public QObject {
public:
    explicit KeysTo(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* target = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::KeyPress && target && target->window() == window_) ++count;
        return false;
    }
    int count = 0;

private:
    QWidget* window_;
};

class X11Placement : public ProgramTest {
public:
    static void picture(const QString& name)
    {
        const QString dir = qEnvironmentVariable("TOVALIN_PICTURES");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        testkit::settle();
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
protected:
    // Shown, framed and placed by the window manager.
    static void framed(QWidget* w)
    {
        ASSERT_TRUE(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QTest::qWait(300);
        testkit::settle();
    }
    static QMdiSubWindow* childOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    // A real click in the middle of a control.
    static void clickOn(QWidget* control)
    {
        ASSERT_TRUE(control && control->isVisible());
        x11input::clickAt(control->mapToGlobal(control->rect().center()));
        QTest::qWait(400);
        testkit::settle();
    }
    static QWidget* toolbarButton(QWidget* window, const char* key)
    {
        auto* bar = window->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QAction* a = bar ? shell::toolbarKey(bar, QLatin1String(key)) : nullptr;
        return a ? bar->widgetForAction(a) : nullptr;
    }
    // The print preview `w`'s 打印 opens, framed at `size`; null, the
    // failure said, when none came up.
    static QWidget* printPreviewOf(QWidget* w, QSize size)
    {
        clickOn(toolbarButton(w, "print"));
        QWidget* preview = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->objectName() == QLatin1String("report_preview")) preview = t;
        EXPECT_TRUE(preview) << "no preview came up";
        if (!preview) return nullptr;
        framed(preview);
        preview->showNormal(); // a maximised preview would cover the main window
        preview->resize(size);
        framed(preview);
        return preview;
    }
    // A click on a point of the greyed main window that `w` leaves free.
    static void clickMainBeside(const QWidget* main, const QWidget* w)
    {
        const QRect inner = main->geometry().adjusted(12, 12, -12, -12);
        QPoint at;
        for (const QPoint p : {inner.bottomLeft(), inner.bottomRight(), inner.topLeft(), inner.topRight()})
            if (!w->frameGeometry().contains(p)) at = p;
        ASSERT_FALSE(at.isNull()) << "the window covers the main window";
        x11input::clickAt(at);
        QTest::qWait(500);
        testkit::settle();
    }
    // The centres of the two frames, a pixel apart at most for the halves.
    static void centredOver(const QWidget* w, const QWidget* owner)
    {
        const QPoint off = w->frameGeometry().center() - owner->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << "off by " << off.x() << ", " << off.y() << "; window at "
                                            << w->frameGeometry().x() << ", " << w->frameGeometry().y();
    }
};

TEST_F(X11Placement, NineWindowsInARowEachOpenAtTheSizeTheyHaveAlone)
{
    frmMain* main = openMain();
    framed(main);
    const QStringList names{"company_in_barcode", "zhuangui_Graph", "company_ysk_cwquery", "saler_diaohuo",
                            "zhuangui_kc_form",   "zhuangui_sort",  "company_in_barcodes", "history_query_allcode",
                            "zhuanguisaler"};
    QHash<QString, QSize> alone;
    for (const QString& name : names) {
        QWidget* w = testkit::openWindow(name);
        ASSERT_TRUE(w) << qPrintable(name);
        alone.insert(name, w->size());
        delete w;
        testkit::settle();
    }
    const QSize room = main->mdiArea->viewport()->size();
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        QWidget* w = testkit::openWindow(name);
        testkit::settle();
        const QMdiSubWindow* child = childOf(w);
        ASSERT_TRUE(child);
        const QMargins m = child->contentsMargins();
        const QSize outer = alone.value(name) + QSize(m.left() + m.right(), m.top() + m.bottom());
        if (outer.width() <= room.width() && outer.height() <= room.height()) {
            EXPECT_EQ(w->size(), alone.value(name));
        }
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(child->geometry()));
    }
    picture(QStringLiteral("nine-windows"));
}

TEST_F(X11Placement, TheMainWindowsOwnWindowsOpenCentredOverIt)
{
    frmMain* main = openMain();
    framed(main);
    const OwnWindow windows[] = {
        dependent("ClearDataForm"),
        {"zhangtaopassfrm", [] { return accounts::zhangtaopassfrm::open(); }},
        dependent("userfrm"),
        dependent("set_safekucuen"),
        {"help", [] {
             shell::showHelp();
             return shell::findWindow("helpwin");
         }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        QWidget* opened = w.open();
        framed(opened);
        centredOver(opened, main);
        picture(QStringLiteral("centred-") + QString::fromLatin1(w.name));
        opened->close();
        testkit::settle();
    }
}

// The main window opens with the whole of its frame, title bar and frame
// buttons included, inside the work area the window manager gives: the
// whole screen, and a screen less a panel along its bottom.
TEST_F(X11Placement, TheMainWindowOpensWithItsTitleBarInsideTheWorkArea)
{
    const struct {
        const char* name;
        int panel; // its height, 0 for none
        QRect workArea;
    } desktops[] = {
        {"no panel", 0, QRect(0, 0, 1024, 768)},
        {"a 30 px bottom panel", 30, QRect(0, 0, 1024, 738)},
    };
    QScreen* screen = QGuiApplication::primaryScreen();
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.name);
        std::optional<x11input::BottomPanel> panel;
        if (d.panel) panel.emplace(d.panel);
        for (int i = 0; i < 50 && screen->availableGeometry() != d.workArea; ++i) QTest::qWait(100);
        ASSERT_EQ(screen->availableGeometry(), d.workArea) << "the window manager gave another work area";
        frmMain* main = openMain();
        framed(main);
        QTest::qWait(300);
        testkit::settle();
        const QRect frame = main->frameGeometry();
        EXPECT_TRUE(d.workArea.contains(frame)) << "frame at " << frame.x() << ", " << frame.y() << ", "
                                                << frame.width() << " x " << frame.height();
        EXPECT_GT(main->geometry().top(), frame.top()) << "no title bar above the client area";
        picture(QStringLiteral("main-window-") + QString::number(d.panel));
        shell::unloadAllWindows();
        testkit::settle();
    }
}

TEST_F(X11Placement, TheLogInOpensCentredOverTheChooser)
{
    QWidget* chooser = testkit::openWindow("AccountSetChooser");
    framed(chooser);
    chooser->activateWindow();
    testkit::settle();
    QWidget* login = testkit::openWindow("LoginWindow");
    framed(login);
    centredOver(login, chooser);
    picture(QStringLiteral("login-over-chooser"));
}

// A window that disables the main window stays above it when the clerk
// clicks the greyed main window, and the keys still reach it; so does a
// window such a window opens.
TEST_F(X11Placement, AWindowThatDisablesTheMainWindowStaysAboveItAtAClickOnIt)
{
    if (!x11input::available()) GTEST_SKIP() << "the X server takes no test input";
    frmMain* main = openMain();
    framed(main);
    const OwnWindow windows[] = {
        dependent("ClearDataForm"),
        dependent("set_safekucuen"),
        {"zhangtaopassfrm", [] { return accounts::zhangtaopassfrm::open(); }},
        dependent("userfrm"),
        dependent("userrightfrm"),
        dependent("looksafekucuen"),
        dependent("setagent"),
        dependent("frmsplash"),
        dependent("viprecord"),
        dependent("addbarcode"),
        {"safesetquery over set_safekucuen", [] {
             framed(shell::openDependentWindow("set_safekucuen"));
             return shell::openWindow("safesetquery");
         }},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        framed(w);
        ASSERT_FALSE(main->isEnabled());
        clickMainBeside(main, w);
        if (HasFatalFailure()) return;
        const QList<unsigned long> stack = x11input::stackingOrder();
        EXPECT_GT(stack.indexOf(w->winId()), stack.indexOf(main->winId())) << "the main window came over it";
        picture(QStringLiteral("clicked-main-under-") + QString::fromLatin1(c.name).section(' ', 0, 0));

        const KeysTo keys(w);
        x11input::tapShift();
        QTest::qWait(300);
        testkit::settle();
        EXPECT_GT(keys.count, 0) << "the keys went elsewhere";

        shell::unloadAllWindows();
        testkit::settle();
        main = openMain();
        framed(main);
    }
}

// The print preview opened from a window that disabled the main window
// belongs to that window: a click on the greyed main window leaves it on
// top, and the keys go to it, not to the window that opened it.
TEST_F(X11Placement, APrintPreviewOpenedOverTheGreyedMainWindowStaysAboveItAtAClickOnIt)
{
    if (!x11input::available()) GTEST_SKIP() << "the X server takes no test input";
    report::setHeadless(QString());
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } windows[] = {
        {"safesetquery", [] {
             framed(shell::openDependentWindow("set_safekucuen"));
             return shell::openWindow("safesetquery");
         }},
        {"looksafekucuen", [] { return stock::openAlarmList(stock::HolderKind::Company); }},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.name);
        frmMain* main = openMain();
        framed(main);
        QWidget* w = c.open();
        framed(w);
        QWidget* preview = printPreviewOf(w, {400, 300});
        ASSERT_TRUE(preview);
        clickMainBeside(main, preview);
        if (HasFatalFailure()) return;
        const QList<unsigned long> stack = x11input::stackingOrder();
        EXPECT_GT(stack.indexOf(preview->winId()), stack.indexOf(main->winId())) << "the main window came over it";
        EXPECT_GT(stack.indexOf(preview->winId()), stack.indexOf(w->winId())) << "the window that opened it came over it";
        picture(QStringLiteral("preview-over-") + QString::fromLatin1(c.name));
        const KeysTo keys(preview);
        x11input::tapShift();
        QTest::qWait(300);
        testkit::settle();
        EXPECT_GT(keys.count, 0) << "the keys went elsewhere";
        delete preview;
        shell::unloadAllWindows();
        testkit::settle();
    }
}

// The about box belongs to the main window it disables, and keeps the
// borderless look of the splash it is: no title bar, no frame buttons.
TEST_F(X11Placement, TheAboutBoxIsOwnedAndBorderless)
{
    frmMain* main = openMain();
    framed(main);
    main->mnuHelpAbout_Click();
    QWidget* about = shell::findWindow("frmsplash");
    framed(about);
    ASSERT_TRUE(about->windowHandle());
    EXPECT_EQ(about->windowHandle()->transientParent(), main->windowHandle());
    EXPECT_EQ(about->frameGeometry(), about->geometry()) << "framed by the window manager";
    picture(QStringLiteral("about-box"));
}

// A box that comes up while the about box is shown (the start's check of
// the set's files ends late) is above the about box, so that the clerk can
// read and answer it: the about box is kept above the main window it
// belongs to, not above every window.
TEST_F(X11Placement, ABoxShownWhileTheAboutBoxIsUpComesUpAboveIt)
{
    frmMain* main = openMain();
    framed(main);
    main->mnuHelpAbout_Click();
    QWidget* about = shell::findWindow("frmsplash");
    framed(about);
    // As a box is shown: over the window in front.
    QMessageBox box(QMessageBox::Warning, msgbox::kTitle, QStringLiteral("数据库检查未通过：maindata.db"), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.open();
    framed(&box);
    const QList<unsigned long> stack = x11input::stackingOrder();
    EXPECT_GT(stack.indexOf(box.winId()), stack.indexOf(about->winId())) << "the about box covers it";
    picture(QStringLiteral("box-over-about-box"));
    box.done(QMessageBox::Ok);
}

// Closing a window that disabled the main window, by each way the clerk
// closes it, gives the front back to the working window the clerk was in,
// not to the first working window opened.
TEST_F(X11Placement, ClosingAWindowThatDisabledTheMainWindowGivesTheFrontBackToTheWindowTheClerkWasIn)
{
    if (!x11input::available()) GTEST_SKIP() << "the X server takes no test input";
    const struct {
        const char* name;
        const char* clerkIn; // the working window it is opened from, or the navigation panel
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> close;
    } windows[] = {
        {"the about box from the navigation panel by its logo", "daohang",
         [] {
             shell::findWindow("daohang")->findChild<QToolBar*>(QStringLiteral("Toolbar13"))->actions().constFirst()->trigger();
             return shell::findWindow("frmsplash");
         },
         [](QWidget* w) { clickOn(w->findChild<QWidget*>(QStringLiteral("Image1"))); }},
        {"设置助手 by its close box", "zhuangui_sort", [] { return shell::openDependentWindow("setagent"); },
         [](QWidget* w) { w->close(); }},
        {"设置助手 by 取消", "zhuangui_sort", [] { return shell::openDependentWindow("setagent"); },
         [](QWidget* w) { clickOn(w->findChild<QWidget*>(QStringLiteral("Command2"))); }},
        {"the about box by its logo", "zhuangui_sort",
         [] {
             static_cast<frmMain*>(shell::mainWindow())->mnuHelpAbout_Click();
             return shell::findWindow("frmsplash");
         },
         [](QWidget* w) { clickOn(w->findChild<QWidget*>(QStringLiteral("Image1"))); }},
        {"库存报警 by 返回", "zhuangui_sort", [] { return stock::openAlarmList(stock::HolderKind::Company); },
         [](QWidget* w) { clickOn(toolbarButton(w, "exit")); }},
        {"VIP购买记录 by 退出", "VipForm",
         [] {
             clickOn(shell::findWindow("VipForm")->findChild<QWidget*>(QStringLiteral("cmdbuy")));
             return shell::findWindow("viprecord");
         },
         [](QWidget* w) { clickOn(w->findChild<QWidget*>(QStringLiteral("cmdexit"))); }},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.name);
        frmMain* main = openMain();
        framed(main);
        testkit::openWindow("company_in_barcode");
        QWidget* clerkIn = testkit::openWindow(QString::fromLatin1(c.clerkIn));
        const bool inPanel = clerkIn->isWindow();
        if (inPanel) framed(clerkIn);
        testkit::settle();
        if (inPanel) {
            for (int i = 0; i < 30 && QApplication::activeWindow() != clerkIn; ++i) QTest::qWait(100);
            ASSERT_EQ(QApplication::activeWindow(), clerkIn);
        } else {
            ASSERT_EQ(shell::activeChildWindow(shell::frameArea()), clerkIn);
        }
        QWidget* w = c.open();
        framed(w);
        ASSERT_FALSE(main->isEnabled());
        fx.messages().answerYes(); // 退出 asks first
        c.close(w);
        QTest::qWait(300);
        testkit::settle();
        EXPECT_TRUE(main->isEnabled());
        QWidget* active = QApplication::activeWindow();
        EXPECT_EQ(active, inPanel ? clerkIn : main) << "in front: " << qPrintable(active ? active->objectName() : QString());
        if (!inPanel) {
            QWidget* child = shell::activeChildWindow(shell::frameArea());
            EXPECT_EQ(child, clerkIn) << "in front: " << qPrintable(child ? child->objectName() : QString());
        }
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == clerkIn || clerkIn->isAncestorOf(focus)))
            << "the keys go to " << qPrintable(focus ? focus->objectName() : QStringLiteral("nothing"));
        fx.messages().clear();
        shell::unloadAllWindows();
        testkit::settle();
    }
}

// A chain of windows each opened from the one before (安全库存设置, its
// 查询, that one's print preview, the preview's 保存PDF), begun from the
// navigation panel or from a working window: each belongs to the one it was
// opened from and stays above the greyed main window at a click on it, and
// closing the top one gives the front to the one below, down to the window
// the clerk began in. 安全库存设置 closed first takes the two it owns with it
// and gives the front back the same way. The preview and its file dialog
// give the window manager no icon of the toolkit's, as the main window.
TEST_F(X11Placement, EachWindowOfAChainBelongsToTheOneBelowAndClosingItGivesThatOneTheFront)
{
    if (!x11input::available()) GTEST_SKIP() << "the X server takes no test input";
    report::setHeadless(QString());
    for (const auto& [start, ownerFirst] : std::initializer_list<std::pair<const char*, bool>>{
             {"daohang", false}, {"zhuangui_sort", false}, {"daohang", true}, {"zhuangui_sort", true}}) {
        SCOPED_TRACE(std::string(start) + (ownerFirst ? ", 安全库存设置 closed first" : ", closed from the top"));
        frmMain* main = openMain();
        framed(main);
        testkit::openWindow("company_in_barcode");
        QWidget* clerkIn = testkit::openWindow(QString::fromLatin1(start));
        const bool inPanel = clerkIn->isWindow();
        if (inPanel) {
            framed(clerkIn);
            for (int i = 0; i < 30 && QApplication::activeWindow() != clerkIn; ++i) QTest::qWait(100);
            ASSERT_EQ(QApplication::activeWindow(), clerkIn);
        }
        QWidget* settings = shell::openDependentWindow("set_safekucuen");
        framed(settings);
        clickOn(settings->findChild<QWidget*>(QStringLiteral("Command3")));
        QWidget* query = shell::findWindow("safesetquery");
        framed(query);
        QWidget* preview = printPreviewOf(query, {500, 400});
        ASSERT_TRUE(preview);
        EXPECT_EQ(settings->windowHandle()->transientParent(), main->windowHandle());
        EXPECT_EQ(query->windowHandle()->transientParent(), settings->windowHandle());
        EXPECT_EQ(preview->windowHandle()->transientParent(), query->windowHandle());
        EXPECT_EQ(preview->windowHandle()->icon().isNull(), main->windowHandle()->icon().isNull());

        const QWindow* dialogOwner = nullptr;
        bool aboveAll = false;
        QTimer::singleShot(1500, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialogOwner = dialog->windowHandle()->transientParent();
            // No toolkit logo to the window manager, as none on the main window.
            EXPECT_TRUE(dialog->windowHandle()->icon().isNull());
            dialog->resize(420, 300);
            QTest::qWait(300);
            clickMainBeside(main, dialog);
            const QList<unsigned long> stack = x11input::stackingOrder();
            aboveAll = true;
            for (const QWidget* below : std::initializer_list<const QWidget*>{main, settings, query, preview})
                aboveAll = aboveAll && stack.indexOf(dialog->winId()) > stack.indexOf(below->winId());
            X11Placement::picture(QStringLiteral("chain-pdf-dialog-from-") + QString::fromLatin1(start));
            dialog->reject();
        });
        preview->findChild<QAction*>(QStringLiteral("pdf"))->trigger();
        ASSERT_TRUE(dialogOwner) << "no file dialog came up";
        EXPECT_EQ(dialogOwner, preview->windowHandle());
        EXPECT_TRUE(aboveAll) << "a window below came over the file dialog";

        const struct {
            const char* name;
            std::function<void()> close;
            QWidget* below;
        } steps[] = {
            {"the file dialog", [] {}, preview},
            {"the preview by its close box", [preview] { preview->close(); }, query},
            {"the query by 返回", [query] { clickOn(toolbarButton(query, "exit")); }, settings},
        };
        if (ownerFirst) {
            // Closed under the two it owns, it takes them with it.
            const QPointer<QWidget> owned[] = {query, preview};
            settings->close();
            QTest::qWait(400);
            testkit::settle();
            for (const auto& w : owned) EXPECT_FALSE(w && w->isVisible()) << qPrintable(w->objectName()) << " left standing";
        } else {
            for (const auto& s : steps) {
                SCOPED_TRACE(s.name);
                s.close();
                QTest::qWait(400);
                testkit::settle();
                QWidget* active = QApplication::activeWindow();
                EXPECT_EQ(active, s.below) << "in front: " << qPrintable(active ? active->objectName() : QString());
            }
            settings->close();
        }
        QTest::qWait(400);
        testkit::settle();
        EXPECT_TRUE(main->isEnabled());
        QWidget* active = QApplication::activeWindow();
        EXPECT_EQ(active, inPanel ? clerkIn : main) << "in front: " << qPrintable(active ? active->objectName() : QString());
        if (!inPanel) EXPECT_EQ(shell::activeChildWindow(shell::frameArea()), clerkIn);
        shell::unloadAllWindows();
        testkit::settle();
    }
}

// The file dialogs open showing every column of their list whole: the
// name, the size, the type ("纯文本文档") and the date modified with its
// month.
TEST_F(X11Placement, TheFileDialogsShowEveryColumnWhole)
{
    frmMain* main = openMain();
    framed(main);
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("盘点")));
    for (const char* name : {"采集器1.txt", "报表.pdf"}) {
        QFile f(QDir(folder.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1,6901234567890\r\n");
    }
    const QString start = QDir::currentPath();
    QDir::setCurrent(folder.path());
    const struct {
        const char* name;
        std::function<void()> open;
    } dialogs[] = {
        {"collector-import", [main] { documents::txtform::chooseFile(main); }},
        {"pdf-save", [&] {
             msgbox::chooseFileToSave(main, QStringLiteral("保存PDF"), QDir(folder.path()).filePath(QStringLiteral("报表.pdf")),
                                      QStringLiteral("PDF (*.pdf)"));
         }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        bool seen = false;
        QTimer::singleShot(1500, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            X11Placement::picture(QStringLiteral("file-dialog-") + QString::fromLatin1(d.name));
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            EXPECT_TRUE(view && view->isVisible());
            if (view) {
                EXPECT_GE(view->model()->rowCount(view->rootIndex()), 2) << "the folder's files are listed";
                const QHeaderView* header = view->header();
                for (int c = 0; c < header->count(); ++c) {
                    if (header->isSectionHidden(c)) continue;
                    SCOPED_TRACE(header->model()->headerData(c, Qt::Horizontal).toString().toStdString());
                    const auto& cells = static_cast<const QAbstractItemView&>(*view);
                    EXPECT_GE(header->sectionSize(c), cells.sizeHintForColumn(c)) << "a cell is cut";
                    EXPECT_GE(header->sectionViewportPosition(c), 0);
                    EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), view->viewport()->width())
                        << "the column stands outside the list";
                }
            }
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_TRUE(screen.contains(dialog->frameGeometry()));
            dialog->reject();
        });
        d.open();
        EXPECT_TRUE(seen) << "no file dialog came up";
    }
    QDir::setCurrent(start);
}

// A database failure's box as the clerk meets it, its details opened; with
// no test script the program's own dialog shows it.
TEST(X11Boxes, AFailuresBoxShowsItsDetailsOnTheScreen)
{
    QRect at;
    QTimer::singleShot(300, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::ActionRole) b->click(); // the details button
        QTest::qWait(300);
        at = box->frameGeometry();
        X11Placement::picture(QStringLiteral("failure-box-details"));
        box->button(QMessageBox::Ok)->click();
    });
    const db::DbError busy(QStringLiteral("database is locked Unable to fetch row [BEGIN IMMEDIATE]"), db::Cause::Busy);
    db::showFailure(QStringLiteral("添加记录错误，检查数据是输入正确"), busy);
    ASSERT_TRUE(at.isValid()) << "no box came up";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(at));
}

// A box of a short text is still as wide as its title needs in the window
// manager's title bar, beside the frame buttons (each about as wide as the
// bar is high): the title is not cut. A title or a text too long for the
// screen leaves the box whole on the screen, its text whole.
TEST(X11Boxes, AShortTextsBoxIsWideEnoughForItsTitle)
{
    const struct {
        const char* name;
        std::function<void()> show;
    } boxes[] = {
        {"a refusal", [] { msgbox::info(QStringLiteral("不能在同专柜调货!"), msgbox::Icon::Warning); }},
        {"an untitled box", [] { msgbox::untitled(QStringLiteral("完成")); }},
        {"a question", [] { msgbox::ask(QStringLiteral("删除吗？"), msgbox::Icon::Question, QStringLiteral("删除商品条码资料")); }},
        {"a title wider than the screen",
         [] { msgbox::info(QStringLiteral("完成"), msgbox::Icon::None, QStringLiteral("专柜商品条码资料导入").repeated(8)); }},
        {"a text of several lines", [] {
             msgbox::info(QStringLiteral("账套列表无法打开，程序将退出。\n磁盘已满，账套无法写入，请腾出磁盘空间后再试一次。\n"
                                         "文件：/home/shop/数据/zhangtao.mdb"),
                          msgbox::Icon::Critical);
         }},
        {"a long line under a short title", [] {
             msgbox::untitled(QStringLiteral("条码 6901234567890 的商品在专柜 01 的库存不足，不能调出，请先查看库存报警再调整调货数量。").repeated(3));
         }},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        QString title;
        int width = 0;
        int bar = 0;
        QRect frame;
        bool textWhole = false;
        QTimer::singleShot(500, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Framed by the window manager, which a loaded machine makes wait.
            QTest::qWaitForWindowExposed(box);
            QTest::qWaitFor([box] { return box->windowHandle()->frameMargins().top() > 0 && box->frameGeometry().width() > 1; },
                            5000);
            QTest::qWait(300);
            title = box->windowTitle();
            frame = box->frameGeometry();
            width = frame.width();
            bar = box->windowHandle()->frameMargins().top();
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            textWhole = label && label->width() >= (label->wordWrap() ? 0 : label->sizeHint().width()) &&
                        label->height() >= (label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height());
            X11Placement::picture(QStringLiteral("short-box-") + QString::fromLatin1(b.name).replace(u' ', u'-'));
            box->done(QMessageBox::No);
        });
        b.show();
        ASSERT_FALSE(title.isEmpty()) << "no box came up";
        ASSERT_GT(bar, 0) << "the window manager gave it no title bar";
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // A title too long for any box on the screen gets a box about as wide as the screen.
        EXPECT_GE(width, std::min(QFontMetrics(bold).horizontalAdvance(title) + 4 * bar, screen.width() - 2 * bar))
            << qPrintable(title);
        EXPECT_TRUE(screen.contains(frame)) << "the box stands outside the screen: " << frame.x() << ", " << frame.width();
        EXPECT_TRUE(textWhole) << "its text is cut";
    }
}

} // namespace
