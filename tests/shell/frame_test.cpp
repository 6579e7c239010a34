// The main window as the frame of the working windows: where each window
// opens, at what size, how its children hear their activation, F4 from a
// child, and the windows that stand outside the frame.
#include "program_test.h"
#include "queries/trend_chart_form.h"
#include "shell/frmmain.h"
#include "shell/menus.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTextBrowser>
#include <QWidget>

namespace {

// A working window that counts the activations it hears.
class Probe : public QWidget {
public:
    int activations = 0;
    int deactivations = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate) ++activations;
        if (e->type() == QEvent::WindowDeactivate) ++deactivations;
        return QWidget::event(e);
    }
};

class FrameTest : public ProgramTest {
protected:
    static QMdiSubWindow* childOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
};

TEST_F(FrameTest, TheMainWindowIsAFrameAsLargeAsTheScreen)
{
    frmMain* main = openMain();
    testkit::settle();
    EXPECT_EQ(main->frameGeometry(), main->screen()->availableGeometry());
    EXPECT_EQ(main->centralWidget(), main->mdiArea);
    QWidget* w = testkit::openWindow("company_in_barcode");
    ASSERT_TRUE(childOf(w));
    EXPECT_EQ(main->mdiArea->activeSubWindow(), childOf(w));
    EXPECT_TRUE(testkit::hasFocus(w));
    // Opening it again brings the one instance forward; closing unloads it.
    EXPECT_EQ(testkit::openWindow("company_in_barcode"), w);
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
    childOf(w)->close();
    testkit::settle();
    EXPECT_EQ(shell::findWindow("company_in_barcode"), nullptr);
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
    QWidget* again = testkit::openWindow("company_in_barcode");
    ASSERT_TRUE(childOf(again));
    // A window that closes itself leaves no empty child behind.
    again->close();
    testkit::settle();
    EXPECT_EQ(shell::findWindow("company_in_barcode"), nullptr);
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
}

TEST_F(FrameTest, ASettlementWindowOpensMaximizedInTheFrame)
{
    frmMain* main = openMain();
    // A statement window is not designed maximized.
    EXPECT_FALSE(childOf(testkit::openWindow("company_ysk_cwquery"))->isMaximized());
    for (const char* name : {"company_in_cwnew", "zhuangui_yfk_company"}) {
        QWidget* w = testkit::openWindow(name);
        ASSERT_TRUE(childOf(w)) << name;
        EXPECT_TRUE(childOf(w)->isMaximized()) << name;
        EXPECT_EQ(childOf(w)->size(), main->mdiArea->viewport()->size()) << name;
    }
}

// Each working window opens inside the frame at a size that shows its
// controls; the others stand outside it.
// Whether a picture shows the toolkit's logo: its green, which no title
// bar of the program's style has.
bool showsToolkitLogo(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.green() > 150 && c.green() > c.red() + 60 && c.green() > c.blue() + 60) return true;
        }
    return false;
}

// Each working window opens inside the frame, large enough for its
// controls, with no toolkit logo in its title bar (nor in the menu bar,
// where a maximised child's controls go): the program has no icon of its
// own and shows none, as the main window does.
TEST_F(FrameTest, EveryWorkingWindowOpensInsideTheFrameShowingItsControls)
{
    const QSet<QString> outside{"frmMain",      "daohang",    "frmsplash",       "setagent",      "AccountSetChooser",
                                "LoginWindow",  "zhangtaopassfrm", "userfrm",    "userrightfrm",  "ClearDataForm",
                                "set_safekucuen", "safesetquery", "looksafekucuen", "addbarcode", "viprecord"};
    frmMain* main = openMain();
    const QSize room = main->mdiArea->viewport()->size();
    int inFrame = 0;
    for (const QString& name : shell::registeredWindows()) {
        if (outside.contains(name)) continue;
        QWidget* w = shell::openWindow(name);
        ASSERT_TRUE(w) << qPrintable(name);
        testkit::settle();
        QMdiSubWindow* child = childOf(w);
        ASSERT_TRUE(child) << qPrintable(name) << " opened outside the frame";
        ++inFrame;
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(child->geometry())) << qPrintable(name);
        const QSize need = w->minimumSizeHint();
        EXPECT_GE(w->width(), need.width()) << qPrintable(name);
        EXPECT_GE(w->height(), need.height()) << qPrintable(name);
        const QImage titleBar = child->isMaximized()
                                    ? main->menuBar()->grab().toImage()
                                    : child->grab(QRect(0, 0, child->width(), child->contentsMargins().top())).toImage();
        EXPECT_FALSE(showsToolkitLogo(titleBar)) << qPrintable(name) << " shows the toolkit's logo";
        delete w;
        testkit::settle();
    }
    EXPECT_GT(inFrame, 150);
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
}

