// The distributor sales windows driven as a user drives them: the menu
// items, the import button's refusals and lines, the print, and the
// combined query's grid.
#include "documents/documentwindows.h"
#include "documents/quersaler_saleform.h"
#include "documents/saler_saleform.h"
#include "documents/txtform_commands.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/menus.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>

using namespace documents;

namespace {

class SalerSaleFormTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        // The number is given explicitly, because the stock row, the counter and the expected
        // sales line all refer to 12.
        fx.main().exec("INSERT INTO saler_base (saler_id, name) VALUES (12, '北方商贸')");
        fx.addArticle("S1", "外套", "100.00", "40.00");
        fx.main().exec("INSERT INTO saler_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                       "VALUES ('0', 'S1', '12', 100, 10, 1000)");
        fx.main().exec("INSERT INTO saler_amount (barcode, idname, amountkc, amount1) VALUES ('S1', '12', 10, 0)");
        registerDocumentWindows();
    }
    void TearDown() override { shell::unloadAllWindows(); }
};

TEST_F(SalerSaleFormTest, MenuItemsOpenBothWindows)
{
    const struct {
        const char* caption;
        const char* window;
        const char* title;
    } cases[] = {{"经销商销售", "saler_saleform", "经销商销售输入"},
                 {"经销商销售综合查询", "quersaler_saleform", "经销商销售查询"}};
    for (const auto& c : cases) {
        // Gathering the captions of all entries that open the window, and comparing the whole
        // list, also catches a second menu entry for the same window.
        QStringList captions;
        for (const shell::MenuEntry& e : shell::mainMenuEntries())
            if (e.window == c.window) captions << e.caption;
        EXPECT_EQ(captions, QStringList{c.caption});
        QWidget* w = testkit::openWindow(c.window);
        ASSERT_TRUE(w) << c.window;
        EXPECT_EQ(w->windowTitle(), c.title);
    }
}

// The collector import through 数据导入: it needs a distributor (the focus
// goes back to its box) and a document, writes sales lines at the list price
// on the head's distributor and holds their quantities as pending there.
TEST_F(SalerSaleFormTest, ImportButtonWritesSalesLinesOnTheDistributor)
{
    auto* w = qobject_cast<saler_saleform*>(testkit::openWindow("saler_saleform"));
    ASSERT_TRUE(w);
    const QString path = fx.programFolder() + "/sale.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // S1 stands twice with a blank line between. The import is expected to turn this file into one
    // sales line of 3 pieces.
    f.write("a,S1\r\n\r\nb,S1\r\n");
    // Closing flushes the buffered text to disk; the import opens the file by its path and could
    // otherwise find it empty.
    f.close();
    // The chooser stands in for the file dialog, which would block the test. It is set outside the
    // window and so outlives it, which is why it is reset to an empty function after the import.
    // The path is captured by value.
    txtform::setFileChooser([path] { return path; });
    auto* button = testkit::child<QPushButton>(w, "Command2");
    EXPECT_EQ(button->text(), "数据导入");
    auto importClick = [&] {
        testkit::child<QRadioButton>(w, "Option2")->setChecked(true);
        button->click();
    };
    auto* combo = testkit::child<QComboBox>(w, "Combo_id");
    // setEditText() changes only the text and selects no item of the list. The missing document
    // number is refused first, then the distributor that was never picked.
    combo->setEditText("12");
    importClick();
    EXPECT_EQ(fx.messages().last(), "单号未建立！");
    fx.messages().answerYes();
    testkit::child<QToolBar>(w, "toolbar")->findChild<QAction*>("add")->trigger();
    importClick();
    EXPECT_EQ(fx.messages().last(), "经销商未选！");
    EXPECT_EQ(QApplication::focusWidget(), combo);
    // Index 0 is 北方商贸, the one distributor seeded.
    combo->setCurrentIndex(0);
    // click() called from code does not move the focus as a mouse click would, and the refusal has
    // just put it into the combo box, so it has to be moved by hand.
    button->setFocus(); // leaves the distributor box, as the click does
    importClick();
    EXPECT_EQ(fx.messages().last(), "导入完毕！");
    // Comparing all rows of the table also proves that no second line was written. Price and
    // x_price are both the list price 100, hence a discount of 1 and 3 × 100 = 300.
    EXPECT_EQ(fx.main().rows("SELECT idname, price, x_price, discount, amount1, summoneny FROM saler_body_sale"),
              (std::vector<QVariantList>{{"12", 100.0, 100.0, 1.0, 3.0, 300.0}}));
    // The counter started at 0 pending, so the 3 comes from the import alone, before the document
    // is saved.
    EXPECT_EQ(fx.main().value("SELECT amount1 FROM saler_amount WHERE barcode = 'S1' AND idname = '12'").toDouble(), 3);
    EXPECT_EQ(testkit::child<QLabel>(w, "Sumnumlab")->text(), "3");
    txtform::setFileChooser({});

    // The print of the saved document: the distributor, number, date and
    // totals; no company data.
    fx.messages().answerYes();
    testkit::click(testkit::toolbarKey("saler_saleform", "toolbar", "save"));
    testkit::click(testkit::toolbarKey("saler_saleform", "toolbar", "print"));
    EXPECT_EQ(fx.main().rows("SELECT Company_in, Num, Moneny, Company_out IS NULL AND Tel_out IS NULL FROM report_head"),
              (std::vector<QVariantList>{{"北方商贸", "3", "￥300.00", 1}}));
    EXPECT_TRUE(report::lastReport().reportFile.endsWith("outsaler.rpt"));
}

