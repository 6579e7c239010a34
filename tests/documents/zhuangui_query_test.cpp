// The delivery combined query window over a few deliveries: its totals,
// counter panel and print.
#include "documents/documentwindows.h"
#include "documents/zhuangui_query.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QTableView>

using namespace documents;

namespace {

// Fills three counters, four deliveries and their lines, then runs one test that searches by
// barcode and follows the result into grid, totals, counter panel and print. The panel depends on
// the grid's current line, and the print on the criteria and totals of the last search, so the
// steps build on each other. The final search finds heads without lines and checks that the panel
// is emptied.
class DeliveryQueryTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        // No id is given, so the counters are numbered by insertion; the heads below refer to them
        // as 1, 2 and 3.
        for (const char* name : {"东区专柜", "西区专柜", "南店"})
            db.run("INSERT INTO zhuangui_base (name) VALUES (?)", {QString::fromUtf8(name)});
        const struct {
            const char* number;
            const char* date;
            const char* counter;
            QVariant flag;
        } heads[] = {{"ZGJH00001", "2026-03-01", "1", QVariant()},
                     {"ZGJH00002", "2026-03-05", "2", QStringLiteral("是")},
                     {"ZGJH00002_1", "2026-03-05", "2", QStringLiteral("冲")},
                     {"ZGJH00004", "2026-03-10", "3", QVariant()}};
        // The lines' no1 follows this order too: "3" is the reversal of "2", with the same article
        // and the quantity negated.
        for (const auto& h : heads)
            db.run("INSERT INTO zhuangui_head (table1, buydate, id, flag) VALUES (?, ?, ?, ?)",
                   {h.number, h.date, h.counter, h.flag});
        const struct {
            const char* no1;
            const char* barcode;
            const char* size;
            double price, qty;
        } lines[] = {{"1", "A001", "L", 10, 2}, {"1", "B002", "M", 5, 1}, {"2", "A002", "L", 10, 3},
                     {"3", "A002", "L", 10, -3}, {"4", "C003", "", 0.125, 1}, {"4", "D004", "", 0.125, 1}};
        for (const auto& l : lines)
            db.run("INSERT INTO zhuangui_body (no1, barcode, idname, m_chima, price, discount, amount1, summoneny) "
                   "VALUES (?, ?, '', ?, ?, 1, ?, ?)",
                   {l.no1, l.barcode, l.size, l.price, l.qty, l.price * l.qty});
    }
};

TEST_F(DeliveryQueryTest, WindowTotalsAndPrint)
{
    registerDocumentWindows();
    auto* w = qobject_cast<zhuangui_query*>(testkit::openWindow("zhuangui_query"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "专柜进货记录查询");
    // Part of a barcode is enough here: A00 finds A001 once and A002 twice. The reversal cancels
    // the posted line, so the totals are 2 + 3 - 3 = 2 pieces and 20 + 30 - 30 = 20.00.
    testkit::set(testkit::control("zhuangui_query", "barcodecom"), "A00");
    testkit::click(testkit::toolbarKey("zhuangui_query", "Toolbar2", "sql"));
    EXPECT_TRUE(fx.messages().texts().isEmpty()); // lines found: no message
    EXPECT_EQ(testkit::gridRows(testkit::control("zhuangui_query", "DBGrid1")), 3);
    EXPECT_EQ(testkit::text(testkit::control("zhuangui_query", "amountlab")), "2");
    EXPECT_EQ(testkit::text(testkit::control("zhuangui_query", "MonenyLab")), "￥20.00");
    // The party panel shows the counter of the current line.
    fx.main().exec("UPDATE zhuangui_base SET tele = '021-1', address = '东街1号' WHERE zhuangui_id = 1");
    // Joins the four boxes with slashes, so an empty box still shows as a gap between two of them.
    auto panel = [] {
        QStringList out;
        for (const char* box : {"zhuanguiidtxt", "zhuanguinametxt", "zhuanguiteletxt", "zhuanguiaddrtxt"})
            out << testkit::text(testkit::control("zhuangui_query", box));
        return out.join(u'/');
    };
    // Searching again picks up the phone and address just added, and makes the first line current,
    // which belongs to counter 1.
    testkit::click(testkit::toolbarKey("zhuangui_query", "Toolbar2", "sql"));
    EXPECT_EQ(panel(), "1/东区专柜/021-1/东街1号");
    auto* grid = qobject_cast<QTableView*>(testkit::control("zhuangui_query", "DBGrid1"));
    // The third row belongs to counter 2, whether it is the posted line or its reversal. That
    // counter has no phone or address, hence the trailing slashes.
    grid->setCurrentIndex(grid->model()->index(2, 0));
    EXPECT_EQ(panel(), "2/西区专柜//");
    testkit::click(testkit::toolbarKey("zhuangui_query", "Toolbar2", "print"));
    // In SQL, || with a NULL gives NULL, so this comparison also fails if one of the three fields
    // was left unset.
    EXPECT_EQ(fx.main().value("SELECT fax_out || '/' || Num || '/' || Moneny FROM report_head").toString(),
              "A00/2/￥20.00");
    EXPECT_TRUE(report::lastReport().text.contains("A001"));
    // No barcode contains a Z, while the heads themselves still match because no other criterion
    // is set.
    testkit::set(testkit::control("zhuangui_query", "barcodecom"), "Z");
    testkit::click(testkit::toolbarKey("zhuangui_query", "Toolbar2", "sql"));
    EXPECT_EQ(fx.messages().last(), "查询结束！"); // heads, but no line
    EXPECT_EQ(panel(), "///");
    shell::unloadAllWindows();
}

} // namespace
