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
#include "shell/windowregistry.h"
#include "testkit/elision.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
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

} // namespace
