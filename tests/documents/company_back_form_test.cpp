// The company return window driven as a user drives it: its own control
// names, the remark box, the entry texts in their order, posting, printing
// and the import button.
#include "documents/company_back_form.h"
#include "documents/documentwindows.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/clock.h"
#include "shell/module1.h"
#include "shell/rowdelete.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace documents;

namespace {

// These tests open the company return window on a small stock (one supplier, ten pieces of A worth
// 400) and work it through its toolbar actions and input boxes. Results are read from three
// places: the labels, the recorded messages and the database rows. SetUp puts the rows in and
// registers the windows before it opens one, and every helper looks controls up below that one
// window. The first test takes a return from entry to posting, and the second follows a saved
// return into the printed header.
class CompanyReturnWindowTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.main().exec("INSERT INTO supplier_base (supplier_id, name) VALUES (1, '华衣')");
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'A', 40, 10, 400)");
        fx.main().exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES ('A', 10, 0)");
        registerDocumentWindows();
        w = qobject_cast<company_back_form*>(testkit::openWindow("company_back_form"));
        ASSERT_TRUE(w);
    }
    void TearDown() override { shell::unloadAllWindows(); }

    template <class T> T* find(const char* name) { return testkit::child<T>(w, name); }
    void key(const char* toolbar, const char* k) { find<QToolBar>(toolbar)->findChild<QAction*>(k)->trigger(); }
    void type(const char* box, const QString& text) { testkit::retype(find<QLineEdit>(box), text); }

    // A QPointer turns null when the window is destroyed, so it cannot dangle once TearDown has
    // unloaded the windows.
    QPointer<company_back_form> w;
};

TEST_F(CompanyReturnWindowTest, EntryShowsStockAndWritesTheLineWithItsRemark)
{
    EXPECT_EQ(w->windowTitle(), "公司退货系统");
    for (const char* name : {"DBGrid2", "DBGrid1", "amountlab_0", "MonenyLab", "amountlab_1", "amountlab1", "memotxt"})
        EXPECT_TRUE(testkit::child<QWidget>(w, name)) << name;
    EXPECT_EQ(find<QPushButton>("Command1")->text(), "数据导入");
    EXPECT_EQ(find<QToolBar>("toolbar")->findChild<QAction*>("sql")->text(), "查询") << "this window's caption of the query key";

    // The answer is set before the key because trigger() runs the handler at once, and the
    // question comes up inside that call.
    fx.messages().answerYes();
    key("toolbar", "add");
    EXPECT_EQ(fx.messages().last(), "确定要添加新的公司退货单据号吗?");
    // New mode keeps the new document current: the head list is locked.
    EXPECT_FALSE(find<QTableView>("DBGrid2")->isEnabled());
    // Without a supplier, merely entering the barcode box already complains. The ok key below
    // refuses as well, with a slightly different text, so the two checks are told apart by their
    // wording.
    find<QLineEdit>("barcodetxt")->setFocus();
    EXPECT_EQ(fx.messages().last(), "请选择供应商！");
    key("Toolbar2", "ok");
    EXPECT_EQ(fx.messages().last(), "请先选择供应商！");

    auto* combo = find<QComboBox>("Combo_id");
    combo->setFocus();
    combo->setCurrentIndex(0);
    type("barcodetxt", "A");
    QTest::keyClick(find<QLineEdit>("barcodetxt"), Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("amountlab_1")->text(), "最大库存：10");
    EXPECT_EQ(find<QLabel>("amountlab1")->text(), "已退货：0");
    // The proposed price is the article's 100.00, not the 40 of the stock row.
    EXPECT_EQ(find<QLineEdit>("pricetxt")->text(), "100.00");
    find<QLineEdit>("memotxt")->setText(QStringLiteral("破损"));
    type("amounttxt", "3");
    key("Toolbar2", "ok");
    // One string checks the whole line: 3 pieces, the remark, and the supplier's id without the
    // name. The quantity is a real number, hence "3.0".
    EXPECT_EQ(fx.main().value("SELECT amount1 || '/' || memo || '/' || idname FROM company_back_body").toString(),
              "3.0/破损/1");
    EXPECT_TRUE(find<QLineEdit>("memotxt")->text().isEmpty());
    EXPECT_EQ(find<QLabel>("amountlab_0")->text(), "3");
    EXPECT_EQ(find<QLabel>("MonenyLab")->text(), "￥300.00");

    // The collector input keeps the remark box and shows the import button.
    find<QRadioButton>("Option2")->click();
    EXPECT_TRUE(find<QLineEdit>("memotxt")->isVisible());
    EXPECT_FALSE(find<QLineEdit>("barcodetxt")->isVisible());
    EXPECT_TRUE(find<QPushButton>("Command1")->isVisible());

    fx.messages().answerYes();
    key("toolbar", "save");
    EXPECT_EQ(fx.messages().last(), "确定保存吗？");
    fx.messages().answerYes();
    key("toolbar", "jizhang");
    EXPECT_EQ(fx.messages().last(), "确定要记帐吗");
    // Posting takes the money out at the line's price: 400 - 3 x 100 = 100. At the stock price of
    // 40 it would have left 280.
    EXPECT_EQ(fx.main().value("SELECT amount1 || '/' || summoneny FROM company_kc_body").toString(), "7.0/100.0");
}

TEST_F(CompanyReturnWindowTest, PrintPutsTheCompanyInAndTheSupplierOut)
{
    module1().gCompanyName = QStringLiteral("本公司");
    fx.messages().answerYes();
    key("toolbar", "add");
    // Saving a new return that has no supplier yet is refused, so the supplier is chosen before
    // the second save.
    key("toolbar", "save");
    EXPECT_EQ(fx.messages().last(), "请选择退货商！");
    auto* combo = find<QComboBox>("Combo_id");
    combo->setFocus();
    combo->setCurrentIndex(0);
    find<QLineEdit>("barcodetxt")->setFocus();
    fx.messages().answerYes();
    key("toolbar", "save");
    // Forgetting the previous report first ensures that the file name checked below comes from
    // this print.
    report::clearLastReport();
    key("toolbar", "print");
    // Goods go from the supplier's side to the company's in this header, and Fax_out carries the
    // day's date instead of a number.
    EXPECT_EQ(fx.main().value("SELECT Company_in || '/' || Company_out || '/' || Fax_out FROM report_head").toString(),
              "本公司/华衣/" + shell::today().toString("yyyy-MM-dd"));
    EXPECT_TRUE(report::lastReport().reportFile.endsWith("backcompany.rpt"));
    // The line pop-up of this window carries code 7.
    EXPECT_EQ(shell::rowDeleteWindow(w->kind().rowDeleteCode), "company_back_form");
}

} // namespace
