// The delivery window driven as a user drives it: the counter combo, the
// stock labels and discount box of line entry, posting, print and reversal.
#include "documents/documentwindows.h"
#include "documents/zhuangui_form.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace documents;

namespace {

// Takes one delivery of article D1 through its whole life in a single test: entry, posting, print
// and reversal. Each stage builds on the previous one, so a failure early on usually brings later
// ones with it. Quantities are followed in three places: the pieces held in company_amount, the
// company's stock and the counter's stock. The helpers send the keys and clicks a user would, and
// the test then reads the tables directly.
class DeliveryWindowTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        // The id is given explicitly because the combo entry "12|一号柜" and the stored head id are
        // checked against it.
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (12, '一号柜')");
        fx.addArticle("D1", "外套", "20.00", "8.00");
        fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'D1', 8, 10, 80)");
        fx.main().exec("INSERT INTO company_amount (barcode, idname, amountkc, amount1) VALUES ('D1', '', 10, 0)");
        registerDocumentWindows();
        w = qobject_cast<zhuangui_form*>(testkit::openWindow("zhuangui_form"));
        ASSERT_TRUE(w);
    }
    void TearDown() override { shell::unloadAllWindows(); }

    template <class T> T* find(const char* name) { return testkit::child<T>(w, name); }
    // A disabled action ignores trigger(), which would otherwise show up only as a puzzling
    // failure further on. The ASSERT leaves just this helper; the test itself goes on.
    void click(const char* bar, const char* k)
    {
        QAction* a = find<QToolBar>(bar)->findChild<QAction*>(QString::fromLatin1(k));
        ASSERT_TRUE(a->isEnabled()) << bar << "/" << k << " is disabled";
        a->trigger();
    }
    // Enter in the barcode box is what starts the lookup that fills price, discount and stock
    // labels.
    void lookUp(const char* barcode)
    {
        auto* b = find<QLineEdit>("barcodetxt");
        b->setFocus();
        b->clear();
        QTest::keyClicks(b, QString::fromLatin1(barcode));
        QTest::keyClick(b, Qt::Key_Return);
    }
    // Enter in the quantity box confirms the whole line, with whatever price and discount the
    // other boxes hold by then.
    void confirm(const char* qty)
    {
        auto* a = find<QLineEdit>("amounttxt");
        a->clear();
        QTest::keyClicks(a, QString::fromLatin1(qty));
        QTest::keyClick(a, Qt::Key_Return);
    }
    // Pieces held by confirmed lines, which are not yet taken out of the stock itself.
    double pending() { return fx.main().value("SELECT amount1 FROM company_amount WHERE barcode = 'D1'").toDouble(); }

    QPointer<zhuangui_form> w;
};

