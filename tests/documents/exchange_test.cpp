// The distributor exchange: the allowance per barcode over the deliveries of
// a period, the check of returned goods against the distributor's stock,
// and the window driven as a user drives it.
#include "documents/documentwindows.h"
#include "documents/exchange.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>

using namespace documents;

namespace {

// Seeds two distributors, four deliveries and their stock in the main database, so each test
// starts from the same known rows. The allowance tests read the deliveries through ExchangeService
// and compare the stored result rows. The returned-goods test reads only the stock. The window
// tests derive from this class and reuse the same figures, so changing a seeded amount shifts
// expectations in all of them.
class ExchangeTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        db::Database& m = fx.main();
        // 甲 has an empty fax and 乙 a filled one; the exchange panel test depends on that
        // difference.
        m.exec("INSERT INTO saler_base (saler_id, name, tele, fax, address) VALUES "
               "(1, '甲', '021-1', '', '北路1号'), (2, '乙', '021-2', '021-9', '南路2号')");
        // Deliveries: 30 days back (in a 30-day period), 31 days back (not),
        // today to the other distributor, and an unposted one of today.
        const auto head = [&](int no1, const char* table1, int daysBack, const char* id, const QVariant& flag) {
            // Dates are written relative to the fixed day: 30 days back is 2026-11-17 and 31 days
            // back is 2026-11-16, the two sides of the period limit.
            m.exec("INSERT INTO saler_head (no1, table1, buydate, id, flag) VALUES (?, ?, ?, ?, ?)",
                   {no1, table1, isoDate(today.addDays(-daysBack)), id, flag});
        };
        head(1, "JXSJH00001", 30, "1", "是");
        head(2, "JXSJH00002", 31, "1", "是");
        head(3, "JXSJH00003", 0, "2", "是");
        head(4, "JXSJH00004", 0, "1", QVariant());
        // The amounts all differ, so a wrong sum shows which delivery was wrongly counted. Within
        // 30 days B1 gives 100 + 30 = 130 and B2 gives 50 + 20 = 70; the 1000 enters only when the
        // period reaches 31 days.
        m.exec("INSERT INTO saler_body (no1, barcode, idname, summoneny, m_huohao) VALUES "
               "('1', 'B1', '1', 100, '衬衫'), ('1', 'B2', '1', 50, '长裤'), ('2', 'B1', '1', 1000, '衬衫'), "
               "('3', 'B1', '2', 30, '衬衫'), ('4', 'B2', '1', 20, '长裤')");
        // Stock: 甲 holds 5 of B1 and two rows of B3 with the same quantity
        // and two of B4 with different ones; 乙 alone holds B2.
        m.exec("INSERT INTO saler_kc_body (no1, barcode, idname, price, amount1, m_huohao) VALUES "
               "('1', 'B1', '1', 80, 5, '衬衫'), ('1', 'B2', '2', 60, 3, '长裤'), "
               "('1', 'B3', '1', 40, 4, '外套'), ('2', 'B3', '1', 45, 4, '外套'), "
               "('1', 'B4', '1', 40, 4, '帽子'), ('2', 'B4', '1', 40, 2, '帽子')");
    }

    // The allowance rows as "barcode name moneny Mmoneny", by barcode.
    QStringList allowance()
    {
        QStringList out;
        // Reads the stored table rather than a return value, so it shows what a run really left
        // behind. The ORDER BY keeps the comparison independent of insertion order.
        for (const auto& r : fx.main().rows("SELECT barcode, name, moneny, Mmoneny FROM saler_huanhuo_body ORDER BY barcode"))
            out << QStringLiteral("%1 %2 %3 %4").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
        return out;
    }

    // A fixed day passed into each run keeps the period limits independent of the clock.
    const QDate today = QDate(2026, 12, 17);
};

