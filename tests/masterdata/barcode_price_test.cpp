// The price list window through its controls.
#include "masterdata/barcode_price.h"
#include "masterdata/member.h"
#include "masterdata/windows.h"

#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/menus.h"
#include "shell/module1.h"
#include "testkit/fixture.h"
#include "shell/windowregistry.h"
#include "ui.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

using namespace masterdata;
using testkit::control;
using testkit::set;

namespace {
// The way to the settings window as the main menu shows it, quoted as the
// refusals quote it: “系统”下的“系统设置”.
QString settingsMenuPath()
{
    // A stack of the menus open at this point of the entry list: Menu pushes, EndMenu pops, so
    // last() is the innermost menu around the entry.
    QStringList menus;
    for (const shell::MenuEntry& e : shell::mainMenuEntries()) {
        // The pattern drops a bracketed access key, so a caption such as 系统(&S) is kept as 系统.
        if (e.kind == shell::Kind::Menu) menus << QString(e.caption).remove(QRegularExpression(R"([\[(]&.[\])])"));
        if (e.kind == shell::Kind::EndMenu) menus.removeLast();
        if (e.window == QLatin1String("config") && !menus.isEmpty())
            return QStringLiteral("“%1”下的“%2”").arg(menus.last(), e.caption);
    }
    // Reached when no entry inside a menu opens config; the text then turns up in the failed
    // comparison and names the cause.
    return QStringLiteral("(no menu item opens the settings window)");
}

class BarcodePriceTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        registerMasterDataWindows();
        fx.setBarcodeStructure({{"barcodelen", 13}, {"sehao", 1}, {"sehaolen", 2}});
    }
    void open()
    {
        // An open window is closed first, so that a second open() in a test starts afresh and
        // shows rows written straight to the database since.
        if (shell::findWindow("Barcode_Price")) testkit::closeWindow("Barcode_Price");
        testkit::openWindow("Barcode_Price");
    }
    QObject* box(const char* name) { return control("Barcode_Price", QString::fromLatin1(name)); }
    QString text(const char* name) { return testkit::text(box(name)); }
    // True does not mean that the action succeeded: a refused save returns true as well. The tests
    // therefore look at the last message and the stored rows.
    bool click(const char* k) { return ui::click("Barcode_Price", QStringLiteral("Toolbar2"), QString::fromLatin1(k)); }
    void fill(const QString& barcode, const QString& name, const QString& cost, const QString& price)
    {
        set(box("txtBarcode"), barcode);
        set(box("TxtName"), name);
        set(box("costPrice"), cost);
        set(box("txtprice"), price);
    }
    // Counts what is stored, whatever the grid shows.
    int rows() { return fx.product().value("SELECT COUNT(*) FROM bar").toInt(); }
    QObject* grid() { return box("DBGrid1"); }
};
} // namespace

TEST_F(BarcodePriceTest, SaveChecksAndTheStoredForm)
{
    open();
    ASSERT_TRUE(click("add"));
    // Twelve digits against the set length of 13; the other boxes are good, so only the length can
    // be the reason for the refusal.
    fill("690123456789", "衬衫", "8", "12");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("条码必须是你所设定的位数：13位"));
    EXPECT_EQ(rows(), 0);

    // Leaving a price box shows the two-decimal form; letters never arrive.
    set(box("costPrice"), "1a2");
    // The letter is dropped from 1a2, which leaves 12, shown as 12.00.
    EXPECT_EQ(text("costPrice"), QStringLiteral("12.00"));
    EXPECT_EQ(text("txtprice"), QStringLiteral("12.00"));

    // A price that is no number is refused.
    set(box("txtprice"), "1.2.3");
    set(box("txtBarcode"), "6901234567892");
    // 1.2.3 is made of digits and points only, so it gets past the typing filter and has to be
    // caught here. The barcode now has 13 digits, or the length message would come instead.
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("销售价格必须是不小于0的数字！"));
    EXPECT_EQ(rows(), 0);

    // Enter in the sale price box saves before the box is left: still "#0.00".
    auto* price = ui::widget<QLineEdit>("Barcode_Price", "txtprice");
    // Typed key by key because set() also leaves the box, which would format the price before
    // Enter is pressed.
    price->clear();
    price->setFocus();
    QTest::keyClicks(price, ".5");
    testkit::pressKey(price, "Enter");
    EXPECT_EQ(rows(), 1);
    // One string compares three columns at once. The cost of 12.00 is still the one typed before
    // the refusals, and the discount is 1 though none was entered.
    EXPECT_EQ(fx.product().value("SELECT Price || '|' || costprice || '|' || Discount FROM bar").toString(),
              QStringLiteral("0.50|12.00|1"));
    EXPECT_FALSE(ui::widget("Barcode_Price", "txtBarcode")->isEnabled());
    EXPECT_EQ(testkit::gridRows(grid()), 1);

    // No structure at all.
    fx.main().exec("DELETE FROM config");
    ASSERT_TRUE(click("add"));
    fill("6901234567000", "裤", "1", "2");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("请先在%1中设置条码后，才能添加条码！").arg(settingsMenuPath()));
    // A stored length of 0 sends the clerk the same way.
    fx.main().exec("INSERT INTO config (barcodelen) VALUES (0)");
    // The refused save left the boxes filled, so the same entry is saved again without another
    // fill.
    EXPECT_TRUE(click("save"));
    EXPECT_TRUE(fx.messages().last().contains(settingsMenuPath())) << fx.messages().last().toStdString();
}

