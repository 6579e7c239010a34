// The stock windows and the opening-stock window as a user drives them:
// each member opens by name, a run ends as its member says, totals follow
// the rows shown, the query's "盘点" never locks the toolbar, and an entry
// carried into stock empties the list.
#include "platform/db/database.h"
#include "shell/windowregistry.h"
#include "stock/opening_stock_form.h"
#include "stock/stock_window.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QTest>

using namespace stock;
using testkit::child;

namespace {

// Works the stock and opening-stock windows from their toolbars, boxes and grids, and checks what
// the user sees against what the tables hold. SetUp registers both window families and seeds one
// counter, four company stock rows and one article priced 10.00. The helpers key and label address
// a control by window name, so a window must have been opened first. Runs are followed from the
// toolbar key to the closing message and totals, and entries from the entry frame through the
// staging table into company stock.
class StockFormsTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        registerStockFormWindows();
        registerOpeningStockWindows();
        auto& db = fx.main();
        db.run("INSERT INTO zhuangui_base (name) VALUES ('Counter A')");
        // One row has quantity 0 and one is negative, so a run can show that it leaves out the
        // first and counts the second.
        db.run("INSERT INTO company_kc_body (barcode, amount1, price, summoneny) VALUES ('A1001', 5, 10, 50), "
               "('A1002', 0, 10, 0), ('A1003', -2, 10, -20), ('B2001', 7, 10, 70)");
        fx.addArticle("X1001", "衬衫", "10.00");
    }
    void TearDown() override { shell::unloadAllWindows(); }
    QString label(const char* window, const char* name)
    {
        return testkit::text(testkit::control(QString::fromLatin1(window), QString::fromLatin1(name)));
    }
    void key(const char* window, const char* toolbar, const char* key)
    {
        testkit::click(testkit::toolbarKey(QString::fromLatin1(window), QString::fromLatin1(toolbar), QString::fromLatin1(key)));
    }
};

TEST_F(StockFormsTest, EveryMemberOpensWithItsCaption)
{
    // The list holds functions that return a member, hence the call for each use. The windows stay
    // open side by side until TearDown.
    for (StockFormMemberOf member : stockFormMembers()) {
        QWidget* w = testkit::openWindow(member().window);
        EXPECT_EQ(w->windowTitle(), member().caption);
        EXPECT_EQ(child<QLabel>(w, "labhead")->text(), member().head);
    }
    for (OpeningStockMemberOf member : openingStockMembers())
        EXPECT_EQ(testkit::openWindow(member().window)->windowTitle(), member().caption);
    // Opening must be silent: a window that failed to load its data would leave a message here.
    EXPECT_TRUE(fx.messages().texts().isEmpty()) << fx.messages().texts().join('|').toStdString();
}

// The party members' grids name the party after the amount: the counters'
// column says "专柜名", the distributors' "经销商".
TEST_F(StockFormsTest, PartyMembersCaptionTheirNameColumn)
{
    const struct {
        const char* window;
        const char* caption;
    } cases[]{{"zhuangui_kc_form", "专柜名"},
              {"zhuangui_init_kc_query", "专柜名"},
              {"saler_kc_form", "经销商"},
              {"saler_init_kc_query", "经销商"}};
    for (const auto& c : cases) {
        const QAbstractItemModel* grid = child<QTableView>(testkit::openWindow(c.window), "DBGrid1")->model();
        QStringList captions;
        for (int i = 0; i < grid->columnCount(); ++i) captions << grid->headerData(i, Qt::Horizontal).toString();
        const qsizetype amount = captions.indexOf("小计");
        // Without "小计" the index would be -1, and the comparison below would then look at column
        // 0. The assertion stops before that.
        ASSERT_GE(amount, 0) << c.window;
        // value() gives an empty string past the last column, so an amount column with nothing
        // after it fails the comparison instead of reading out of range.
        EXPECT_EQ(captions.value(amount + 1), c.caption) << c.window;
    }
}