// The size a window opens at in an empty frame, in the corner: restored
// when it opens maximized.
QSize openingSize(const QString& name)
{
    QWidget* w = testkit::openWindow(name);
    auto* child = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (child->isMaximized()) child->showNormal();
    const QSize size = w->size();
    delete w;
    testkit::settle();
    return size;
}

// After a settlement window (maximized), the windows opened next come up
// maximized too; restoring any of them gives it the size it opens at, on
// its place in the cascade, cut only where the frame ends.
TEST_F(FrameTest, EveryChildRestoresToItsOpeningSize)
{
    frmMain* main = openMain();
    const QStringList names{"company_in_cwnew", "zhuangui_Graph", "company_ysk_cwquery"};
    QHash<QString, QSize> opening;
    for (const QString& name : names) opening.insert(name, openingSize(name));
    QList<QWidget*> windows;
    for (const QString& name : names) {
        windows << testkit::openWindow(name);
        EXPECT_TRUE(childOf(windows.last())->isMaximized()) << qPrintable(name);
    }
    const QSize room = main->mdiArea->viewport()->size();
    for (QWidget* w : windows) {
        SCOPED_TRACE(qPrintable(w->objectName()));
        QMdiSubWindow* child = childOf(w);
        child->showNormal();
        const QMargins m = child->contentsMargins();
        const QSize within = room - QSize(child->x() + m.left() + m.right(), child->y() + m.top() + m.bottom());
        EXPECT_EQ(w->size(), opening.value(w->objectName()).boundedTo(within));
        EXPECT_GE(w->height(), w->minimumSizeHint().height());
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(child->geometry()));
    }
    // Opened alone, the settlement window showed its controls at its design's size.
    EXPECT_EQ(opening.value("company_in_cwnew"), QSize(800, 600));
}

// Each new child opens a title bar's height down and right of the last, so
// that the title bars of the windows under it stay in sight, and goes back
// to the corner once the cascade is a third of the way down the frame.
TEST_F(FrameTest, ChildrenOpenedInARowAreCascaded)
{
    frmMain* main = openMain();
    QList<QMdiSubWindow*> children;
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("probe%1").arg(i);
        shell::registerWindow(name, [] { return new QWidget; });
        children << childOf(testkit::openWindow(name));
    }
    const int step = children.first()->contentsMargins().top();
    ASSERT_GT(step, 10);
    const QSize room = main->mdiArea->viewport()->size();
    int place = 0, wraps = 0;
    for (QMdiSubWindow* child : children) {
        SCOPED_TRACE(qPrintable(child->objectName()));
        if (child != children.first() && child->pos() == QPoint(0, 0)) {
            EXPECT_GE(place, 3) << "a few steps before the corner";
            EXPECT_LE(place * step, room.height() / 3 + step);
            place = 0;
            ++wraps;
        }
        EXPECT_EQ(child->pos(), QPoint(place * step, place * step));
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(child->geometry()));
        ++place;
    }
    EXPECT_EQ(wraps, 1);
    // Real windows of three kinds: each one's title bar stays in sight.
    shell::unloadAllWindows();
    testkit::settle();
    for (int i = 0; i < 12; ++i) shell::unregisterWindow(QStringLiteral("probe%1").arg(i));
    main = openMain();
    QList<QMdiSubWindow*> three;
    for (const char* name : {"company_in_barcode", "zhuangui_Graph", "company_ysk_cwquery"})
        three << childOf(testkit::openWindow(name));
    for (int i = 1; i < three.size(); ++i) {
        EXPECT_EQ(three[i]->pos(), three[i - 1]->pos() + QPoint(step, step));
        EXPECT_FALSE(three[i]->isMaximized());
    }
}