TEST_F(BarcodePriceTest, DuplicateBarcodeWarnsAndStaysOneRow)
{
    fx.addArticle("6901234567892", "衬衫", "12.00", "8.00");
    open();
    ASSERT_TRUE(click("add"));
    set(box("txtBarcode"), "6901234567892");
    // This warning comes on leaving the barcode box, before any save.
    EXPECT_EQ(fx.messages().last(), QStringLiteral("该条码已定义过！"));
    set(box("TxtName"), "另一件");
    set(box("costPrice"), "1");
    set(box("txtprice"), "2");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("添加记录错误，检查数据是输入正确\n") + db::kRefusedLine);
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(ui::widget("Barcode_Price", "txtBarcode")->isEnabled()); // the boxes stay as typed
    EXPECT_EQ(text("TxtName"), QStringLiteral("另一件"));
}

TEST_F(BarcodePriceTest, SortQueryEditDelete)
{
    fx.addArticle("B000000000002", "乙", "12.00", "5.00");
    fx.addArticle("A000000000001", "甲", "9.00", "4.00");
    fx.addArticle("C000000000003", "丙", "100.00", "1.00");
    open();
    EXPECT_EQ(testkit::gridCell(grid(), 1, 1), QStringLiteral("A000000000001"));
    auto* header = ui::widget<QTableView>("Barcode_Price", "DBGrid1")->horizontalHeader();
    // Header sections count from 0 and gridCell columns from 1, so section 3 here is column 4
    // below. The click goes to the viewport, which is what receives a header's mouse events.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2)); // 销售价格
    // The order 9, 12, 100 is by number; sorted as text, 100.00 would come first and 9.00 last.
    EXPECT_EQ(testkit::gridCell(grid(), 1, 4), QStringLiteral("￥9.00"));
    EXPECT_EQ(testkit::gridCell(grid(), 2, 4), QStringLiteral("￥12.00"));
    EXPECT_EQ(testkit::gridCell(grid(), 3, 4), QStringLiteral("￥100.00"));

    ASSERT_TRUE(click("sql"));
    set(box("sqlbarcode"), "C000000000003");
    testkit::click(box("cmdsql"));
    EXPECT_EQ(testkit::gridRows(grid()), 1);
    testkit::click(box("cmdsqlcancel"));
    EXPECT_EQ(testkit::gridRows(grid()), 3);
    EXPECT_EQ(testkit::gridCell(grid(), 1, 1), QStringLiteral("B000000000002")); // the table's order

    // Edit: the row is renamed and its discount set to 1.
    fx.product().exec("UPDATE bar SET Discount = 0.85");
    // Row 1 is B000000000002 only because cancelling the query brought back the table's order;
    // under the earlier sorting it would be another article.
    testkit::selectRow(grid(), 1);
    ASSERT_TRUE(click("edit"));
    EXPECT_EQ(text("txtBarcode"), QStringLiteral("B000000000002"));
    set(box("txtBarcode"), "B000000000009");
    EXPECT_TRUE(click("save"));
    // Looking the row up by its new barcode checks the rename as well: without it no row is found
    // and the value is empty.
    EXPECT_EQ(fx.product().value("SELECT Discount FROM bar WHERE Barcode = 'B000000000009'").toString(), QStringLiteral("1"));
    EXPECT_EQ(testkit::gridCell(grid(), 1, 1), QStringLiteral("B000000000009"));

    // An empty name is refused on edit too.
    ASSERT_TRUE(click("edit"));
    set(box("TxtName"), "");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("名称未输！"));
    // The answer has to be set before the click that asks the question.
    fx.messages().answerYes();
    EXPECT_TRUE(click("cancel"));

    // Deleting the last row leaves no current row.
    testkit::selectRow(grid(), 3);
    fx.messages().answerYes();
    EXPECT_TRUE(click("del"));
    EXPECT_EQ(rows(), 2);
    // Rows count from 1, so 0 stands for no current row.
    EXPECT_EQ(ui::currentRow("Barcode_Price"), 0);
}

