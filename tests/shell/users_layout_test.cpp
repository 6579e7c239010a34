// What users see in zh_CN at 1,024 x 768, measured in their locale and
// fonts: prompts, names and captions shown whole where they stand, titles
// centred, and the children of a frame made smaller still within reach.
#include "accounts/account_set_chooser.h"
#include "accounts/account_sets.h"
#include "program_test.h"
#include "queries/line_query_member.h"
#include "queries/multi_barcode_member.h"
#include "queries/ranking_member.h"
#include "queries/trend_member.h"
#include "shell/connections.h"
#include "shell/frmmain.h"
#include "shell/screen_fit.h"
#include "shell/windowregistry.h"
#include "testkit/elision.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <clocale>

namespace {

class UsersLayoutTest : public ProgramTest {
protected:
    // Each member's window opened in the frame as users meet it: what
    // `measure` finds cut short in it.
    template <class Members>
    void expectWhole(const Members& members, QList<testkit::ElidedText> (*measure)(const QWidget*))
    {
        openMain();
        for (const auto& m : members) {
            QWidget* w = testkit::openWindow(m.window);
            EXPECT_EQ(testkit::describe(measure(w)).toStdString(), "") << m.window.toStdString();
            testkit::closeWindow(m.window);
        }
    }
};

// Measured in another locale, the widths below would be another machine's.
TEST(UsersLocale, TheLayoutTestsRunInZhCn)
{
    EXPECT_EQ(QLocale::system().name(), "zh_CN");
    EXPECT_TRUE(QString::fromLatin1(std::setlocale(LC_CTYPE, nullptr)).startsWith("zh_CN"))
        << "the locale is missing: scripts/setup generates it";
}

// A fresh set has no party: the party boxes hold their prompts, the span
// box its own, each shown from its first character.
TEST_F(UsersLayoutTest, EveryTrendChartShowsItsPromptsWhole)
{
    expectWhole(queries::trendMembers(), &testkit::elidedBoxes);
}

TEST_F(UsersLayoutTest, EveryMultiBarcodeWindowShowsItsButtonsCaptionsWhole)
{
    expectWhole(queries::multiBarcodeMembers(), &testkit::elidedCaptions);
}

// The title's text stands over the middle of its window (a label as wide
// as the window with its text at the left is not centred).
TEST_F(UsersLayoutTest, EveryLineQueryAndRankingWindowCentresItsTitle)
{
    openMain();
    QStringList windows;
    for (const auto& m : queries::lineQueryMembers()) windows << m.window;
    for (const auto& m : queries::rankingMembers()) windows << m.window;
    for (const QString& name : windows) {
        QWidget* w = testkit::openWindow(name);
        const auto* title = testkit::child<QLabel>(w, "labhead");
        ASSERT_NE(title, nullptr);
        const QSize text(title->fontMetrics().horizontalAdvance(title->text()), title->height());
        const QRect shown = QStyle::alignedRect(title->layoutDirection(), title->alignment(), text, title->contentsRect());
        EXPECT_NEAR(title->mapTo(w, shown.center()).x(), w->rect().center().x(), 2) << name.toStdString();
        testkit::closeWindow(name);
    }
}

TEST_F(UsersLayoutTest, TheChooserShowsALongSetNameWhole)
{
    const QString name = QStringLiteral("演示服饰旗舰店二〇二七年度账套");
    accounts::AccountSets sets(shell::baseDb(), fx.programFolder());
    ASSERT_EQ(sets.create({name, "shoppw", "adminpw"}), "");
    QWidget* chooser = testkit::openWindow("AccountSetChooser");
    testkit::settle();
    auto* list = testkit::child<QTableWidget>(chooser, "setlist");
    ASSERT_TRUE(list->findItems(name, Qt::MatchExactly).size() == 1);
    EXPECT_EQ(testkit::describe(testkit::elidedInGrid(list)).toStdString(), "");
    // The empty mark column takes no more than its caption needs.
    EXPECT_LE(list->columnWidth(2), list->horizontalHeader()->sectionSizeHint(2));
}

// Shrunk to 800 x 600, the frame keeps its children where they were and
// scrolls: every child's title bar and far corner can be brought into sight.
TEST_F(UsersLayoutTest, AShrunkFrameScrollsToEveryEdgeOfItsChildren)
{
    frmMain* main = openMain();
    for (const char* w : {"company_in_barcode", "zhuangui_kc_form", "company_in_barcodes", "saler_diaohuogrp",
                          "zhuangui_sort"})
        testkit::openWindow(QString::fromLatin1(w));
    main->resize(800, 600);
    testkit::settle();
    QMdiArea* area = main->mdiArea;
    const QRect frame = area->viewport()->rect();
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    QRect reach;
    for (const QMdiSubWindow* child : area->subWindowList()) reach |= child->geometry();
    ASSERT_FALSE(frame.contains(reach)) << "the children fit: nothing to scroll to";
    EXPECT_EQ(across->isVisible(), reach.left() < frame.left() || reach.right() > frame.right());
    EXPECT_EQ(down->isVisible(), reach.top() < frame.top() || reach.bottom() > frame.bottom());

    across->setValue(across->minimum());
    down->setValue(down->minimum());
    for (const QMdiSubWindow* child : area->subWindowList()) {
        EXPECT_GE(child->x(), 0) << child->objectName().toStdString();
        EXPECT_GE(child->y(), 0) << child->objectName().toStdString();
    }
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    for (const QMdiSubWindow* child : area->subWindowList()) {
        EXPECT_LE(child->geometry().right(), area->viewport()->rect().right()) << child->objectName().toStdString();
        EXPECT_LE(child->geometry().bottom(), area->viewport()->rect().bottom()) << child->objectName().toStdString();
    }
}

// The whole main window, frame included, lies within the screen's
// available area at a first start and whenever the saved place does not
// fit; a saved place that fits is kept.
TEST_F(UsersLayoutTest, TheMainWindowsFrameLiesWithinTheScreen)
{
    const struct {
        const char* what;
        QRect saved; // empty: no saved place, a first start
        bool kept;
    } cases[] = {{"first start", {}, false},
                 {"saved off the screen", {3000, 2000, 800, 600}, false},
                 {"saved larger than the screen", {0, 0, 1400, 1000}, false},
                 {"saved half off the bottom right", {600, 500, 800, 600}, false},
                 {"saved within the screen", {40, 50, 800, 600}, true}};
    QSettings settings(QStringLiteral("Olvaro"), QStringLiteral("Tovalin"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.remove(QStringLiteral("frmMain/geometry"));
        if (!c.saved.isEmpty()) {
            frmMain* main = openMain();
            main->setGeometry(c.saved);
            fx.messages().answerYes();
            main->close();
            testkit::settle();
        }
        frmMain* main = openMain();
        testkit::settle();
        const QRect available = main->screen()->availableGeometry();
        EXPECT_TRUE(available.contains(main->frameGeometry()))
            << qPrintable(QStringLiteral("%1,%2 %3x%4").arg(main->frameGeometry().x()).arg(main->frameGeometry().y())
                              .arg(main->frameGeometry().width()).arg(main->frameGeometry().height()));
        EXPECT_NE(main->frameGeometry(), main->geometry()) << "the frame is part of the window";
        if (c.kept) {
            EXPECT_EQ(main->geometry(), c.saved);
        }
        // At a first start the window takes what the screen offers.
        if (c.saved.isEmpty()) {
            EXPECT_EQ(main->frameGeometry(), available);
        }
        EXPECT_TRUE(main->findChild<QWidget*>("sbStatusBar")->isVisible());
        shell::unloadAllWindows();
        testkit::settle();
    }
    settings.remove(QStringLiteral("frmMain/geometry"));
}

// On a 1,024 x 768 screen under a window manager's title bar and borders,
// every working window opens within the area the frame shows, each of its
// keys in sight without scrolling.
TEST_F(UsersLayoutTest, EveryWorkingWindowOpensWithinTheFrameItsKeysInSight)
{
    frmMain* main = openMain();
    main->setGeometry(shell::fitFrameInto(QRect(0, 0, 1024, 768), QMargins(4, 30, 4, 4), QRect(0, 0, 1024, 768)));
    testkit::settle();
    QMdiArea* area = main->mdiArea;
    const QRect room = area->viewport()->rect();
    int inFrame = 0;
    for (const QString& name : shell::registeredWindows()) {
        QWidget* w = shell::openWindow(name);
        if (!w || w == main) continue;
        testkit::settle();
        auto* child = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!child) { // a window of its own
            delete w;
            continue;
        }
        ++inFrame;
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(room.contains(child->geometry()))
            << qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(child->x()).arg(child->y()).arg(child->width())
                              .arg(child->height()).arg(room.width()).arg(room.height()));
        QStringList outOfSight;
        for (const QWidget* key : w->findChildren<QWidget*>()) {
            if (!key->isVisibleTo(w) || !(qobject_cast<const QAbstractButton*>(key) || qobject_cast<const QToolBar*>(key)))
                continue;
            const QRect at(key->mapTo(area->viewport(), QPoint(0, 0)), key->size());
            if (!room.contains(at)) outOfSight << key->objectName();
        }
        EXPECT_EQ(outOfSight.join(u' ').toStdString(), "");
        delete w;
        testkit::settle();
    }
    EXPECT_GT(inFrame, 150);
    // Opened in a row, the large ones cascade, each still within the frame.
    for (const char* name : {"zhuanguisaler", "zhuangui_sort", "company_in_barcode", "zhuangui_kc_form", "saler_diaohuo"}) {
        const QMdiSubWindow* child = qobject_cast<QMdiSubWindow*>(testkit::openWindow(name)->parentWidget());
        ASSERT_NE(child, nullptr) << name;
        EXPECT_TRUE(room.contains(child->geometry())) << name;
    }
}

} // namespace
