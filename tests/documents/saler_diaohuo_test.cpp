// The distributor transfer windows driven as a user drives them: the save
// refusals of the two distributor boxes, price and rate following each
// other, the print's slots, and the combined query's panel.
#include "documents/documentwindows.h"
#include "documents/saler_diaohuo.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/rowdelete.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QPointer>

using namespace documents;

namespace {

// Only 甲 (id 1) holds stock, so 甲 serves as the sender and 乙 as a receiver with none. SetUp opens
// the window anew for each test and TearDown unloads it; w is a QPointer, so it turns null by
// itself once the window is destroyed.
class SalerDiaohuoTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        // Phones, faxes and addresses differ between the two rows, so the print check can tell a
        // value that landed in the wrong slot.
        fx.main().exec("INSERT INTO saler_base (saler_id, name, tele, fax, address) VALUES "
                       "(1, '甲', '021-1', '021-11', '北路1号'), (2, '乙', '021-2', '021-22', '南路2号')");
        fx.addArticle("B1", "衬衫", "199.00");
        fx.addArticle("B2", "袜子", "0");
        // Stock row and counter agree for both articles: 10 pieces, nothing pending, 10 × 100 =
        // 1000 in money.
        for (const char* barcode : {"B1", "B2"}) {
            fx.main().exec("INSERT INTO saler_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                           "VALUES ('0', ?, '1', 100, 10, 1000)",
                           {barcode});
            fx.main().exec("INSERT INTO saler_amount (barcode, idname, amountkc, amount1) VALUES (?, '1', 10, 0)",
                           {barcode});
        }
        registerDocumentWindows();
        w = qobject_cast<saler_diaohuo*>(testkit::openWindow("saler_diaohuo"));
        // A fatal failure here makes gtest skip the test body, so the tests use w unchecked;
        // TearDown still runs.
        ASSERT_TRUE(w);
    }
    void TearDown() override { shell::unloadAllWindows(); }

    QObject* control(const char* name) { return testkit::control("saler_diaohuo", name); }
    void key(const char* toolbar, const char* k) { testkit::click(testkit::toolbarKey("saler_diaohuo", toolbar, k)); }
    void set(const char* box, const QString& text) { testkit::set(control(box), text); }
    QString text(const char* name) { return testkit::text(control(name)); }
    void lookUp(const char* barcode)
    {
        set("barcodetxt", barcode);
        testkit::pressKey(control("barcodetxt"), "Enter");
    }

    QPointer<saler_diaohuo> w;
};

