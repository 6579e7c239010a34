// The barcode history traces on one small fixture: purchases of B1 in every
// document state, company, counter and distributor stock and sales, an
// employee purchase, B2 with stock only, and a counter and a distributor
// that share the id 5.
#include "platform/db/database.h"
#include "stock/barcode_history.h"
#include "testkit/fixture.h"

using namespace stock;

namespace {

class BarcodeHistoryTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        db.run("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (5, '柜五'), (6, '柜六')");
        db.run("INSERT INTO saler_base (saler_id, name) VALUES (5, '商五')");
        db.run("INSERT INTO cycg_head (no1, flag) VALUES (1, '是'), (2, NULL), (3, '冲')");
        // B1 is red L everywhere, B2 red M.
        line("cycg_input", "1", "B1", "", 10);
        line("cycg_input", "2", "B1", "", 4);
        line("cycg_input", "3", "B1", "", -10);
        line("company_kc_body", "", "B1", "", 7);
        line("zhuangui_kc_body", "", "B1", "5", 3);
        line("saler_kc_body", "", "B1", "5", 2);
        line("saler_body_sale", "", "B1", "5", 1);
        line("zhuangui_body_sale", "", "B1", "6", 2);
        line("work_body_kc", "", "B1", "", 1);
        line("company_kc_body", "", "B2", "", 5, "M");
        line("zhuangui_kc_body", "", "B2", "5", 4, "M");
    }

    void line(const char* table, const char* no1, const char* barcode, const char* party, double qty,
              const char* size = "L")
    {
        fx.main().run(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, amount1, m_sehao, m_chima, m_huohao) "
                                     "VALUES (?, ?, ?, ?, '红', ?, '衬衫')")
                          .arg(QLatin1String(table)),
                      {no1, barcode, party, qty, size});
    }

    // Every history row as "barcode: inputamt companykc zhuanguikc salerkc zgsale salersale worksale".
    QStringList history()
    {
        QStringList out;
        for (const auto& r : fx.main().rows("SELECT barcode, inputamt, companykc, zhuanguikc, salerkc, zgsale, "
                                            "salersale, worksale FROM history_query ORDER BY barcode")) {
            QStringList f;
            for (int i = 1; i < r.size(); ++i) f << QString::number(r.at(i).toDouble());
            out << r.at(0).toString() + ": " + f.join(' ');
        }
        return out;
    }
    // Every party row as "zg|sa id barcode name kc sale", sorted.
    QStringList parties()
    {
        QStringList out;
        for (const auto& r : fx.main().rows("SELECT zhuangui_id, saler_id, barcode, name, kc, sale FROM zhuangui_kc_sale"))
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(r.at(0).isNull() ? "sa" : "zg", r.at(0).isNull() ? r.at(1).toString() : r.at(0).toString(),
                            r.at(2).toString(), r.at(3).toString())
                       .arg(r.at(4).toDouble())
                       .arg(r.at(5).toDouble());
        out.sort();
        return out;
    }
};

TEST_F(BarcodeHistoryTest, ListTraceTotalsPerBarcodeAndParty)
{
    traceBarcodes(fx.main(), {"B2", "B1"});
    // Only the posted purchase counts; B2 has no purchase line, so no row.
    EXPECT_EQ(history(), QStringList({"B1: 10 7 3 2 2 1 1"}));
    // Counter 5 and distributor 5 apart, each named from its own table;
    // counter 6 sold without stock.
    EXPECT_EQ(parties(), QStringList({"sa 5 B1 商五 2 1", "zg 5 B1 柜五 3 0", "zg 5 B2 柜五 4 0", "zg 6 B1 柜六 0 2"}));
}

TEST_F(BarcodeHistoryTest, BlankEntryTracesEveryBarcodeAsOneRow)
{
    traceBarcodes(fx.main(), {"  "});
    EXPECT_EQ(history(), QStringList({": 10 12 7 2 2 1 1"}));
    EXPECT_EQ(parties(), QStringList({"sa 5  商五 2 1", "zg 5  柜五 7 0", "zg 6  柜六 0 2"}));
}