TEST_F(DeliveryWindowTest, DeliveryEnteredPostedPrintedAndReversed)
{
    EXPECT_EQ(w->windowTitle(), "专柜进货");
    EXPECT_FALSE(find<QPushButton>("addbarcodecmd")->isVisible());
    EXPECT_EQ(find<QPushButton>("cmdpandian")->text(), "数据导入(&D)");
    fx.messages().answerYes();
    click("toolbar", "add");
    EXPECT_EQ(fx.messages().last(), "确定要添加新的专柜进货单据号吗?");

    // No barcode before a counter is chosen.
    auto* combo = find<QComboBox>("Combo_id");
    // Focusing the box is enough to raise the message, and the window sends the focus back to the
    // counter combo.
    find<QLineEdit>("barcodetxt")->setFocus();
    EXPECT_EQ(fx.messages().last(), "请选择专柜！");
    EXPECT_TRUE(combo->hasFocus());

    // A typed text that is no item of the list names no counter.
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), "12|一号柜");
    combo->setFocus();
    // The text has the form of a list entry but matches none, so leaving the combo must store no
    // id.
    combo->setEditText("99|无");
    find<QLineEdit>("pricetxt")->setFocus();
    EXPECT_TRUE(fx.main().value("SELECT id FROM zhuangui_head").isNull());
    // The Yes lets the save go ahead as far as the counter check, which then stops it; the
    // document stays open for entry.
    fx.messages().answerYes();
    click("toolbar", "save");
    EXPECT_EQ(fx.messages().last(), "请选择专柜！");

    combo->setFocus();
    // Picking the item and leaving the combo stores id 12 in the head, after which the combo shows
    // the name alone.
    combo->setCurrentIndex(0);
    find<QLineEdit>("pricetxt")->setFocus();
    EXPECT_EQ(fx.main().value("SELECT id FROM zhuangui_head").toString(), "12");
    EXPECT_EQ(combo->currentText(), "一号柜");

    lookUp("D1");
    EXPECT_EQ(find<QLabel>("amountlab")->text(), "公司库存：10");
    EXPECT_EQ(find<QLabel>("amountlab1")->text(), "已进货：0");
    EXPECT_EQ(find<QLineEdit>("pricetxt")->text(), "20.00");
    EXPECT_EQ(find<QLineEdit>("discounttxt")->text(), "1");
    // One more than the 10 in stock: the line is refused and nothing is held.
    confirm("11");
    EXPECT_EQ(fx.messages().last(), "公司库存不足！");
    EXPECT_DOUBLE_EQ(pending(), 0);

    // The discount box sets the price from the list price.
    auto* discount = find<QLineEdit>("discounttxt");
    discount->setFocus();
    discount->clear();
    QTest::keyClicks(discount, "0.5");
    // Leaving the discount box sets the price: 20.00 x 0.5 = 10.00.
    find<QLineEdit>("amounttxt")->setFocus();
    EXPECT_EQ(find<QLineEdit>("pricetxt")->text(), "10.00");
    // This replaces the refused 11 with 3, which gives 3 x 10.00 = 30.00 and 3 pieces held.
    confirm("3");
    EXPECT_DOUBLE_EQ(pending(), 3);
    EXPECT_TRUE(find<QLabel>("amountlab")->text().isEmpty());
    auto* grid = find<QTableView>("DBGrid");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 12).data().toString(), "50.00%");
    EXPECT_EQ(find<QLabel>("SumMonenyLab")->text(), "￥30.00");

    fx.messages().answerYes();
    click("toolbar", "save");
    fx.messages().answerYes();
    // Posting follows saving, and each asks its own question, so each needs its own queued Yes.
    // The 3 pieces then appear in the stock of counter 12.
    click("toolbar", "jizhang");
    EXPECT_EQ(fx.messages().last(), "确定要记帐吗？数据将不能修改！");
    EXPECT_DOUBLE_EQ(fx.main().value("SELECT amount1 FROM zhuangui_kc_body WHERE idname = '12'").toDouble(), 3);

    module1().gCompanyName = QStringLiteral("本公司");
    module1().gCompanyAddress = QStringLiteral("城南路1号");
    // Clearing first makes sure that the texts checked below come from this print.
    report::clearLastReport();
    click("toolbar", "print");
    const report::Rendered& r = report::lastReport();
    EXPECT_TRUE(r.reportFile.endsWith("inzhuangui.rpt"));
    for (const char* t : {"ZGJH00001", "本公司", "城南路1号", "一号柜", "外套", "￥30.00"})
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(t))) << t << "\n" << r.text.toStdString();

    fx.messages().answerYes();
    // The reversal undoes the stock movement, taking the counter from 3 back to 0 and the company
    // back to 10. It also opens a copy numbered with _1 for editing.
    click("toolbar", "chonghong");
    EXPECT_EQ(w->mode(), document_form::Mode::EditEntry);
    EXPECT_EQ(fx.main().value("SELECT table1 FROM zhuangui_head WHERE flag = '冲'").toString(), "ZGJH00001_1");
    EXPECT_DOUBLE_EQ(fx.main().value("SELECT amount1 FROM zhuangui_kc_body WHERE idname = '12'").toDouble(), 0);
    EXPECT_DOUBLE_EQ(fx.main().value("SELECT amount1 FROM company_kc_body WHERE barcode = 'D1'").toDouble(), 10);
    EXPECT_DOUBLE_EQ(pending(), 3); // the copy's line holds its pieces again
}

} // namespace