TEST_F(StockFormsTest, CompanyRunRefusesABadThresholdAndTotalsTheRows)
{
    testkit::openWindow("company_kc_form");
    testkit::set(testkit::control("company_kc_form", "Warningtxt"), "abc");
    key("company_kc_form", "toolbar", "ok");
    EXPECT_EQ(fx.messages().last(), StockRun::badThreshold());
    // An empty box means no threshold, so the same key now runs through.
    testkit::set(testkit::control("company_kc_form", "Warningtxt"), "");
    key("company_kc_form", "toolbar", "ok");
    EXPECT_EQ(fx.messages().last(), "统计结束！");
    // A1002 with quantity 0 is left out. The other three give 5 - 2 + 7 = 10 pieces and 50 - 20 +
    // 70 = 100 in money.
    EXPECT_EQ(testkit::gridRows(testkit::control("company_kc_form", "DBGrid1")), 3);
    EXPECT_EQ(label("company_kc_form", "SumAmountLab"), "10");
    EXPECT_EQ(label("company_kc_form", "SumMonenyLab"), "￥100.00");
}

TEST_F(StockFormsTest, PartyRunWithoutRowsShowsZeroTotals)
{
    // The stock row names its party by number: 1 is Counter A, the only counter seeded.
    fx.main().run("INSERT INTO zhuangui_kc_body (idname, barcode, amount1, summoneny) VALUES ('1', 'A1', 4, 40)");
    testkit::openWindow("zhuangui_kc_form");
    key("zhuangui_kc_form", "toolbar", "ok");
    EXPECT_EQ(label("zhuangui_kc_form", "SumAmountLab"), "4");
    // An unknown counter is not an error. The run finishes with no rows, and the label must fall
    // to 0 rather than keep the 4 of the run before.
    testkit::set(testkit::control("zhuangui_kc_form", "Suppliercom"), "Nobody");
    key("zhuangui_kc_form", "toolbar", "ok");
    EXPECT_EQ(fx.messages().last(), "统计结束！");
    EXPECT_EQ(label("zhuangui_kc_form", "SumAmountLab"), "0");
}

TEST_F(StockFormsTest, QueryStocktakingKeyNeverLocksTheToolbar)
{
    for (const char* w : {"company_in_kc_query", "zhuangui_init_kc_query", "saler_init_kc_query"}) {
        testkit::openWindow(QString::fromLatin1(w));
        // A No is made ready for each window, though only saler_init_kc_query asks. The count
        // after the loop covers all three, so 1 means that the other two showed nothing.
        fx.messages().answerNo();
        key(w, "toolbar", "pandian");
        EXPECT_TRUE(testkit::isEnabled(testkit::toolbarKey(QString::fromLatin1(w), "toolbar", "exit"))) << w;
    }
    EXPECT_EQ(fx.messages().shown().size(), 1u) << "only the distributor asks";
}

TEST_F(StockFormsTest, EnteredOpeningStockIsCarriedAndTheTotalsFollow)
{
    testkit::openWindow("company_in_kc");
    key("company_in_kc", "Toolbar2", "add");
    testkit::set(testkit::control("company_in_kc", "barcodecom"), "X1001");
    testkit::set(testkit::control("company_in_kc", "amounttxt"), "3");
    testkit::click(testkit::control("company_in_kc", "cmdok"));
    // 3 pieces at the article's price of 10.00.
    EXPECT_EQ(label("company_in_kc", "SumMonenyLab"), "￥30.00");
    testkit::click(testkit::control("company_in_kc", "cmdcancel"));
    fx.messages().answerYes();
    key("company_in_kc", "Toolbar2", "daoru");
    EXPECT_EQ(fx.main().value("SELECT amount1 FROM company_kc_body WHERE barcode = 'X1001'").toDouble(), 3);
    // Carrying empties the entry list, and the money total follows it down to zero.
    EXPECT_EQ(testkit::gridRows(testkit::control("company_in_kc", "DBGrid1")), 0);
    EXPECT_EQ(label("company_in_kc", "SumMonenyLab"), "￥0.00");
}