TEST_F(ExchangeTest, AllowanceSumsTheDeliveriesOfThePeriodPerBarcode)
{
    ExchangeService svc(fx.main());
    const struct {
        AllowanceConditions c;
        QStringList rows;
    } cases[] = {
        // The 30th day back is in, the 31st not; every state counts; every distributor.
        {{"1", "30"}, {"B1 衬衫 130 130", "B2 长裤 70 70"}},
        {{".", "30"}, {"B1 衬衫 130 0", "B2 长裤 70 0"}},
        {{"0.5", "31"}, {"B1 衬衫 1130 565", "B2 长裤 70 35"}},
        {{"1", "0"}, {"B1 衬衫 30 30", "B2 长裤 20 20"}},
        {{"1", "30", "甲"}, {"B1 衬衫 100 100", "B2 长裤 70 70"}},
        {{"1", "30", "甲", "JXSJH00001"}, {"B1 衬衫 100 100", "B2 长裤 50 50"}},
        // A number of another distributor's delivery; a barcode is matched whole.
        {{"1", "30", "甲", "JXSJH00003"}, {}},
        {{"1", "30", "", "", "B"}, {}},
        {{"1", "30", "", "", "B2"}, {"B2 长裤 70 70"}},
        // Blanks alone ask for an empty name.
        {{"1", "30", " "}, {}},
    };
    // One service runs all the cases in turn, so each run must replace the rows of the one before;
    // the cases expecting no rows would otherwise still show the previous result.
    for (const auto& k : cases) {
        // The check returns a refusal, or nothing when the conditions are accepted. A rate of "."
        // is accepted too and then counts as 0, which is why its second figures are 0.
        ASSERT_FALSE(ExchangeService::checkAllowance(k.c)) << k.c.rate.toStdString();
        svc.runAllowance(k.c, today);
        EXPECT_EQ(allowance(), k.rows) << k.c.rate.toStdString() << " " << k.c.period.toStdString() << " "
                                       << k.c.distributor.toStdString() << k.c.orderNo.toStdString()
                                       << k.c.barcode.toStdString();
    }
    // The last case above left the table empty, so the total needs a run of its own: 0.5 × 1130 +
    // 0.5 × 70 = 565 + 35 = 600.
    svc.runAllowance({"0.5", "31"}, today);
    EXPECT_DOUBLE_EQ(svc.allowanceTotal(), 600);
}

TEST_F(ExchangeTest, RefusedConditionsAndAFailingRunKeepThePreviousResult)
{
    const struct {
        AllowanceConditions c;
        const char* message;
        const char* focus;
    } refusals[] = {
        {{"", "30"}, "换货率为空，请输入换货率！", "txtHuolv"},
        {{"1.5", "30"}, "换货率不能大于 1 ！", "txtHuolv"},
        {{"-0.1", "30"}, "换货率不能小于 0 ！", "txtHuolv"},
        {{"1", ""}, "时间段为空，请输入时间段！", "txtTime"},
    };
    // Each refusal carries both the message and the name of the box that should take the focus.
    for (const auto& k : refusals) {
        const auto r = ExchangeService::checkAllowance(k.c);
        ASSERT_TRUE(r) << k.message;
        EXPECT_EQ(r->message, k.message);
        EXPECT_EQ(r->focus, k.focus);
    }
    // Both limits belong to the valid range: 0 is accepted here, and 1 is used as a rate in the
    // allowance cases.
    EXPECT_FALSE(ExchangeService::checkAllowance({"0", "30"}));

    ExchangeService svc(fx.main());
    svc.runAllowance({"1", "30"}, today);
    const QStringList before = allowance();
    // Makes the run break off partway with a database error. The old rows must survive it, so
    // removing them and writing the new ones have to succeed or fail together.
    fx.main().failAfter(2);
    EXPECT_THROW(svc.runAllowance({"0.5", "31"}, today), db::DbError);
    // The fault is lifted before allowance() reads through the same database.
    fx.main().failAfter(-1);
    EXPECT_EQ(allowance(), before);
}

