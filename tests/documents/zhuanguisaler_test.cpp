// The counter sales window driven as a user drives it: its stock labels,
// the list price beside the charged price and discount, and its box rules.
#include "documents/documentwindows.h"
#include "documents/txtform_commands.h"
#include "documents/zhuanguisaler.h"
#include "platform/db/database.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolBar>

using namespace documents;

namespace {

class CounterSaleWindowTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (12, '一号柜')");
        fx.addArticle("S1", "外套", "100.00", "40.00");
        fx.main().exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                       "VALUES ('0', 'S1', '12', 100, 10, 1000)");
        fx.main().exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES ('S1', '12', 10, 0)");
        registerDocumentWindows();
        w = qobject_cast<zhuanguisaler*>(testkit::openWindow("zhuanguisaler"));
        ASSERT_TRUE(w);
    }
    void TearDown() override { shell::unloadAllWindows(); }

    template <class T> T* find(const char* name) { return testkit::child<T>(w, name); }
    // Types into a box and leaves it for the quantity box.
    void typeAndLeave(const char* box, const char* text)
    {
        auto* b = find<QLineEdit>(box);
        b->setFocus();
        b->clear();
        QTest::keyClicks(b, QString::fromLatin1(text));
        find<QLineEdit>("amounttxt")->setFocus();
    }

    QPointer<zhuanguisaler> w;
};

TEST_F(CounterSaleWindowTest, PriceAndDiscountFollowTheListPrice)
{
    EXPECT_EQ(w->windowTitle(), "专柜销售");
    EXPECT_EQ(find<QWidget>("Command2")->property("text").toString(), "导入数据");
    fx.messages().answerYes();
    find<QToolBar>("toolbar")->findChild<QAction*>("add")->trigger();
    EXPECT_EQ(fx.messages().last(), "确定要添加新的专柜销售单据号吗?");
    find<QLineEdit>("barcodetxt")->setFocus();
    EXPECT_EQ(fx.messages().last(), "请选择专柜");
    auto* combo = find<QComboBox>("Combo_id");
    combo->setFocus();
    combo->setCurrentIndex(0);

    auto* list = find<QLabel>("PriceLab");
    EXPECT_EQ(list->text(), "￥0.00");
    auto* barcode = find<QLineEdit>("barcodetxt");
    barcode->setFocus();
    QTest::keyClicks(barcode, "S1");
    QTest::keyClick(barcode, Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("amountlab")->text(), "最大库存：10");
    EXPECT_EQ(find<QLabel>("amountlab1")->text(), "已销售：0");
    EXPECT_EQ(find<QLineEdit>("discounttxt")->text(), "1");
    EXPECT_EQ(list->text(), "￥100.00");

    typeAndLeave("pricetxt", "80");
    EXPECT_EQ(find<QLineEdit>("discounttxt")->text(), "0.80");
    typeAndLeave("discounttxt", "0.9");
    EXPECT_EQ(find<QLineEdit>("pricetxt")->text(), "90.00");

    // Enter in an empty discount box writes 0.00; the quantity box takes a point.
    auto* discount = find<QLineEdit>("discounttxt");
    discount->setFocus();
    discount->clear();
    QTest::keyClick(discount, Qt::Key_Return);
    EXPECT_EQ(discount->text(), "0.00");
    auto* qty = find<QLineEdit>("amounttxt");
    qty->clear();
    QTest::keyClicks(qty, "1.5x");
    EXPECT_EQ(qty->text(), "1.5");

    // A confirmed line keeps the list price beside the charged one.
    typeAndLeave("pricetxt", "80");
    qty->setFocus();
    qty->clear();
    QTest::keyClicks(qty, "2");
    QTest::keyClick(qty, Qt::Key_Return);
    EXPECT_EQ(fx.main().rows("SELECT price, x_price, discount, amount1, summoneny FROM zhuangui_body_sale"),
              (std::vector<QVariantList>{{100.0, 80.0, 0.8, 2.0, 160.0}}));
    EXPECT_EQ(list->text(), "现价");
}

// The collector import through the window's 导入数据 button: it needs a
// counter and a document, writes sales lines at the list price on the head's
// counter, holds their quantities as pending there and calls the window back.
TEST_F(CounterSaleWindowTest, ImportButtonWritesSalesLinesOnTheCounter)
{
    const QString path = fx.programFolder() + "/sale.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a,S1\r\n\r\nb,S1\r\n");
    f.close();
    txtform::setFileChooser([path] { return path; });
    auto* button = find<QPushButton>("Command2");
    auto importClick = [&] {
        find<QRadioButton>("Option2")->setChecked(true);
        button->click();
    };

    // A counter named but no document to import into.
    auto* combo = find<QComboBox>("Combo_id");
    combo->setEditText("12");
    importClick();
    EXPECT_EQ(fx.messages().last(), "单号未建立！");
    fx.messages().answerYes();
    find<QToolBar>("toolbar")->findChild<QAction*>("add")->trigger();
    importClick();
    EXPECT_EQ(fx.messages().last(), "专柜未选！");
    combo->setFocus();
    combo->setCurrentIndex(0);
    button->setFocus(); // leaves the counter box, as the click does
    importClick();
    EXPECT_EQ(fx.messages().last(), "导入完毕！");
    EXPECT_EQ(fx.main().rows("SELECT idname, price, x_price, discount, amount1, summoneny FROM zhuangui_body_sale"),
              (std::vector<QVariantList>{{"12", 100.0, 100.0, 1.0, 3.0, 300.0}}));
    EXPECT_EQ(fx.main().value("SELECT amount1 FROM zhuangui_amount WHERE barcode = 'S1' AND idname = '12'").toDouble(), 3);
    // Called back: the grid and totals show the imported line.
    EXPECT_EQ(find<QLabel>("Sumnumlab")->text(), "3");
    txtform::setFileChooser({});
}

} // namespace