// Clerk 1's grid shows X1001 x 5 and he types 6 over it while clerk 2 adds
// 3 (merged: 8): the edit stores nothing, says so and shows the stored row,
// so the carry books what the entries make.
TEST_F(StockFormsTest, AnEditOfARowChangedByAnotherProgramStoresNothingAndShowsTheStoredRow)
{
    testkit::openWindow("company_in_kc");
    key("company_in_kc", "Toolbar2", "add");
    testkit::set(testkit::control("company_in_kc", "barcodecom"), "X1001");
    testkit::set(testkit::control("company_in_kc", "amounttxt"), "5");
    testkit::click(testkit::control("company_in_kc", "cmdok"));
    testkit::click(testkit::control("company_in_kc", "cmdcancel"));
    // Grid rows are counted from 1, so this is the single entry just made.
    testkit::selectRow(testkit::control("company_in_kc", "DBGrid1"), 1);
    key("company_in_kc", "Toolbar2", "edit");
    // A second connection to the same file plays the other program. It must write after the edit
    // has loaded the row with 5, and before the edit is confirmed. The staging table holds one
    // row, so the update needs no condition: 5 + 3 = 8.
    db::Database(fx.main().path()).run("UPDATE company_init_kc SET amount1 = amount1 + 3, summoneny = summoneny + 30");
    testkit::set(testkit::control("company_in_kc", "amounttxt"), "6");
    testkit::click(testkit::control("company_in_kc", "cmdok"));
    EXPECT_EQ(fx.messages().last(), "该行已被另一个程序修改或删除，请刷新后再改。");
    // The stored 8 stands: neither the typed 6 nor any mixture of the two was written.
    EXPECT_EQ(fx.main().value("SELECT amount1 FROM company_init_kc").toDouble(), 8);
    EXPECT_EQ(label("company_in_kc", "SumAmountLab"), "8");
    // The entry frame closes with the refusal, so the next edit has to start from the row as now
    // shown.
    EXPECT_FALSE(testkit::isShown(testkit::control("company_in_kc", "Frame2")));
    fx.messages().answerYes();
    key("company_in_kc", "Toolbar2", "daoru");
    EXPECT_EQ(fx.main().value("SELECT amount1 FROM company_kc_body WHERE barcode = 'X1001'").toDouble(), 8);
}

TEST_F(StockFormsTest, EntryAndQueryFramesAreDraggedOntoTheGrid)
{
    QWidget* w = testkit::openWindow("company_in_kc");
    auto* grid = child<QTableView>(w, "DBGrid1");
    const struct {
        const char *key, *frame, *leave;
    } modes[] = {{"add", "Frame2", "cmdcancel"}, {"sql", "sqlfrm", "sqlcancel"}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.frame);
        key("company_in_kc", "Toolbar2", mode.key);
        QWidget* frame = child<QWidget>(w, mode.frame);
        ASSERT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->parentWidget(), w);
        EXPECT_TRUE(frame->geometry().intersects(grid->geometry())) << "floats over the grid";
        // Dragged from its edge and dropped on the grid: its middle lands on the drop point.
        auto drag = [&](QPoint toOnGrid) {
            // Pressed close to the corner, where the frame itself takes the mouse and not a
            // control on it. The release also goes to the frame, with the grid position translated
            // into the frame's coordinates.
            QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::mouseRelease(frame, Qt::LeftButton, {}, frame->mapFromGlobal(grid->mapToGlobal(toOnGrid)));
        };
        const QPoint drop(grid->width() - 10, grid->height() - 10);
        drag(drop);
        // Halves are whole-number divisions, as in 301 / 2 = 150, and the comparison is exact, so
        // the window has to round the same way.
        const QPoint middle = frame->pos() + QPoint(frame->width() / 2, frame->height() / 2);
        const QPoint dropped = w->mapFromGlobal(grid->mapToGlobal(drop));
        EXPECT_TRUE(middle == dropped) << middle.x() << "," << middle.y() << " for " << dropped.x() << "," << dropped.y();
        // Dropped off the grid, or on the frame itself: it stays.
        const QRect placed = frame->geometry();
        // 30 pixels below the grid's lower edge, so outside it.
        drag(QPoint(grid->width() / 2, grid->height() + 30));
        // The frame's own middle also lies over the grid, but the frame covers it there, so this
        // drop must not move anything.
        drag(grid->mapFromGlobal(frame->mapToGlobal(QPoint(frame->width() / 2, frame->height() / 2))));
        EXPECT_EQ(frame->geometry(), placed);
        // Leaves the mode, so that the next toolbar key finds the window browsing.
        testkit::click(testkit::control("company_in_kc", QString::fromLatin1(mode.leave)));
    }
}

} // namespace