TEST_F(ExchangeTest, ReturnedGoodsAreCheckedAgainstTheDistributorsStockRow)
{
    ExchangeService svc(fx.main());
    const struct {
        const char *barcode, *quantity, *message, *focus;
    } cases[] = {
        {"", "1", "请输入想要退的产品的条码！", "combo_barcode_tui"},
        {"B1", "", "请输入产品数量！", "txtnumber_tui"},
        {"B1", "abc", "请输入产品数量！", "txtnumber_tui"},
        {"B1", "0", "请输入产品数量！", "txtnumber_tui"},
        {"B1", "5", "", ""},
        {"B1", "6", "库存不足，请重新给定产品数量！", "txtnumber_tui"},
        {"B2", "1", "没有满足条件的纪录，请重新给定条码！", "combo_barcode_tui"},
        {"B3", "1", "满足给定条件的记录有多条，请重新给定条件！", ""},
        {"B4", "1", "满足给定条件的记录有多条，请重新给定条件！", ""},
        // Each add is tested against the whole stock row.
        {" B1 ", "5", "", ""},
    };
    for (const auto& k : cases) {
        // The distributor is 甲 throughout, so B2, held by 乙 alone, finds no row, while B3 and B4
        // find two each and are refused whether or not their quantities agree.
        const auto r = svc.addReturned(k.barcode, k.quantity, "甲");
        EXPECT_EQ(r ? r->message : QString(), k.message) << k.barcode << "/" << k.quantity;
        EXPECT_EQ(r ? r->focus : QString(), k.focus) << k.barcode << "/" << k.quantity;
    }
    // Only the two accepted B1 adds are stored. Together they make 10 pieces against a stock of 5,
    // since earlier adds are not deducted.
    EXPECT_EQ(fx.main().rows("SELECT barcode, name, price, amount, summoneny FROM saler_huanhuo_tui_temp").size(), 2u);
    // The database joins the columns into text itself, so the ".0" shows that the figures are
    // stored as real numbers: 80 × 5 = 400.
    EXPECT_EQ(fx.main().value("SELECT barcode || name || price || '/' || amount || '/' || summoneny"
                              " FROM saler_huanhuo_tui_temp LIMIT 1").toString(),
              "B1衬衫80.0/5.0/400.0");
    // The search matches part of a barcode or name and is not limited to one distributor, as B2
    // appears. B3 and B4 are listed once despite their two stock rows.
    EXPECT_EQ(svc.returnedBarcodes("B", ""), (QStringList{"B1", "B2", "B3", "B4"}));
    EXPECT_EQ(svc.returnedBarcodes("", "外"), (QStringList{"B3"}));
}

// Drives the exchange window over the seeded data. Controls are looked up by name at each use, so
// the window must be open before control() or key() is called.
class SalerHuanhuoTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        // The override replaces the base set-up, so it has to be called explicitly or the tables
        // stay unseeded.
        ExchangeTest::SetUp();
        registerDocumentWindows();
    }
    // Closes the windows while the fixture and its database still exist.
    void TearDown() override { shell::unloadAllWindows(); }
    QObject* control(const char* name) { return testkit::control(kWindow, name); }
    QAction* key(const char* k) { return testkit::toolbarKey(kWindow, "toolbar", k); }
    const QString kWindow = QStringLiteral("saler_huanhuo");
};

