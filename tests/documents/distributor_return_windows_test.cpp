// The distributor return window driven as a user drives it: the entry
// texts in their order, the reversal question and the print header.
#include "documents/documentwindows.h"
#include "documents/supplier_back_form.h"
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
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace documents;

namespace {

// Opens the real window and works it through its toolbars, boxes and keys, checking message texts,
// labels and tables after each step. SetUp has to insert the stock and the older return before the
// window opens, since it opens on that return. The single test is one long sequence: add,
// refusals, entry, save, post, print, reverse. Each step relies on the document state left by the
// one before, so steps can't be reordered or dropped freely.
class DistributorReturnWindowTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.main().exec("INSERT INTO saler_base (saler_id, name) VALUES (1, '华东商贸')");
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.main().exec("INSERT INTO saler_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                       "VALUES ('0', 'A', '1', 50, 3, 150)");
        fx.main().exec("INSERT INTO saler_amount (barcode, idname, amountkc, amount1) VALUES ('A', '1', 3, 0)");
        // An older return the window opens on.
        fx.main().exec("INSERT INTO saler_back_head (table1, date, id) VALUES ('JXSTH00001', '2026-01-02', '1')");
        // The windows must be registered before one can be opened by its name.
        registerDocumentWindows();
        w = qobject_cast<supplier_back_form*>(testkit::openWindow("supplier_back_form"));
        ASSERT_TRUE(w);
    }
    // Runs while fx still exists, so the window is unloaded before the databases it works on go
    // away.
    void TearDown() override { shell::unloadAllWindows(); }

    template <class T> T* find(const char* name) { return testkit::child<T>(w, name); }
    // Both names are Qt object names and must match exactly, since findChild returns null when
    // nothing fits.
    void key(const char* toolbar, const char* k) { find<QToolBar>(toolbar)->findChild<QAction*>(k)->trigger(); }
    void type(const char* box, const QString& text)
    {
        auto* b = find<QLineEdit>(box);
        // Focus comes first so that leaving the previous box and entering this one raise the same
        // events as for a user; clearing keeps a new quantity from being appended to a refused
        // one.
        b->setFocus();
        b->clear();
        QTest::keyClicks(b, text);
    }

    // A QPointer turns null by itself once the window is destroyed, so it can't dangle after the
    // unload.
    QPointer<supplier_back_form> w;
};

TEST_F(DistributorReturnWindowTest, EntryPostingReversalAndPrint)
{
    EXPECT_EQ(w->windowTitle(), "经销商退货系统");
    EXPECT_EQ(shell::rowDeleteWindow(w->kind().rowDeleteCode), "supplier_back_form");
    // Adding sets the picker to today; neither answer dates the head shown before.
    fx.messages().answerNo();
    // trigger() runs the button's handler before it returns, so the answer to its question has to
    // be set beforehand.
    key("toolbar", "add");
    EXPECT_EQ(fx.messages().last(), "确定要添加新的经销商退货单据号吗?");
    fx.messages().answerYes();
    key("toolbar", "add");
    EXPECT_EQ(fx.main().value("SELECT date FROM saler_back_head WHERE no1 = 1").toString(), "2026-01-02");
    EXPECT_EQ(fx.main().value("SELECT table1 FROM saler_back_head WHERE no1 = 2").toString(), "JXSTH00002");
    // These refusals need a head without a distributor, so they come before the combo is touched.
    key("toolbar", "save");
    EXPECT_EQ(fx.messages().last(), "请选择退货经销商！");
    find<QLineEdit>("barcodetxt")->setFocus();
    EXPECT_EQ(fx.messages().last(), "请选择退货经销商！");

    auto* combo = find<QComboBox>("Combo_id");
    combo->setFocus();
    combo->setCurrentIndex(0);
    type("barcodetxt", "A");
    // Return looks the barcode up: 3 is the counter's stock, 0 its pending quantity. The price is
    // filled in too, as the test never types one.
    QTest::keyClick(find<QLineEdit>("barcodetxt"), Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("amountlab_1")->text(), "最大库存：3");
    EXPECT_EQ(find<QLabel>("amountlab1")->text(), "已退货：0");
    // 4 exceeds the stock of 3 and is refused; 2 then fits.
    type("amounttxt", "4");
    key("Toolbar2", "ok");
    EXPECT_EQ(fx.messages().last(), "库存不足，请检查输入的退货数量！");
    type("amounttxt", "2");
    key("Toolbar2", "ok");
    EXPECT_EQ(fx.main().value("SELECT amount1 || '/' || idname FROM saler_back_body").toString(), "2.0/1");
    // 2 pieces at the article's price of 100, not at the stock row's 50.
    EXPECT_EQ(find<QLabel>("MonenyLab")->text(), "￥200.00");

    fx.messages().answerYes();
    key("toolbar", "save");
    fx.messages().answerYes();
    key("toolbar", "jizhang");
    EXPECT_EQ(fx.messages().last(), "确定要记帐吗");
    // Posting takes 2 of the 3 pieces and values the one left at the return's price: 1 x 100, not
    // the former 50.
    EXPECT_EQ(fx.main().value("SELECT amount1 || '/' || summoneny FROM saler_kc_body").toString(), "1.0/100.0");

    module1().gCompanyName = QStringLiteral("本公司");
    module1().gCompanyTel = QStringLiteral("021-1");
    module1().gCompanyAddress = QStringLiteral("东街1号");
    // Forgets any report printed earlier, so the file name checked below can only come from this
    // print.
    report::clearLastReport();
    key("toolbar", "print");
    // The sides are swapped against a purchase print: the distributor is Company_in and the own
    // company Company_out, while Fax_out carries a date. COALESCE is needed because one NULL would
    // turn the whole joined text into NULL; the three empty columns show as the "//".
    EXPECT_EQ(fx.main()
                  .value("SELECT table1 || '/' || Company_in || '/' || Company_out || '/' || Tel_out || '/' || "
                         "Address_out || '/' || Fax_out || '/' || COALESCE(Tel_in, '') || COALESCE(Fax_in, '') || "
                         "COALESCE(Address_in, '') || '/' || Num || '/' || Moneny FROM report_head")
                  .toString(),
              "JXSTH00002/华东商贸/本公司/021-1/东街1号/" + shell::today().toString("yyyy-MM-dd") + "//2/￥200.00");
    EXPECT_TRUE(report::lastReport().reportFile.endsWith("backsaler.rpt"));

    fx.messages().answerYes();
    key("toolbar", "chonghong");
    EXPECT_EQ(fx.messages().last(), "确定要冲红吗");
    // The reversal takes the next no1, 3, but its number is built from the reversed document's,
    // not from its own no1.
    EXPECT_EQ(fx.main().value("SELECT table1 || '/' || flag FROM saler_back_head WHERE no1 = 3").toString(),
              "JXSTH00002_1/冲");
    // All 3 pieces are back, yet worth 3 x 100 = 300 rather than the 150 seeded, because the row
    // keeps the return's price.
    EXPECT_EQ(fx.main().value("SELECT amount1 || '/' || summoneny FROM saler_kc_body").toString(), "3.0/300.0");
}

} // namespace