TEST_F(BarcodeHistoryTest, APurchaseLineFindsItsHeadByTheNumberPastBlanks)
{
    line("cycg_input", " 1 ", "B1", "", 5);
    line("cycg_input", "\t2", "B1", "", 4);
    traceBarcodes(fx.main(), {"B1"});
    EXPECT_EQ(history(), QStringList({"B1: 15 7 3 2 2 1 1"}));
}

TEST_F(BarcodeHistoryTest, SegmentTraceMatchesEveryFilledColumn)
{
    const struct {
        SegmentCriteria criteria;
        QStringList history, parties;
    } cases[] = {
        // The barcode alone gives the list trace's totals for it, without barcode.
        {{" B1 ", "", "", ""}, {": 10 7 3 2 2 1 1"}, {"sa 5  商五 2 1", "zg 5  柜五 3 0", "zg 6  柜六 0 2"}},
        // Boxes holding only blanks are left empty, not criteria.
        {{" B1 ", "  ", "\t", " "}, {": 10 7 3 2 2 1 1"}, {"sa 5  商五 2 1", "zg 5  柜五 3 0", "zg 6  柜六 0 2"}},
        // Colour and size count only rows holding both.
        {{"", "红", "L", ""}, {": 10 7 3 2 2 1 1"}, {"sa 5  商五 2 1", "zg 5  柜五 3 0", "zg 6  柜六 0 2"}},
        // The colour alone: a counter's row sums its stock of every barcode.
        {{"", "红", "", "衬衫"}, {": 10 12 7 2 2 1 1"}, {"sa 5  商五 2 1", "zg 5  柜五 7 0", "zg 6  柜六 0 2"}},
        // Stock without purchases: no totals row, the parties stay.
        {{"", "", "M", ""}, {}, {"zg 5  柜五 4 0"}},
        // Whole values only: a prefix or a quote matches nothing.
        {{"B", "", "", ""}, {}, {}},
        {{"", "", "", "衬衫' OR '1'='1"}, {}, {}},
    };
    for (const auto& c : cases) {
        traceSegments(fx.main(), c.criteria);
        EXPECT_EQ(history(), c.history) << c.criteria.barcode.toStdString() << c.criteria.chima.toStdString();
        EXPECT_EQ(parties(), c.parties) << c.criteria.barcode.toStdString() << c.criteria.chima.toStdString();
    }
}

TEST_F(BarcodeHistoryTest, OpenCasesCountAsDecided)
{
    // A purchase line without a head counts as a matching line, adding 0;
    // an empty quantity counts 0; a party missing from its master gets an
    // empty name.
    line("cycg_input", "99", "B3", "", 5);
    line("cycg_input", " ", "B3", "", 1);
    fx.main().run("INSERT INTO zhuangui_kc_body (barcode, idname, amount1) VALUES ('B3', '77', NULL)");
    fx.main().run("INSERT INTO saler_body_sale (barcode, idname, amount1) VALUES ('B3', '5', '')");
    traceBarcodes(fx.main(), {"B3"});
    EXPECT_EQ(history(), QStringList({"B3: 0 0 0 0 0 0 0"}));
    EXPECT_EQ(parties(), QStringList({"sa 5 B3 商五 0 0", "zg 77 B3  0 0"}));
}

TEST_F(BarcodeHistoryTest, FailedRunLeavesTheLastResult)
{
    traceBarcodes(fx.main(), {"B1"});
    const QStringList before = history() + parties();
    fx.main().failAfter(4);
    EXPECT_THROW(traceBarcodes(fx.main(), {"B2"}), db::DbError);
    fx.main().failAfter(-1);
    EXPECT_EQ(history() + parties(), before);
    clearTraceTables(fx.main());
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(parties().isEmpty());
}

} // namespace
