// The print feeder: the rows by barcode, the head from its slots, whole or
// not at all, and in this program's own copies of the print tables.
#include "platform/db/database.h"
#include "platform/report/feed.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<QVariantList>;

class ReportFeedTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        db.run("CREATE TABLE print_source (seq INTEGER, barcode TEXT, m_huohao TEXT, price REAL, amount1 REAL, "
               "summoneny REAL)");
        // Written out of barcode order, and B1 twice with its later row first.
        for (const QVariantList& r : Rows{{3, "C1", "裙", 30, 1, 30},
                                          {2, "B1", "衫乙", 20, 2, 40},
                                          {1, "B1", "衫甲", 20, 1, 20},
                                          {4, "A1", "裤", 10, 5, 50}})
            db.run("INSERT INTO print_source VALUES (?, ?, ?, ?, ?, ?)", r);
    }
    Rows body() { return fx.main().rows("SELECT barcode, m_huohao FROM report_body ORDER BY rowid"); }
    Rows head() { return fx.main().rows("SELECT table1, Company_in IS NULL, Num, Moneny FROM report_head"); }
};

TEST_F(ReportFeedTest, FillsTheBodyByBarcodeAndTheHeadFromItsSlots)
{
    struct Case {
        const char* what;
        report::PrintRows rows;
        Rows body;
    };
    const Case cases[] = {
        {"a table, ties by the given order",
         {"print_source", {}, "seq"},
         {{"A1", "裤"}, {"B1", "衫甲"}, {"B1", "衫乙"}, {"C1", "裙"}}},
        {"a table with its bound condition",
         {"print_source WHERE price >= ?", {20}, "seq DESC"},
         {{"B1", "衫乙"}, {"B1", "衫甲"}, {"C1", "裙"}}},
        {"a select", {"(SELECT * FROM print_source WHERE barcode <> ?)", {"B1"}, {}}, {{"A1", "裤"}, {"C1", "裙"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slot names are the table's in any case; a slot not given stays NULL.
        report::feedPrint(fx.main(), c.rows, {{"TABLE1", "No.7"}, {"Num", "8"}, {"moneny", "￥140.00"}});
        EXPECT_EQ(body(), c.body);
        EXPECT_EQ(head(), (Rows{{"No.7", 1, "8", "￥140.00"}}));
    }
    // No slots: the last print's head goes, and none takes its place.
    report::feedPrint(fx.main(), {"print_source", {}, {}}, {});
    EXPECT_EQ(body().size(), 4u);
    EXPECT_TRUE(head().empty());
}

// A print that fails at any of its statements leaves the last print whole.
TEST_F(ReportFeedTest, AFailedFeedLeavesTheLastPrint)
{
    const report::PrintRows rows{"print_source", {}, "seq"};
    report::feedPrint(fx.main(), rows, {{"table1", "first"}});
    const Rows before = body();
    for (int at = 0; at < 5; ++at) {
        SCOPED_TRACE(at);
        fx.main().failAfter(at);
        EXPECT_THROW(report::feedPrint(fx.main(), {"print_source WHERE seq = 1", {}, {}}, {{"table1", "second"}}),
                     db::DbError);
        fx.main().failAfter(-1);
        EXPECT_EQ(body(), before);
        EXPECT_EQ(fx.main().rows("SELECT table1 FROM report_head"), (Rows{{"first"}}));
    }
}

// The tables are this program's: another program on the set neither sees
// its rows nor loses its own.
TEST_F(ReportFeedTest, WritesThisProgramsOwnPrintTables)
{
    db::Database other(fx.main().path());
    other.run("INSERT INTO report_body (barcode) VALUES ('Z9')");
    other.run("INSERT INTO report_head (table1) VALUES ('theirs')");
    report::feedPrint(fx.main(), {"print_source", {}, "seq"}, {{"table1", "ours"}});
    EXPECT_EQ(body().size(), 4u);
    EXPECT_EQ(other.rows("SELECT barcode FROM report_body"), (Rows{{"Z9"}}));
    EXPECT_EQ(other.rows("SELECT table1 FROM report_head"), (Rows{{"theirs"}}));
}

} // namespace