// Four documents of three distributors, inserted straight into the tables; the windows are
// registered in the test itself.
class SalerSaleQueryTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        // No numbers are given: the heads below refer to the distributors as 1, 2 and 3, so the
        // order of these names matters.
        for (const char* name : {"北方商贸", "南方商贸", "东城"})
            db.run("INSERT INTO saler_base (name) VALUES (?)", {QString::fromUtf8(name)});
        const struct {
            const char* number;
            const char* date;
            const char* seller;
            // A QVariant rather than a string, so that a default-constructed one is bound as NULL
            // for documents without a flag.
            QVariant flag;
        } heads[] = {{"JXSXS00001", "2026-03-01", "1", QVariant()},
                     {"JXSXS00002", "2026-03-05", "2", QStringLiteral("是")},
                     {"JXSXS00002_1", "2026-03-05", "2", QStringLiteral("冲")},
                     {"JXSXS00004", "2026-03-10", "3", QVariant()}};
        for (const auto& h : heads)
            db.run("INSERT INTO saler_head_sale (table1, buydate, id, flag) VALUES (?, ?, ?, ?)",
                   {h.number, h.date, h.seller, h.flag});
        // no1 refers to the heads by their order of insertion, so reordering either table moves
        // lines to other documents. The third document mirrors the second with -3 and -240. Money
        // is quantity times the charged price 100 × 0.8 = 80, as in 2 × 80 = 160.
        const struct {
            const char* no1;
            const char* barcode;
            double qty, money;
        } lines[] = {{"1", "A001", 2, 160}, {"2", "A002", 3, 240}, {"3", "A002", -3, -240}, {"4", "C003", 1, 80}};
        for (const auto& l : lines)
            db.run("INSERT INTO saler_body_sale (no1, barcode, idname, m_huohao, price, x_price, discount, amount1, "
                   "summoneny) VALUES (?, ?, '', '外套', 100, 80, 0.8, ?, ?)",
                   {l.no1, l.barcode, l.qty, l.money});
    }
    void TearDown() override { shell::unloadAllWindows(); }
};

// The grid shows the list price beside the charged price, in money.
TEST_F(SalerSaleQueryTest, GridShowsTheChargedPriceBesideTheListPrice)
{
    registerDocumentWindows();
    const char* kWindow = "quersaler_saleform";
    ASSERT_TRUE(testkit::openWindow(kWindow));
    auto* grid = qobject_cast<QTableView*>(testkit::control(kWindow, "DBGrid1"));
    // Part of the name is enough to find 北方商贸, whose document holds the line of A001.
    testkit::set(testkit::control(kWindow, "idcom"), "北方");
    testkit::click(testkit::toolbarKey(kWindow, "Toolbar2", "sql"));
    // Fatal on purpose: with fewer columns the index below could be invalid and would give only
    // empty data.
    ASSERT_EQ(grid->model()->columnCount(), 17);
    // Columns count from 0, so this is the thirteenth. The line has price 100 and x_price 80, so
    // ￥80.00 can only be the charged price.
    EXPECT_EQ(grid->model()->index(0, 12).data().toString(), "￥80.00");
}

} // namespace