TEST_F(SalerHuanhuoTest, OpensEmptyAndComputesTheAllowance)
{
    // A row left from earlier use; the grid must still open with no rows.
    fx.main().exec("INSERT INTO saler_huanhuo_body (barcode, moneny, Mmoneny) VALUES ('OLD', 1, 1)");
    ASSERT_TRUE(testkit::openWindow(kWindow));
    EXPECT_EQ(testkit::gridRows(control("DBGrid_huanhuo")), 0);
    EXPECT_EQ(testkit::text(control("SumMonenyLab")), "￥0.00");
    EXPECT_EQ(testkit::text(control("SumMonenyLab_s")), "￥0.00");
    EXPECT_TRUE(testkit::isChecked(control("Option_No")));

    for (const char* k : {"save", "cancel"}) testkit::click(key(k));
    EXPECT_EQ(fx.messages().texts(), (QStringList{"本换货系统还未完成！", "本换货系统还未完成！"}));

    testkit::set(control("txtHuolv"), "0.5");
    // The window is not given the fixture's fixed day, so a very long period is used to take in
    // all the seeded deliveries, including the one of 1000. The total is again 600.
    testkit::set(control("txtTime"), "30000");
    testkit::click(key("sql"));
    EXPECT_EQ(testkit::gridRows(control("DBGrid_huanhuo")), 2);
    EXPECT_EQ(testkit::text(control("SumMonenyLab")), "￥600.00");
    EXPECT_EQ(testkit::text(control("SumMonenyLab_s")), "￥0.00");

    testkit::set(control("txtHuolv"), "1.5");
    testkit::click(key("sql"));
    EXPECT_EQ(fx.messages().last(), "换货率不能大于 1 ！");
    EXPECT_EQ(testkit::focusName(control("txtHuolv")), "txtHuolv");
    // A refused rate leaves the earlier result on display.
    EXPECT_EQ(testkit::gridRows(control("DBGrid_huanhuo")), 2);
}

TEST_F(SalerHuanhuoTest, ExchangePanelShowsTheCardAndAddsReturnedGoods)
{
    ASSERT_TRUE(testkit::openWindow(kWindow));
    testkit::click(key("exchange"));
    EXPECT_EQ(fx.messages().last(), "经销商名不能为空！ ");
    testkit::set(control("combo_Saler"), "丙");
    testkit::click(key("exchange"));
    EXPECT_EQ(fx.messages().last(), "该经销商暂不存在，请检查经销商名称的正确性！");
    EXPECT_FALSE(testkit::isShown(control("Frame_huanhuo")));

    // A leftover returned row, which opening the panel must clear.
    fx.main().exec("INSERT INTO saler_huanhuo_tui_temp (barcode) VALUES ('OLD')");
    testkit::set(control("combo_Saler"), "乙");
    testkit::click(key("exchange"));
    EXPECT_TRUE(testkit::isShown(control("Frame_huanhuo")));
    // The toolbar is locked while the panel is open, so cmdexit has to be clicked before the
    // exchange key can be used for another distributor.
    EXPECT_FALSE(testkit::isEnabled(control("toolbar")));
    EXPECT_EQ(testkit::text(control("txtfax")), "021-9");
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM saler_huanhuo_tui_temp").toInt(), 0);

    // Back, and on with 甲, whose empty fax leaves 乙's in its box.
    testkit::click(control("cmdexit"));
    testkit::set(control("combo_Saler"), "甲");
    testkit::click(key("exchange"));
    EXPECT_EQ(testkit::text(control("txtsaler")) + "/" + testkit::text(control("txtfax")), "甲/021-9");

    testkit::set(control("txtbarcode_tui"), "B");
    testkit::click(control("cmdSelect_tui"));
    testkit::set(control("combo_barcode_tui"), "B1");
    // One more than the 5 pieces 甲 holds; the refusal puts the focus back in the quantity box, and
    // 5 is then accepted.
    testkit::set(control("txtnumber_tui"), "6");
    testkit::click(control("cmdAdd_tui"));
    EXPECT_EQ(fx.messages().last(), "库存不足，请重新给定产品数量！");
    EXPECT_EQ(testkit::focusName(control("txtnumber_tui")), "txtnumber_tui");
    testkit::set(control("txtnumber_tui"), "5");
    testkit::click(control("cmdAdd_tui"));
    EXPECT_EQ(testkit::gridRows(control("DBGrid_tui")), 1);
    EXPECT_EQ(testkit::gridCell(control("DBGrid_tui"), 1, 5), "￥400.00");

    testkit::click(control("cmdexit"));
    EXPECT_TRUE(testkit::isEnabled(control("toolbar")));
    EXPECT_FALSE(testkit::isShown(control("Frame_huanhuo")));
}

} // namespace
