// The counter return window and its combined query, driven as a user
// drives them: the entry texts in their order, the print header, and the
// query's messages, panel and print.
#include "documents/documentwindows.h"
#include "documents/zhuangui_back_form.h"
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

// Two fixtures share the file. The first opens the counter return window on three pieces of stock
// and takes one return from the refused entries through posting to the print header. The second
// fills the tables with four dated documents and checks how the combined query window selects,
// reports and prints them. Both go through the window's controls and then read labels, recorded
// messages and tables, so the order of the steps matters: each test continues from the state the
// step before it left.
class CounterReturnWindowTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (1, '东门')");
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.main().exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                       "VALUES ('0', 'A', '1', 50, 3, 150)");
        fx.main().exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES ('A', '1', 3, 0)");
        registerDocumentWindows();
        w = qobject_cast<zhuangui_back_form*>(testkit::openWindow("zhuangui_back_form"));
        ASSERT_TRUE(w);
    }
    void TearDown() override { shell::unloadAllWindows(); }

    template <class T> T* find(const char* name) { return testkit::child<T>(w, name); }
    void key(const char* toolbar, const char* k) { find<QToolBar>(toolbar)->findChild<QAction*>(k)->trigger(); }
    // Focuses and empties the box before sending real key strokes, so the window's key and edit
    // handling runs as it does for a user, and a second call replaces the earlier text.
    void type(const char* box, const QString& text)
    {
        auto* b = find<QLineEdit>(box);
        b->setFocus();
        b->clear();
        QTest::keyClicks(b, text);
    }

    QPointer<zhuangui_back_form> w;
};

TEST_F(CounterReturnWindowTest, EntryPostingAndPrint)
{
    EXPECT_EQ(w->windowTitle(), "专柜退货系统");
    EXPECT_EQ(shell::rowDeleteWindow(w->kind().rowDeleteCode), "zhuangui_back_form");
    fx.messages().answerYes();
    key("toolbar", "add");
    EXPECT_EQ(fx.messages().last(), "确定要添加新的专柜退货单据号吗?");
    EXPECT_FALSE(find<QTableView>("DBGrid2")->isEnabled());
    // Saving and entering the barcode box both need a counter, but each has its own message, so
    // both are tried before one is chosen.
    key("toolbar", "save");
    EXPECT_EQ(fx.messages().last(), "请选择退货专柜！");
    find<QLineEdit>("barcodetxt")->setFocus();
    EXPECT_EQ(fx.messages().last(), "请选择专柜！");

    auto* combo = find<QComboBox>("Combo_id");
    combo->setFocus();
    combo->setCurrentIndex(0);
    type("barcodetxt", "A");
    QTest::keyClick(find<QLineEdit>("barcodetxt"), Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("amountlab_1")->text(), "最大库存：3");
    EXPECT_EQ(find<QLabel>("amountlab1")->text(), "已退货：0");
    // Four is one more than the counter's stock of 3. The entry is refused and writes no line,
    // which is why the table holds just the 2 of the next attempt.
    type("amounttxt", "4");
    key("Toolbar2", "ok");
    EXPECT_EQ(fx.messages().last(), "专柜库存不足！");
    type("amounttxt", "2");
    key("Toolbar2", "ok");
    EXPECT_EQ(fx.main().value("SELECT amount1 || '/' || idname FROM zhuangui_back_body").toString(), "2.0/1");
    // Two pieces at the article's 100.00; the stock row's price of 50 plays no part.
    EXPECT_EQ(find<QLabel>("MonenyLab")->text(), "￥200.00");

    fx.messages().answerYes();
    key("toolbar", "save");
    fx.messages().answerYes();
    key("toolbar", "jizhang");
    // One of 3 pieces is left, and the money goes from 150 to 100. It does not fall by the line's
    // total of 200, which would make it negative; the result equals the remaining piece at the
    // line's price.
    EXPECT_EQ(fx.main().value("SELECT amount1 || '/' || summoneny FROM zhuangui_kc_body").toString(), "1.0/100.0");

    // The company's details are global values, set just before printing because the header takes
    // its sender from them.
    module1().gCompanyName = QStringLiteral("本公司");
    module1().gCompanyTel = QStringLiteral("021-1");
    module1().gCompanyAddress = QStringLiteral("东街1号");
    report::clearLastReport();
    key("toolbar", "print");
    // Here the counter stands in Company_in and the own company in Company_out, the reverse of a
    // return to a supplier. Fax_out carries the date. The receiver's phone, fax and address are
    // blank, and COALESCE keeps a NULL among them from turning the whole string into NULL.
    EXPECT_EQ(fx.main()
                  .value("SELECT table1 || '/' || Company_in || '/' || Company_out || '/' || Tel_out || '/' || "
                         "Address_out || '/' || Fax_out || '/' || COALESCE(Tel_in, '') || COALESCE(Fax_in, '') || "
                         "COALESCE(Address_in, '') || '/' || Num || '/' || Moneny FROM report_head")
                  .toString(),
              "ZGTH00001/东门/本公司/021-1/东街1号/" + shell::today().toString("yyyy-MM-dd") + "//2/￥200.00");
    EXPECT_TRUE(report::lastReport().reportFile.endsWith("backzhuangui.rpt"));
}

class CounterReturnQueryTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        // No ids are given, so the counters are numbered in this order; the heads below refer to
        // them as 1, 2 and 3.
        for (const char* name : {"东门店", "东湖店", "西门"})
            db.run("INSERT INTO zhuangui_base (name) VALUES (?)", {QString::fromUtf8(name)});
        const struct {
            const char* number;
            const char* date;
            const char* counter;
            QVariant flag;
        } heads[] = {{"ZGTH00001", "2026-03-01", "1", QVariant()},
                     {"ZGTH00002", "2026-03-05", "2", QStringLiteral("是")},
                     {"ZGTH00002_1", "2026-03-05", "2", QStringLiteral("冲")},
                     {"ZGTH00004", "2026-03-09", "3", QVariant()}};
        for (const auto& h : heads)
            db.run("INSERT INTO zhuangui_back_head (table1, date, id, flag) VALUES (?, ?, ?, ?)",
                   {h.number, h.date, h.counter, h.flag});
        // The first field is the document's place in the list of heads, so the -3 belongs to the
        // reversal and offsets the 3 of the document before it.
        const struct {
            const char* no1;
            const char* barcode;
            double price, qty;
        } lines[] = {{"1", "1201", 10.004, 2}, {"2", "1202", 10, 3}, {"3", "1202", 10, -3}, {"4", "3301", 4, 1}};
        // Every line names counter 9, which does not exist, while the heads name real ones. A
        // result that shows a real counter must therefore have taken it from the head.
        for (const auto& l : lines)
            db.run("INSERT INTO zhuangui_back_body (no1, barcode, idname, price, amount1, summoneny) "
                   "VALUES (?, ?, '9', ?, ?, ?)",
                   {l.no1, l.barcode, l.price, l.qty, l.price * l.qty});
    }
};

TEST_F(CounterReturnQueryTest, WindowMessagesPanelAndPrint)
{
    registerDocumentWindows();
    ASSERT_TRUE(testkit::openWindow("zhuangui_back_query_form"));
    const auto control = [](const char* name) { return testkit::control("zhuangui_back_query_form", name); };
    const auto run = [] { testkit::click(testkit::toolbarKey("zhuangui_back_query_form", "Toolbar2", "sql")); };
    // Phone and address are added after the window has opened and still appear in the panel, so
    // they are not read when it opens.
    fx.main().exec("UPDATE zhuangui_base SET tele = '021-1', address = '东街1号' WHERE zhuangui_id = 1");
    fx.messages().clear();
    testkit::set(control("backdatecom"), "2026-03-01");
    testkit::set(control("backtocom"), "2026-03-05");
    run();
    EXPECT_TRUE(fx.messages().texts().isEmpty()) << "a run with lines ends without a message";
    // Both end dates count: one line from 2026-03-01 and two from 2026-03-05. The document of
    // 2026-03-09 falls outside.
    EXPECT_EQ(testkit::gridRows(control("DBGrid1")), 3);
    QStringList panel;
    // The panel describes counter 1, to which the first of the three rows belongs.
    for (const char* box : {"zhuanguiidtxt", "zhuanguinametxt", "zhuanguiteletxt", "zhuanguiaddrtxt"})
        panel << testkit::text(control(box));
    EXPECT_EQ(panel.join(u'/'), "1/东门店/021-1/东街1号");

    testkit::click(testkit::toolbarKey("zhuangui_back_query_form", "Toolbar2", "print"));
    // The query's header also carries the chosen date range, with the receiver's phone and fax
    // left blank.
    EXPECT_EQ(fx.main()
                  .value("SELECT COALESCE(Tel_in, '') || COALESCE(Fax_in, '') || '/' || backdate || '/' || backto "
                         "FROM report_head")
                  .toString(),
              "/2026-03-01/2026-03-05");
    EXPECT_TRUE(report::lastReport().reportFile.endsWith("sql_back.rpt"));

    // No barcode contains a 9, but the date range still holds documents, so the message only says
    // that the query has ended. Once the start date leaves no documents either, the text changes
    // to "no records".
    testkit::set(control("barcodecom"), "9");
    run();
    EXPECT_EQ(fx.messages().last(), "查询结束！");
    testkit::set(control("backdatecom"), "2027-01-01");
    run();
    EXPECT_EQ(fx.messages().last(), "没有查询记录！");
    // This fixture has no TearDown of its own, so the test unloads its windows itself.
    shell::unloadAllWindows();
}

} // namespace
