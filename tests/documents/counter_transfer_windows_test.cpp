// The counter transfer windows driven as a user drives them: the two
// counter boxes and their refusals, entry with price and rate, posting and
// the print; the combined query's panel; the reference window's query.
#include "documents/documentwindows.h"
#include "documents/zhuangui_diaohuo.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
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

// Drives the transfer window, its query window and the reference window through their own controls
// and reads the outcome from message texts, labels and tables. Each test starts with the transfer
// window open, two counters, and ten pieces of both articles at counter 1 only. The helpers
// imitate a user: they press toolbar keys, retype boxes and move the focus, because much of the
// window's work happens when a box is left. Answers to questions are queued before the key that
// raises them.
class CounterTransferWindowTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name, tele, fax, address) VALUES "
                       "(1, '一号柜', '111', 'F1', '东街'), (3, '三号柜', '333', 'F3', '西街')");
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.addArticle("B", "长裤", "128", "40.00");
        // Counter 3 gets no stock row for either article, so whatever it holds later was put there
        // by posting.
        for (const char* barcode : {"A", "B"}) {
            fx.main().exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                           "VALUES ('0', ?, '1', 100, 10, 1000)",
                           {barcode});
            fx.main().exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES (?, '1', 10, 0)",
                           {barcode});
        }
        // Windows are opened by name, so they have to be registered first. The cast leaves w null
        // if the name opens another type, and the assertion stops the test there.
        registerDocumentWindows();
        w = qobject_cast<zhuangui_diaohuo*>(testkit::openWindow("zhuangui_diaohuo"));
        ASSERT_TRUE(w);
    }
    // Windows are unloaded here, before the fixture object and the database it holds are
    // destroyed.
    void TearDown() override { shell::unloadAllWindows(); }

    template <class T> T* find(const char* name) { return testkit::child<T>(w, name); }
    // The key is looked up by its object name and used at once, so it must exist on that toolbar.
    void key(const char* toolbar, const char* k) { find<QToolBar>(toolbar)->findChild<QAction*>(k)->trigger(); }
    void type(const char* box, const QString& text) { testkit::retype(find<QLineEdit>(box), text); }
    void choose(const char* box, const QString& name)
    {
        auto* combo = find<QComboBox>(box);
        // The box needs the focus before its index changes; without it, moving to the price box
        // would not count as leaving this one, and the counter would not be written.
        combo->setFocus();
        combo->setCurrentIndex(combo->findText(name));
        find<QLineEdit>("pricetxt")->setFocus(); // leaving the box writes the counter
    }

    // Becomes null by itself when the window is deleted, so it cannot dangle after the windows are
    // unloaded.
    QPointer<zhuangui_diaohuo> w;
};