// Windows opened in a row, each over the ones before: each opens at the size
// it has alone wherever the frame holds it (the cascade goes back to the
// corner sooner), its last column and lines in sight.
TEST_F(FrameTest, WindowsOpenedInARowKeepTheSizeTheyHaveAlone)
{
    frmMain* main = openMain();
    const QStringList names{"company_in_barcode", "zhuangui_Graph", "company_ysk_cwquery", "saler_diaohuo",
                            "zhuangui_kc_form",   "zhuangui_sort",  "company_in_cwnew",    "history_query_allcode",
                            "zhuanguisaler"};
    QHash<QString, QSize> alone;
    for (const QString& name : names) alone.insert(name, openingSize(name));
    const QSize room = main->mdiArea->viewport()->size();
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        QWidget* w = testkit::openWindow(name);
        QMdiSubWindow* child = childOf(w);
        ASSERT_TRUE(child);
        if (child->isMaximized()) child->showNormal(); // after the settlement window, as it opens
        const QMargins m = child->contentsMargins();
        const QSize outer = alone.value(name) + QSize(m.left() + m.right(), m.top() + m.bottom());
        if (outer.width() <= room.width() && outer.height() <= room.height()) {
            EXPECT_EQ(w->size(), alone.value(name));
        }
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(child->geometry()));
    }
}

// The 窗口 menu lists the open children after its two view items: a
// separator, one item per child with its caption, the active one checked;
// choosing an item brings that child forward.
TEST_F(FrameTest, TheWindowMenuListsTheOpenChildrenAndActivatesTheOneChosen)
{
    frmMain* main = openMain();
    auto* menu = main->findChild<QMenu*>("mnuWindow");
    ASSERT_TRUE(menu);
    // What the menu shows when opened: captions, a separator as "-", the checked one as "*".
    auto shown = [menu] {
        menu->popup(QPoint(0, 0));
        QStringList items;
        for (QAction* a : menu->actions())
            if (a->isVisible()) items << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? "*" : ""));
        menu->hide();
        return items;
    };
    EXPECT_EQ(shown(), QStringList({"工具栏*", "状态栏*"}));
    QList<QWidget*> windows;
    for (const char* name : {"company_in_cwnew", "zhuangui_Graph", "company_ysk_cwquery"}) windows << testkit::openWindow(name);
    const QString a = windows[0]->windowTitle(), b = windows[1]->windowTitle(), c = windows[2]->windowTitle();
    EXPECT_EQ(shown(), QStringList({"工具栏*", "状态栏*", "-", a, b, c + "*"}));

    menu->popup(QPoint(0, 0));
    QAction* first = menu->actions().at(3);
    menu->hide();
    first->trigger();
    EXPECT_EQ(main->mdiArea->activeSubWindow(), childOf(windows[0]));
    EXPECT_TRUE(testkit::hasFocus(windows[0]));
    EXPECT_EQ(shown(), QStringList({"工具栏*", "状态栏*", "-", a + "*", b, c}));

    delete windows[1];
    testkit::settle();
    EXPECT_EQ(shown(), QStringList({"工具栏*", "状态栏*", "-", a + "*", c}));
}

// The windows that must finish first hold the main window disabled and
// stand beside it, where they can take input.
TEST_F(FrameTest, DependentWindowsStandOutsideAndDisableTheMainWindow)
{
    frmMain* main = openMain();
    QStringList dependent{"looksafekucuen", "viprecord"};
    for (const shell::MenuEntry& e : shell::mainMenuEntries())
        if (e.kind == shell::Kind::Dependent) dependent << e.window;
    for (const QString& name : dependent) {
        QWidget* w = shell::openDependentWindow(name);
        ASSERT_TRUE(w) << qPrintable(name);
        EXPECT_TRUE(w->isWindow()) << qPrintable(name);
        EXPECT_FALSE(main->isEnabled()) << qPrintable(name);
        delete w;
        testkit::settle();
        EXPECT_TRUE(main->isEnabled()) << qPrintable(name);
    }
    // The panel stands beside the main window too.
    EXPECT_TRUE(shell::openWindow("daohang")->isWindow());
}

