// The checker of texts cut short: each kind of captioned widget is reported
// when it is narrower than its caption and left alone at the width it asks
// for; grid columns out of sight and boxes narrower than their text count.
#include "testkit/elision.h"
#include "testkit/windows.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ElisionCheck, ACaptionNarrowerThanItsWidgetIsReportedAndOneAtItsHintIsNot)
{
    const QString caption = QStringLiteral("应收款查询统计");
    const std::pair<const char*, std::function<QWidget*(QWidget*)>> kinds[] = {
        {"label", [&](QWidget* p) { return new QLabel(caption, p); }},
        {"push button", [&](QWidget* p) { return new QPushButton(caption + QStringLiteral("(&S)"), p); }},
        {"check box", [&](QWidget* p) { return new QCheckBox(caption, p); }},
        {"option", [&](QWidget* p) { return new QRadioButton(caption, p); }},
        {"tool button", [&](QWidget* p) {
             auto* b = new QToolButton(p);
             b->setText(caption);
             b->setToolButtonStyle(Qt::ToolButtonTextOnly);
             return b;
         }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        QWidget window;
        QWidget* w = make(&window);
        w->setObjectName(QStringLiteral("captioned"));
        window.show();
        w->resize(w->sizeHint());
        EXPECT_TRUE(testkit::elidedCaptions(&window).isEmpty()) << testkit::describe(testkit::elidedCaptions(&window)).toStdString();
        w->resize(testkit::textWidth(w->font(), caption) / 2, w->height());
        const QList<testkit::ElidedText> cut = testkit::elidedCaptions(&window);
        ASSERT_EQ(cut.size(), 1);
        EXPECT_EQ(cut[0].where, "captioned");
        EXPECT_TRUE(cut[0].text.startsWith(caption) && !cut[0].text.contains(u'&')) << cut[0].text.toStdString();
        EXPECT_GT(cut[0].needs, cut[0].has);
    }
}

TEST(ElisionCheck, AWrappedLabelAndAHiddenButtonAreNotMeasured)
{
    QWidget window;
    auto* wrapped = new QLabel(QStringLiteral("应收款查询统计应收款查询统计"), &window);
    wrapped->setWordWrap(true);
    wrapped->resize(40, 200);
    auto* hidden = new QPushButton(QStringLiteral("应收款查询统计"), &window);
    hidden->resize(10, 20);
    hidden->hide();
    window.show();
    EXPECT_TRUE(testkit::elidedCaptions(&window).isEmpty());
}

// A column counts with the part of it a user can see: one scrolled aside,
// or standing beyond the window's edge, is reported with its cells and head.
TEST(ElisionCheck, AColumnOutOfSightIsReported)
{
    QWidget window;
    auto* grid = new QTableWidget(1, 3, &window);
    grid->setObjectName("grid");
    grid->setHorizontalHeaderLabels({"甲", "乙", "丙"});
    for (int c = 0; c < 3; ++c) grid->setItem(0, c, new QTableWidgetItem(QStringLiteral("长款双面羊绒大衣%1").arg(c)));
    grid->resizeColumnsToContents();
    const int all = grid->verticalHeader()->width() + grid->horizontalHeader()->length() + 2 * grid->frameWidth() + 40;
    auto cut = [&] {
        QStringList columns;
        for (const testkit::ElidedText& t : testkit::elidedInGrid(grid))
            if (t.where.contains(" row ")) columns << t.where.section(' ', -1);
        return columns;
    };
    window.resize(all, 200);
    grid->setGeometry(0, 0, all, 200);
    window.show();
    EXPECT_EQ(cut(), QStringList());
    grid->resize(grid->verticalHeader()->width() + grid->columnWidth(0) + 2 * grid->frameWidth() + 30, 200);
    testkit::settle();
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(cut(), (QStringList{"乙", "丙"}));
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    EXPECT_TRUE(cut().contains("甲"));
    EXPECT_FALSE(cut().contains("丙"));
    const auto heads = testkit::elidedInGrid(grid);
    EXPECT_TRUE(std::any_of(heads.begin(), heads.end(), [](const testkit::ElidedText& t) { return t.where == "grid head 甲"; }));
    // Scrolled to, each column shows whole.
    EXPECT_TRUE(testkit::elidedInGrid(grid, testkit::Sight::ScrolledTo).isEmpty());
    // The whole grid in the grid, but the window narrower.
    grid->resize(all, 200);
    window.resize(all - 40 - grid->columnWidth(2) / 2, 200);
    testkit::settle();
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(cut(), QStringList{"丙"});
}

// A box is reported exactly when it shows less than its whole text: at the
// width the check says it needs, it draws the text as a wider box does; a
// pixel narrower, it scrolls to show the end.
TEST(ElisionCheck, ABoxIsReportedWhenItCannotShowItsWholeText)
{
    QWidget window;
    auto* box = new QLineEdit(QStringLiteral("长款双面羊绒大衣 1,160.00"), &window);
    box->setObjectName("box");
    window.resize(600, 100);
    window.show();
    box->resize(500, box->sizeHint().height());
    EXPECT_TRUE(testkit::elidedBoxes(&window).isEmpty());
    box->resize(100, box->height());
    const QList<testkit::ElidedText> narrow = testkit::elidedBoxes(&window);
    ASSERT_EQ(narrow.size(), 1);
    EXPECT_EQ(narrow[0].where, "box");
    EXPECT_EQ(narrow[0].has, 100);
    const int needs = narrow[0].needs;

    auto leftPart = [box, needs](int width) {
        box->resize(width, box->height());
        return box->grab().toImage().copy(0, 0, needs - 8, box->height());
    };
    const QImage wide = leftPart(500);
    EXPECT_EQ(leftPart(needs), wide);
    EXPECT_TRUE(testkit::elidedBoxes(&window).isEmpty());
    EXPECT_NE(leftPart(needs - 1), wide);
    EXPECT_EQ(testkit::elidedBoxes(&window).size(), 1);
}

} // namespace