TEST_F(CounterTransferWindowTest, EntryPostingAndPrint)
{
    EXPECT_EQ(w->windowTitle(), "专柜调货单");
    EXPECT_EQ(shell::rowDeleteWindow(w->kind().rowDeleteCode), "zhuangui_diaohuo");
    EXPECT_EQ(find<QComboBox>("idname1")->count(), 2) << "the counter boxes list names";
    fx.messages().answerYes();
    key("toolbar", "add");
    EXPECT_EQ(fx.messages().last(), "要添加新的专柜调货单据号吗？");
    // Saving and entering the barcode box both ask for the sender first and for the receiver once
    // the sender is set, each with its own wording.
    key("toolbar", "save");
    EXPECT_EQ(fx.messages().last(), "调出专柜为选！");
    find<QLineEdit>("barcodetxt")->setFocus();
    EXPECT_EQ(fx.messages().last(), "请选择调出专柜！");
    choose("idname1", "一号柜");
    key("toolbar", "save");
    EXPECT_EQ(fx.messages().last(), "调入专柜未选！");
    find<QLineEdit>("barcodetxt")->setFocus();
    EXPECT_EQ(fx.messages().last(), "请选择调入专柜！");
    choose("idname2", "三号柜");
    EXPECT_EQ(fx.main().value("SELECT id || '>' || id1 FROM zhuangui_diaohuo_head").toString(), "一号柜>三号柜");

    type("barcodetxt", "A");
    // Return looks the barcode up at the sender and fills the stock labels, which the entry needs
    // before a price or rate can be worked out.
    QTest::keyClick(find<QLineEdit>("barcodetxt"), Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("amountlab")->text(), "最大库存：10");
    EXPECT_EQ(find<QLabel>("amountlab1")->text(), "已调货：0");
    type("pricetxt", "80");
    // Leaving the price box formats the price and derives the rate, 80 / 100 = 0.80.
    find<QLineEdit>("amounttxt")->setFocus();
    EXPECT_EQ(find<QLineEdit>("discounttxt")->text(), "0.80");
    EXPECT_EQ(find<QLineEdit>("pricetxt")->text(), "80.00");
    // One piece more than the stock of 10. The refused entry stays in the boxes, so only the
    // quantity is typed again below.
    type("amounttxt", "11");
    key("Toolbar2", "ok");
    EXPECT_EQ(fx.messages().last(), "库存不足，不能调货");
    type("amounttxt", "2");
    key("Toolbar2", "ok");
    EXPECT_EQ(fx.main().value("SELECT amount1 || '/' || price || '/' || idtxt || '>' || idtxt1 "
                              "FROM zhuangui_diaohuo_body")
                  .toString(),
              "2.0/80.0/一号柜>三号柜");
    // 2 pieces at the typed 80, not at the list price of 100.
    EXPECT_EQ(find<QLabel>("SumMonenyLab")->text(), "￥160.00");
    EXPECT_EQ(find<QTableView>("DBGrid1")->model()->columnCount(), 16);

    // A rate of .5 on a list price of 128 gives the price 64.00.
    type("barcodetxt", "B");
    QTest::keyClick(find<QLineEdit>("barcodetxt"), Qt::Key_Return);
    // The calculation also runs the other way: leaving the rate box sets the price, 0.5 x 128 =
    // 64.
    type("discounttxt", ".5");
    find<QLineEdit>("amounttxt")->setFocus();
    EXPECT_EQ(find<QLineEdit>("pricetxt")->text(), "64.00");
    // Leaving the price box: an empty box reads 0; the list price leaves the rate as it was.
    const struct {
        const char *price, *wantPrice, *wantRate;
    } priceCases[] = {{"", "0.00", "0.00"}, {"128", "128.00", "0.50"}, {"96", "96.00", "0.75"}};
    for (const auto& c : priceCases) {
        // The rate is set back in every round because the round before may have changed it;
        // otherwise 128 would be seen to keep 0.00 instead of 0.50. For 96 the rate is 96 / 128 =
        // 0.75.
        type("discounttxt", "0.50");
        type("pricetxt", c.price);
        find<QLineEdit>("amounttxt")->setFocus();
        EXPECT_EQ(find<QLineEdit>("pricetxt")->text(), c.wantPrice) << c.price;
        EXPECT_EQ(find<QLineEdit>("discounttxt")->text(), c.wantRate) << c.price;
    }

    // B was looked up and priced but never confirmed with ok, so saving finds a line still in
    // entry and needs a second answer.
    fx.messages().answerYes();
    fx.messages().answerNo(); // the unfinished line is dropped
    key("toolbar", "save");
    fx.messages().answerYes();
    key("toolbar", "jizhang");
    EXPECT_EQ(fx.messages().last(), "记帐后将不能修改，请小心操作！要记帐吗？");
    // Posting moves the 2 pieces: 10 - 2 = 8 stay at counter 1, and counter 3 receives a stock row
    // of its own.
    EXPECT_EQ(fx.main().value("SELECT group_concat(idname || ':' || amount1, ' ') FROM zhuangui_kc_body "
                              "WHERE barcode = 'A'")
                  .toString(),
              "1:8.0 3:2.0");
    key("toolbar", "edit");
    EXPECT_EQ(fx.messages().last(), "已记帐，不能修改！");
    key("toolbar", "del");
    EXPECT_EQ(fx.messages().last(), "已记帐不能删除！");

    // Forgets any earlier report, so that the file name checked below can only come from this
    // print.
    report::clearLastReport();
    key("toolbar", "print");
    // The totals of 2 pieces and 160.00 also show that the dropped line of B did not reach the
    // document.
    EXPECT_EQ(fx.main().value("SELECT Company_out || '/' || Tel_out || '/' || Company_in || '/' || Fax_in || '/' || "
                              "Num || '/' || Moneny FROM report_head")
                  .toString(),
              "一号柜/111/三号柜/F3/2/￥160.00");
    EXPECT_TRUE(report::lastReport().reportFile.endsWith("diaohuozhuangui.rpt"));
}

TEST_F(CounterTransferWindowTest, QueryAndReferenceWindows)
{
    fx.messages().answerYes();
    key("toolbar", "add");
    choose("idname1", "一号柜");
    choose("idname2", "三号柜");
    type("barcodetxt", "A");
    QTest::keyClick(find<QLineEdit>("barcodetxt"), Qt::Key_Return);
    // The price is not typed here; the entry uses what the lookup put into the box.
    type("amounttxt", "3");
    key("Toolbar2", "ok");

    ASSERT_TRUE(testkit::openWindow("zhuangui_diaohuo_query"));
    const auto control = [](const char* name) { return testkit::control("zhuangui_diaohuo_query", name); };
    // The document is still unposted, so the query is set to take posted and unposted ones alike.
    testkit::set(control("jizhangtxt"), "全部");
    testkit::set(control("idcom1"), "三号柜");
    // Clears the messages of the entry above, so that the empty list below shows that a query with
    // a result says nothing.
    fx.messages().clear();
    testkit::click(testkit::toolbarKey("zhuangui_diaohuo_query", "Toolbar2", "sql"));
    EXPECT_TRUE(fx.messages().texts().isEmpty());
    EXPECT_EQ(testkit::gridRows(control("DBGrid1")), 1);
    // The panel shows the found document's counters by name, the receiver too, although its box is
    // called an id.
    EXPECT_EQ(testkit::text(control("zhuanguinametxt")), "一号柜");
    EXPECT_EQ(testkit::text(control("zhuanguiidtxt1")), "三号柜");
    // The receiver condition is still set, so this asks for transfers from counter 3 to itself,
    // and there are none.
    testkit::set(control("idcom"), "三号柜");
    testkit::click(testkit::toolbarKey("zhuangui_diaohuo_query", "Toolbar2", "sql"));
    EXPECT_EQ(fx.messages().last(), "没有查询的记录！");

    ASSERT_TRUE(testkit::openWindow("reference"));
    testkit::set(testkit::control("reference", "barcode"), "A");
    testkit::click(testkit::toolbarKey("reference", "Toolbar2", "sql"));
    EXPECT_EQ(fx.messages().last(), "查询结束！");
    // One row, for counter 1: the unposted transfer has given counter 3 no stock of A.
    EXPECT_EQ(testkit::gridRows(testkit::control("reference", "DBGrid1")), 1);
    report::clearLastReport();
    testkit::click(testkit::toolbarKey("reference", "Toolbar2", "print"));
    EXPECT_TRUE(report::lastReport().reportFile.endsWith("reference.rpt"));
}

} // namespace