// A row another program renamed while the window edited it: the save is not
// answered as done, nothing is stored, and the list shows the row as stored.
TEST_F(BarcodePriceTest, SavingARowRenamedElsewhereSaysSoAndShowsTheList)
{
    fx.addArticle("B000000000002", "乙", "12.00", "5.00");
    open();
    testkit::selectRow(grid(), 1);
    ASSERT_TRUE(click("edit"));
    set(box("txtprice"), "15");
    {
        // A second connection to the same file plays the other program; the block closes it before
        // the window saves.
        db::Database other(fx.product().path());
        other.run("UPDATE bar SET Barcode = 'B000000000007'");
    }
    EXPECT_TRUE(click("save"));
    // The edit began on B000000000002, a barcode that no row has any more.
    EXPECT_EQ(fx.messages().last(), kWriteFailed);
    EXPECT_EQ(fx.product().value("SELECT Barcode || '|' || Price FROM bar").toString(), QStringLiteral("B000000000007|12.00"));
    EXPECT_EQ(testkit::gridCell(grid(), 1, 1), QStringLiteral("B000000000007"));
    EXPECT_EQ(testkit::gridCell(grid(), 1, 4), QStringLiteral("￥12.00"));
    // Unlike after a duplicate barcode, the edit is over: the boxes are locked and the typed 15 is
    // given up.
    EXPECT_FALSE(ui::widget("Barcode_Price", "txtBarcode")->isEnabled());
}

TEST_F(BarcodePriceTest, PrintAndRights)
{
    open();
    EXPECT_TRUE(click("print"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("没有可打印的单！"));
    EXPECT_TRUE(report::lastReport().reportFile.isEmpty());

    // The print reads the whole price list from the product database,
    // whatever the window's filter.
    fx.addArticle("A000000000001", "甲衫", "9.00", "4.00");
    fx.addArticle("B000000000002", "乙裤", "12.00", "5.00");
    // Opened again to show the two articles just added.
    open();
    ASSERT_TRUE(click("sql"));
    set(box("sqlbarcode"), "B000000000002");
    testkit::pressKey(box("sqlbarcode"), "Enter");
    // One row shows that the filter is in force, so finding both articles in the report text below
    // proves that the print ignores it.
    EXPECT_EQ(testkit::gridRows(grid()), 1);
    EXPECT_TRUE(click("print"));
    const report::Rendered& r = report::lastReport();
    EXPECT_TRUE(r.reportFile.endsWith("barcode_price.rpt"));
    EXPECT_TRUE(QFileInfo::exists(r.pdfFile));
    for (const char* text : {"A000000000001", "甲衫", "B000000000002", "乙裤", "￥12.00"})
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(text))) << text;

    // The right is withdrawn before the window opens. Only the toolbar is off then; the list still
    // shows both rows.
    module1().gRightPrice = false;
    open();
    EXPECT_FALSE(ui::widget<QToolBar>("Barcode_Price", "Toolbar2")->isEnabled());
    EXPECT_EQ(testkit::gridRows(grid()), 2);
}