TEST_F(SalerDiaohuoTest, SaveAsksForBothDistributorsAndPriceAndRateFollowEachOther)
{
    EXPECT_EQ(w->windowTitle(), "经销商调货");
    EXPECT_EQ(shell::rowDeleteWindow(w->kind().rowDeleteCode), "saler_diaohuo");
    fx.messages().answerYes();
    key("toolbar", "add");
    EXPECT_EQ(fx.messages().last(), "要添加新的经销商调货单据号吗？");
    EXPECT_EQ(fx.main().value("SELECT table1 FROM saler_diaohuo_head").toString(), "JXSDH00001");

    // The rows build on each other: the first saves with both boxes empty, the second adds only
    // the sender, so the sender's refusal has to come before the receiver's.
    const struct {
        const char *box, *name, *refusal;
    } saves[] = {{nullptr, nullptr, "调出经销商未选！"}, {"idname1", "甲", "调入经销商未选！"}};
    for (const auto& s : saves) {
        if (s.box) set(s.box, s.name);
        key("toolbar", "save");
        EXPECT_EQ(fx.messages().last(), s.refusal);
    }
    set("idname2", "乙");
    // No save has gone through yet, so filling the boxes already wrote the head. id and id1 hold
    // the names here, not the numbers 1 and 2.
    EXPECT_EQ(fx.main().value("SELECT id || '>' || id1 FROM saler_diaohuo_head").toString(), "甲>乙");

    lookUp("B1");
    EXPECT_EQ(text("amountlab"), "最大库存：10");
    // With a list price of 199, a rate of 0.8 gives 159.20, and a price of 80 gives 80 / 199 =
    // 0.402, shown as 0.40.
    const struct {
        const char *barcode, *box, *typed, *price, *rate;
    } boxes[] = {{"B1", "discounttxt", "0.8", "159.20", "0.80"},
                 {"B1", "pricetxt", "80", "80.00", "0.40"},
                 // A list price of 0: the typed price stays as typed.
                 {"B2", "pricetxt", "50", "50", "1"}};
    for (const auto& b : boxes) {
        lookUp(b.barcode);
        set(b.box, b.typed);
        EXPECT_EQ(text("pricetxt") + "/" + text("discounttxt"),
                  QString::fromUtf8(b.price) + "/" + b.rate)
            << b.typed;
    }
    set("amounttxt", "3");
    key("Toolbar2", "ok");
    // The last row above left B2 in the boxes at price 50, so that is the article entered. Its box
    // showed a rate of 1, while the stored discount is 0.0.
    EXPECT_EQ(fx.main().value("SELECT barcode || '/' || price || '/' || discount FROM saler_diaohuo_body").toString(),
              "B2/50.0/0.0");

    fx.messages().answerYes();
    key("toolbar", "save");
    report::clearLastReport();
    key("toolbar", "print");
    // In SQLite || gives NULL as soon as one part is NULL, so a single unfilled slot fails the
    // whole comparison. The sum is 3 × 50 = 150.
    EXPECT_EQ(fx.main().value("SELECT table1 || '/' || Company_out || '/' || Tel_out || '/' || Address_out || '/' || "
                              "Company_in || '/' || Tel_in || '/' || Fax_in || '/' || Address_in || '/' || Num || '/' "
                              "|| Moneny FROM report_head")
                  .toString(),
              "JXSDH00001/甲/021-1/北路1号/乙/021-2/021-22/南路2号/3/￥150.00");
    EXPECT_TRUE(report::lastReport().reportFile.endsWith("diaohuosaler.rpt"));
}

TEST_F(SalerDiaohuoTest, CombinedQueryShowsTheSenderAndTheReceiver)
{
    fx.messages().answerYes();
    key("toolbar", "add");
    set("idname1", "甲");
    set("idname2", "乙");
    lookUp("B1");
    set("amounttxt", "3");
    key("Toolbar2", "ok");

    ASSERT_TRUE(testkit::openWindow("saler_diaohuo_query"));
    const auto box = [](const char* name) { return testkit::control("saler_diaohuo_query", name); };
    const auto run = [] { testkit::click(testkit::toolbarKey("saler_diaohuo_query", "Toolbar2", "sql")); };
    EXPECT_EQ(testkit::window("saler_diaohuo_query")->windowTitle(), "经销商调货查询");
    testkit::set(box("idcom1"), "乙");
    // Adding the document raised a question; without clearing, its text would fail the check for
    // no messages below.
    fx.messages().clear();
    run();
    EXPECT_TRUE(fx.messages().texts().isEmpty());
    EXPECT_EQ(testkit::gridRows(box("DBGrid1")), 1);
    EXPECT_EQ(testkit::text(box("zhuanguiidtxt")) + "/" + testkit::text(box("zhuanguinametxt")) + "/" +
                  testkit::text(box("zhuanguiteletxt")) + "/" + testkit::text(box("zhuanguiidtxt1")),
              "1/甲/021-1/乙");
    // A missing date makes the comparison NULL, which toInt() turns into 0, so this fails too when
    // no date was carried over.
    EXPECT_EQ(fx.main().value("SELECT dhdate = (SELECT date FROM saler_diaohuo_head) FROM query_saler_diaohuo").toInt(),
              1);
    // The only document is sent by 甲, so asking for 乙 as the sender finds nothing.
    testkit::set(box("idcom"), "乙");
    run();
    EXPECT_EQ(fx.messages().last(), "没有查询记录！");
}

} // namespace
