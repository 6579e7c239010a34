// The price list window through its controls.
#include "masterdata/barcode_price.h"

#include "platform/db/database.h"
#include "shell/module1.h"
#include "testkit/fixture.h"
#include "ui.h"

#include <QHeaderView>
#include <QPointer>
#include <QPushButton>

using namespace masterdata;

namespace {
class BarcodePriceTest : public testkit::TovalinTest {
protected:
    QPointer<Barcode_Price> w;
    void SetUp() override { fx.setBarcodeStructure({{"barcodelen", 13}, {"sehao", 1}, {"sehaolen", 2}}); }
    void TearDown() override
    {
        delete w;
        Barcode_Price::setReportRunner({});
    }
    void open()
    {
        delete w;
        w = new Barcode_Price;
        ui::show(w);
    }
    QLineEdit* box(const char* name) { return ui::find<QLineEdit>(w, QString::fromLatin1(name)); }
    bool click(const char* k) { return ui::click(w, QStringLiteral("Toolbar2"), QString::fromLatin1(k)); }
    void fill(const QString& barcode, const QString& name, const QString& cost, const QString& price)
    {
        ui::type(box("txtBarcode"), barcode);
        ui::type(box("TxtName"), name);
        ui::type(box("costPrice"), cost);
        ui::type(box("txtprice"), price);
    }
    int rows() { return fx.product().value("SELECT COUNT(*) FROM bar").toInt(); }
};
} // namespace

TEST_F(BarcodePriceTest, SaveChecksAndTheStoredForm)
{
    open();
    ASSERT_TRUE(click("add"));
    fill("690123456789", "衬衫", "8", "12");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("条码必须是你所设定的位数：13位"));
    EXPECT_EQ(rows(), 0);

    // Leaving a price box shows the two-decimal form; letters never arrive.
    box("costPrice")->clear();
    ui::type(box("costPrice"), "1a2");
    QTest::keyClick(box("costPrice"), Qt::Key_Tab);
    EXPECT_EQ(box("costPrice")->text(), QStringLiteral("12.00"));

    // A price that is no number is refused.
    box("txtprice")->clear();
    ui::type(box("txtprice"), "1.2.3");
    ui::type(box("txtBarcode"), "2"); // now 13 characters
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("销售价格必须是不小于0的数字！"));
    EXPECT_EQ(rows(), 0);

    // Enter in the sale price box saves before the box is left: still "#0.00".
    box("txtprice")->clear();
    ui::type(box("txtprice"), ".5");
    ui::enter(box("txtprice"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(fx.product().value("SELECT Price || '|' || costprice || '|' || Discount FROM bar").toString(),
              QStringLiteral("0.50|12.00|1"));
    EXPECT_FALSE(box("txtBarcode")->isEnabled());
    EXPECT_EQ(ui::rows(w), 1);

    // No structure at all.
    fx.main().exec("DELETE FROM config");
    ASSERT_TRUE(click("add"));
    fill("6901234567000", "裤", "1", "2");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("请先在“数据维护”下的“系统设置”中设置条码后，才能添加条码！"));
}

TEST_F(BarcodePriceTest, DuplicateBarcodeWarnsAndStaysOneRow)
{
    fx.addArticle("6901234567892", "衬衫", "12.00", "8.00");
    open();
    ASSERT_TRUE(click("add"));
    ui::type(box("txtBarcode"), "6901234567892");
    QTest::keyClick(box("txtBarcode"), Qt::Key_Tab);
    EXPECT_EQ(fx.messages().last(), QStringLiteral("该条码已定义过！"));
    ui::type(box("TxtName"), "另一件");
    ui::type(box("costPrice"), "1");
    ui::type(box("txtprice"), "2");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("添加记录错误，检查数据是输入正确"));
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(box("txtBarcode")->isEnabled()); // the boxes stay as typed
    EXPECT_EQ(box("TxtName")->text(), QStringLiteral("另一件"));
}

TEST_F(BarcodePriceTest, SortQueryEditDelete)
{
    fx.addArticle("B000000000002", "乙", "12.00", "5.00");
    fx.addArticle("A000000000001", "甲", "9.00", "4.00");
    fx.addArticle("C000000000003", "丙", "100.00", "1.00");
    open();
    EXPECT_EQ(ui::cell(w, 0, 0), QStringLiteral("A000000000001"));
    auto* header = ui::find<QTableView>(w, "DBGrid1")->horizontalHeader();
    emit header->sectionClicked(3); // 销售价格
    EXPECT_EQ(ui::cell(w, 0, 3), QStringLiteral("￥9.00"));
    EXPECT_EQ(ui::cell(w, 1, 3), QStringLiteral("￥12.00"));
    EXPECT_EQ(ui::cell(w, 2, 3), QStringLiteral("￥100.00"));

    ASSERT_TRUE(click("sql"));
    ui::type(ui::find<QComboBox>(w, "sqlbarcode"), "C000000000003");
    ui::find<QPushButton>(w, "cmdsql")->click();
    EXPECT_EQ(ui::rows(w), 1);
    ui::find<QPushButton>(w, "cmdsqlcancel")->click();
    EXPECT_EQ(ui::rows(w), 3);
    EXPECT_EQ(ui::cell(w, 0, 0), QStringLiteral("B000000000002")); // the table's order

    // Edit: the row is renamed and its discount set to 1.
    fx.product().exec("UPDATE bar SET Discount = 0.85");
    ui::select(w, 0);
    ASSERT_TRUE(click("edit"));
    EXPECT_EQ(box("txtBarcode")->text(), QStringLiteral("B000000000002"));
    box("txtBarcode")->clear();
    ui::type(box("txtBarcode"), "B000000000009");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.product().value("SELECT Discount FROM bar WHERE Barcode = 'B000000000009'").toString(), QStringLiteral("1"));
    EXPECT_EQ(ui::cell(w, 0, 0), QStringLiteral("B000000000009"));

    // An empty name is refused on edit too.
    ASSERT_TRUE(click("edit"));
    box("TxtName")->clear();
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("名称未输！"));
    fx.messages().answerYes();
    EXPECT_TRUE(click("cancel"));

    // Deleting the last row leaves no current row.
    ui::select(w, 2);
    fx.messages().answerYes();
    EXPECT_TRUE(click("del"));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(ui::currentRow(w), -1);
}

TEST_F(BarcodePriceTest, PrintAndRights)
{
    QStringList printed;
    Barcode_Price::setReportRunner([&](const QString& data, const QString& report) { printed << data << report; });
    open();
    EXPECT_TRUE(click("print"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("没有可打印的单！"));
    EXPECT_TRUE(printed.isEmpty());

    fx.addArticle("A000000000001", "甲", "9.00", "4.00");
    open();
    EXPECT_TRUE(click("print"));
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0], module1().gProductDbPath);
    EXPECT_TRUE(printed[1].endsWith("report/barcode_price.rpt"));

    module1().gRightPrice = false;
    open();
    EXPECT_FALSE(ui::find<QToolBar>(w, "Toolbar2")->isEnabled());
    EXPECT_EQ(ui::rows(w), 1);
}