TEST_F(FrameTest, F4FromAChildWindowOpensThePanel)
{
    openMain();
    QWidget* w = testkit::openWindow("company_in_barcode");
    testkit::pressKey(testkit::control("company_in_barcode", "barcodecom"), "F4");
    QWidget* panel = shell::findWindow("daohang");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isWindow());
    EXPECT_TRUE(childOf(w)); // the child stays in the frame
}

// The frame holds one F1, which opens the page (or the topic) of the child
// window the key was pressed in.
TEST_F(FrameTest, F1InAChildWindowOpensThatWindowsPage)
{
    openMain();
    const struct {
        const char *window, *page;
    } cases[] = {{"saler_backsort", "saler_backsort.html"}, // by its topic, 179
                 {"company_sort", "company_sort.html"},
                 {"Company_Graph_form", "Company_Graph_form.html"}, // topic 10
                 {"saler_backsort", "saler_backsort.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        testkit::pressKey(testkit::openWindow(c.window), "F1");
        auto* help = qobject_cast<QTextBrowser*>(shell::findWindow("helpwin"));
        ASSERT_TRUE(help);
        EXPECT_EQ(help->source().fileName(), c.page);
        EXPECT_TRUE(help->isWindow());
    }
    EXPECT_TRUE(fx.messages().texts().isEmpty()) << fx.messages().texts().join(u'|').toStdString();
}

// Alt+letter in a child clicks its button of that access key, as in a
// window of its own, although a menu of the main window has the letter.
TEST_F(FrameTest, AChildKeepsItsAccessKeysBeforeTheMenus)
{
    int clicks = 0;
    shell::registerWindow("probe", [&clicks] {
        auto* w = new QWidget;
        auto* box = new QLineEdit(w);
        box->setObjectName("box");
        auto* button = new QPushButton(QStringLiteral("查询(&S)"), w);
        button->move(0, 40);
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        return w;
    });
    frmMain* main = openMain();
    testkit::openWindow("probe");
    testkit::pressKey(testkit::control("probe", "box"), "Alt+S");
    EXPECT_EQ(clicks, 1);
    auto* system = main->findChild<QMenu*>("mnuSystem");
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->isVisible());
}

// A child hears its activation when it becomes the active child, again
// after another child or a box had the activation; the others hear nothing.
TEST_F(FrameTest, AChildHearsItsActivationWhenItBecomesTheActiveChildAgain)
{
    shell::registerWindow("probeA", [] { return new Probe; });
    shell::registerWindow("probeB", [] { return new Probe; });
    frmMain* main = openMain();
    auto* a = static_cast<Probe*>(testkit::openWindow("probeA"));
    EXPECT_EQ(a->activations, 1);
    auto* b = static_cast<Probe*>(testkit::openWindow("probeB"));
    EXPECT_EQ(a->deactivations, 1);
    EXPECT_EQ(b->activations, 1);
    main->mdiArea->setActiveSubWindow(childOf(a));
    EXPECT_EQ(a->activations, 2);
    EXPECT_EQ(b->deactivations, 1);
    testkit::passActivationThroughBox();
    EXPECT_EQ(a->activations, 3);
    EXPECT_EQ(a->deactivations, 2);
    EXPECT_EQ(b->activations, 1); // the main window's own activation is not the inactive child's
}

// A trend chart shows a line again when the user comes back to it from
// another child window, not when a box it showed comes down.
TEST_F(FrameTest, ATrendChartShowsALineOnlyWhenTheUserComesBack)
{
    frmMain* main = openMain();
    auto* chart = qobject_cast<queries::trend_chart_form*>(testkit::openWindow("zhuangui_Graph"));
    ASSERT_TRUE(chart);
    QWidget* other = testkit::openWindow("company_in_barcode");
    main->mdiArea->setActiveSubWindow(childOf(chart));
    testkit::set(testkit::control("zhuangui_Graph", "Combo1"), "所有专柜"); // a run draws its rows
    chart->button("graph")->trigger();
    EXPECT_EQ(chart->state().chartType, queries::ChartType::Bar);
    testkit::passActivationThroughBox();
    EXPECT_EQ(chart->state().chartType, queries::ChartType::Bar);
    main->mdiArea->setActiveSubWindow(childOf(other));
    main->mdiArea->setActiveSubWindow(childOf(chart));
    EXPECT_EQ(chart->state().chartType, queries::ChartType::Line);
}

} // namespace
