// The employee purchase combined query window, a member without a party:
// its messages, totals and print.
#include "documents/documentwindows.h"
#include "documents/work_query.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

using namespace documents;

namespace {

// Seeds five purchase heads and six lines through SQL, then searches twice through the window's
// own controls and compares messages, totals and the printed header with those rows. SetUp runs
// before the window opens, so both searches see the same data. The criteria boxes keep their text
// between searches, which makes the order of the two runs matter.
class WorkQueryTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        const struct {
            const char* number;
            const char* date;
            QVariant flag;
        } heads[] = {{"GSXS00001", "2026-03-01", QVariant()},
                     {"GSXS00002", "2026-03-05", QStringLiteral("是")},
                     {"GSXS00002_1", "2026-03-05", QStringLiteral("冲")},
                     {"GSXS00004", "2026-03-10", QVariant()},
                     {"GSXS00005", "2026-03-12", QVariant()}};
        // The order of insertion counts: no1 in the lines below refers to heads by position, so
        // "2" is the posted purchase and "3" its reversal with quantity -3.
        for (const auto& h : heads)
            db.run("INSERT INTO work_head (table1, buydate, flag) VALUES (?, ?, ?)", {h.number, h.date, h.flag});
        const struct {
            const char* no1;
            const char* barcode;
            const char* size;
            double price, qty;
        } lines[] = {{"1", "A001", "L", 10, 2}, {"1", "A0011", "M", 5, 1}, {"2", "A002", "L", 10, 3},
                     {"3", "A002", "L", 10, -3}, {"4", "C003", "", 0.125, 1}, {"4", "D004", "", 0.125, 1}};
        // Price is bound twice, as list and as charged price, to go with the discount of 1.
        for (const auto& l : lines)
            db.run("INSERT INTO work_body (no1, barcode, m_chima, price, x_price, discount, amount1, summoneny) "
                   "VALUES (?, ?, ?, ?, ?, 1, ?, ?)",
                   {l.no1, l.barcode, l.size, l.price, l.price, l.qty, l.price * l.qty});
    }
};

TEST_F(WorkQueryTest, WindowMessagesTotalsAndPrint)
{
    registerDocumentWindows();
    auto* w = qobject_cast<work_query*>(testkit::openWindow("work_query"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "员购查询");
    const auto run = [] { testkit::click(testkit::toolbarKey("work_query", "Toolbar2", "sql")); };
    const auto totals = [] {
        return testkit::text(testkit::control("work_query", "amountlab")) + u'/' +
               testkit::text(testkit::control("work_query", "MonenyLab"));
    };
    // A0011 also starts with A001, so the single row expected below shows that this box matches
    // the whole barcode: 2 pieces at 10 give 20.00.
    testkit::set(testkit::control("work_query", "barcodecom"), "A001");
    run();
    EXPECT_EQ(fx.messages().last(), "查询结束！") << "every run that finds heads says so";
    EXPECT_EQ(testkit::gridRows(testkit::control("work_query", "DBGrid1")), 1);
    EXPECT_EQ(totals(), "2/￥20.00");
    // The print stores the searched barcode in fax_out and repeats the two totals as text.
    testkit::click(testkit::toolbarKey("work_query", "Toolbar2", "print"));
    EXPECT_EQ(fx.main().rows("SELECT table1, fax_out, Tel_out, Num, Moneny FROM report_head"),
              (std::vector<QVariantList>{{"", "A001", "", "2", "￥20.00"}}));
    EXPECT_TRUE(report::lastReport().text.contains("A001"));
    // No head found: the grid is empty and so are the totals.
    testkit::set(testkit::control("work_query", "nocom"), "GSXS9");
    // The barcode criterion A001 is still set here; the number alone already rules out each head.
    run();
    EXPECT_EQ(fx.messages().last(), "没有查询记录！");
    EXPECT_EQ(totals(), "0/￥0.00");
    shell::unloadAllWindows();
}

} // namespace
