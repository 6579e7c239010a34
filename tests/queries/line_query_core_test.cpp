// The line queries' data work on one small fixture: each criterion kind as
// a table of cases, the sort and top N with ties, totals per layout and the
// print feeder.
#include "platform/db/database.h"
#include "queries/line_query.h"
#include "testkit/fixture.h"

#include <functional>

using namespace queries;

namespace {

class LineQueryCoreTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        for (const char* name : {"甲服饰", "乙服饰", "O'Neil"})
            db.run("INSERT INTO supplier_base (name) VALUES (?)", {QString::fromUtf8(name)});
        const struct {
            const char *number, *date, *supplier;
            QVariant flag;
        } heads[] = {{"GSJH00001", "2026-03-01", "1", QVariant()},
                     {"GSJH00002", "2026-03-05", "2", QStringLiteral("是")},
                     {"GSJH00003", "2026-03-10", "3", QStringLiteral("冲")},
                     // Entered too: a flag written as an empty text is not a posting's.
                     {"GSJH00004", "2026-03-12", " ", QStringLiteral("")}};
        for (const auto& h : heads)
            db.run("INSERT INTO cycg_head (table1, date, saler_id, flag) VALUES (?, ?, ?, ?)",
                   {h.number, h.date, h.supplier, h.flag});
        const struct {
            const char *no1, *barcode, *size, *colour, *name;
            double price, qty;
        } lines[] = {{"1", "A10", "M", "红", "衬衫", 10, 1},   {"1", "A1X", "L", "蓝", "O'Neil", 20, 2},
                     {"2", "A1%X", "m", "红", "裤", 20, 3},   {"2", "BA1", "M", "红", "裤", 30, 4},
                     {"3", "a1_y", "S", "绿", "衬衫", 5, -1}, {"4", "C1", "M", "红", "裙", 1, 1}};
        for (const auto& l : lines)
            db.run("INSERT INTO cycg_input (no1, barcode, m_chima, m_sehao, m_huohao, price, amount1, summoneny) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {l.no1, l.barcode, l.size, QString::fromUtf8(l.colour), QString::fromUtf8(l.name), l.price, l.qty,
                    l.price * l.qty});
    }

    LineQueryRunner runner() { return LineQueryRunner(fx.main(), companyPurchaseSource()); }

    // The work table's barcodes in copy order.
    QStringList barcodes(const View& view = {})
    {
        const Condition v = runner().viewSelect(view);
        QStringList out;
        for (const auto& r : fx.main().rows(v.sql, v.values)) out << r.at(2).toString();
        return out;
    }
    QStringList run(Criterion c, const QStringList& texts, const QString& posting = QStringLiteral("全部"))
    {
        runner().run({c, texts, posting});
        QStringList b = barcodes();
        b.sort();
        return b;
    }
};

TEST_F(LineQueryCoreTest, EachCriterionMatchesLiterallyIgnoringCase)
{
    const struct {
        Criterion criterion;
        QStringList texts;
        QString posting;
        QStringList expected;
    } cases[] = {
        {Criterion::BarcodePrefix, {"A1"}, "全部", {"A10", "A1%X", "A1X", "a1_y"}},
        {Criterion::BarcodePrefix, {" a1 "}, "全部", {"A10", "A1%X", "A1X", "a1_y"}},
        {Criterion::BarcodePrefix, {"A1%"}, "全部", {"A1%X"}},
        {Criterion::BarcodePrefix, {"a1_"}, "全部", {"a1_y"}},
        {Criterion::BarcodePrefix, {""}, "全部", {"A10", "A1%X", "A1X", "BA1", "C1", "a1_y"}},
        {Criterion::Size, {"m"}, "全部", {"A10", "A1%X", "BA1", "C1"}},
        {Criterion::Colour, {"绿"}, "全部", {"a1_y"}},
        {Criterion::NumberAndName, {"", "O'Neil"}, "全部", {"A1X"}},
        {Criterion::NumberAndName, {"gsjh00002", ""}, "全部", {"A1%X", "BA1"}},
        {Criterion::NumberAndName, {"GSJH00001", "裤"}, "全部", {}},
        // Posted includes reversals; a typed state counts as unposted.
        {Criterion::BarcodePrefix, {""}, "已记帐", {"A1%X", "BA1", "a1_y"}},
        {Criterion::BarcodePrefix, {""}, "未记帐", {"A10", "A1X", "C1"}},
        {Criterion::BarcodePrefix, {""}, "随便", {"A10", "A1X", "C1"}},
        // Party: one match filters, several match nothing filters, none finds nothing.
        {Criterion::Party, {"甲"}, "全部", {"A10", "A1X"}},
        {Criterion::Party, {"o'neil"}, "全部", {"a1_y"}},
        {Criterion::Party, {"服饰"}, "全部", {"A10", "A1%X", "A1X", "BA1", "C1", "a1_y"}},
        {Criterion::Party, {"丁"}, "全部", {}},
        // Date ranges, inclusive; from > to finds nothing.
        {Criterion::DateRange, {"", ""}, "全部", {"A10", "A1%X", "A1X", "BA1", "C1", "a1_y"}},
        {Criterion::DateRange, {"2026-03-05", ""}, "全部", {"A1%X", "BA1", "C1", "a1_y"}},
        {Criterion::DateRange, {"2026-03-05", "2026-03-10"}, "全部", {"A1%X", "BA1", "a1_y"}},
        {Criterion::DateRange, {"", "2026-03-05"}, "全部", {"A10", "A1%X", "A1X", "BA1"}},
        {Criterion::DateRange, {"2026-03-10", "2026-03-05"}, "全部", {}},
    };
    for (const auto& c : cases) {
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(run(c.criterion, c.texts, c.posting), expected) << c.texts.join('|').toStdString() << " "
                                                                  << c.posting.toStdString();
    }
}

TEST_F(LineQueryCoreTest, PartyMatchWithEmptyTextDependsOnThePartyCount)
{
    // Three suppliers: an empty text matches all, so no filter.
    EXPECT_EQ(run(Criterion::Party, {""}).size(), 6);
    fx.main().run("DELETE FROM supplier_base WHERE supplier_id <> 2");
    EXPECT_EQ(run(Criterion::Party, {""}), (QStringList{"A1%X", "BA1"}));
}

TEST_F(LineQueryCoreTest, NoHeadLeavesTheWorkTableEmpty)
{
    EXPECT_EQ(runner().run({Criterion::NumberAndName, {"GSJH09999", ""}, "全部"}), 0);
    EXPECT_EQ(runner().shownRows({}), 0);
    // Heads found, no line matches: heads count, no rows.
    EXPECT_EQ(runner().run({Criterion::BarcodePrefix, {"ZZ"}, "全部"}), 4);
    EXPECT_EQ(runner().shownRows({}), 0);
}

TEST_F(LineQueryCoreTest, StampsCarryDateAndSupplierName)
{
    // Every line: the heads are stamped once each; with a line condition
    // (here one every line meets) each copied line takes its head's stamps.
    for (const Condition& line : {Condition{}, Condition{"l.rowid > ?", {0}}}) {
        RunRequest request{Criterion::BarcodePrefix, {""}, "全部"};
        request.extraLine = line;
        runner().run(request);
        QStringList stamps;
        for (const auto& r : fx.main().rows("SELECT barcode, rkdate, supplier_name FROM cg_query_sort ORDER BY rowid"))
            stamps << r.at(0).toString() + ' ' + r.at(1).toString() + ' ' + r.at(2).toString();
        EXPECT_EQ(stamps, (QStringList{"A10 2026-03-01 甲服饰", "A1X 2026-03-01 甲服饰", "A1%X 2026-03-05 乙服饰",
                                       "BA1 2026-03-05 乙服饰", "a1_y 2026-03-10 O'Neil", "C1 2026-03-12 "}))
            << qPrintable(line.sql);
    }
}

// A party keyed 0 is where a blank id and an id that reads as 0 both land
// when taken as a number; only the second is that party's.
TEST_F(LineQueryCoreTest, EachFormOfPartyIdGetsTheSameNameWithOrWithoutALineCondition)
{
    auto& db = fx.main();
    db.run("INSERT INTO supplier_base (supplier_id, name) VALUES (0, ' 零号 ')");
    const struct {
        QVariant id;
        const char* name;
    } cases[] = {{QVariant(), ""}, {"", ""}, {"   ", ""}, {"0", "零号"}, {" 0 ", "零号"},
                 {" 2 ", "乙服饰"}, {"2.0", "乙服饰"}, {"9", ""}};
    QStringList expected;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString no = QString::number(5 + i);
        db.run("INSERT INTO cycg_head (no1, table1, date, saler_id) VALUES (?, ?, '2026-04-01', ?)",
               {no, "GSJH0000" + no, cases[i].id});
        db.run("INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) VALUES (?, ?, 1, 1, 1)",
               {no, "S" + no});
        expected << "S" + no + ' ' + QString::fromUtf8(cases[i].name);
    }
    // Every line (the heads' stamps) and the listed lines only (each line's own).
    for (const QString& prefix : {QString(), QStringLiteral("S")}) {
        runner().run({Criterion::BarcodePrefix, {prefix}, "全部"});
        QStringList stamps;
        for (const auto& r : db.rows("SELECT barcode, supplier_name FROM cg_query_sort WHERE barcode LIKE 'S%' "
                                     "ORDER BY rowid"))
            stamps << r.at(0).toString() + ' ' + r.at(1).toString();
        EXPECT_EQ(stamps, expected) << qPrintable(prefix);
    }
}

TEST_F(LineQueryCoreTest, SortIsStableAndTopNKeepsTies)
{
    runner().run({Criterion::BarcodePrefix, {""}, "全部"});
    const int priceUp = sortItemIndex("价格升序↑"), priceDown = sortItemIndex("价格降序↓");
    const int dateDown = sortItemIndex(" 日期降序↓ ");
    ASSERT_EQ(sortItems().size(), 10);
    EXPECT_EQ(sortItemIndex("不存在"), -1);
    const struct {
        View view;
        QStringList expected;
    } cases[] = {
        {{priceUp, 0}, {"C1", "a1_y", "A10", "A1X", "A1%X", "BA1"}},
        // Prices 1, 5, 10, 20, 20, 30: top 4 ends on a tie and keeps both 20s.
        {{priceUp, 4}, {"C1", "a1_y", "A10", "A1X", "A1%X"}},
        {{priceUp, 3}, {"C1", "a1_y", "A10"}},
        {{priceDown, 2}, {"BA1", "A1X", "A1%X"}},
        {{dateDown, 1}, {"C1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(barcodes(c.view), c.expected) << c.view.sort << " " << c.view.topN;
        // The bound read once after the run keeps the same rows.
        EXPECT_EQ(barcodes(runner().fixed(c.view)), c.expected) << c.view.sort << " " << c.view.topN << " fixed";
    }
}

// The lines are copied head by head in the heads' order, each head's lines
// in the order they were entered, and a sort keeps that order among ties: a
// line entered into the first head after the others' comes before them.
TEST_F(LineQueryCoreTest, TiedRowsComeInTheOrderOfTheirHeadsThenOfEntry)
{
    fx.main().run("INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) VALUES ('1', 'A1Z', 20, 1, 20)");
    runner().run({Criterion::BarcodePrefix, {""}, "全部"});
    QStringList copied;
    for (const auto& r : fx.main().rows("SELECT barcode FROM cg_query_sort ORDER BY rowid")) copied << r.at(0).toString();
    EXPECT_EQ(copied, (QStringList{"A10", "A1X", "A1Z", "A1%X", "BA1", "a1_y", "C1"}));
    EXPECT_EQ(barcodes({sortItemIndex("价格升序↑"), 0}), (QStringList{"C1", "a1_y", "A10", "A1X", "A1Z", "A1%X", "BA1"}));
    EXPECT_EQ(barcodes({sortItemIndex("价格降序↓"), 0}), (QStringList{"BA1", "A1X", "A1Z", "A1%X", "A10", "a1_y", "C1"}));
}

TEST(LineQueryTopN, OnlyWholeNumbersFromOneToOneHundredThousand)
{
    for (const char* bad : {"", "0", "-3", "2.5", "abc", "100001"}) EXPECT_FALSE(parseTopN(bad)) << bad;
    EXPECT_EQ(parseTopN(" 2 "), 2);
    EXPECT_EQ(parseTopN("100000"), 100000);
}

TEST_F(LineQueryCoreTest, TotalsRawOnCompanySideCentsPerLineOnPartySide)
{
    runner().run({Criterion::BarcodePrefix, {""}, "全部"});
    const auto all = runner().totals({});
    EXPECT_EQ(all.moneyText, "￥226.00");
    EXPECT_EQ(all.quantityText, "10");
    EXPECT_EQ(runner().totals({0, 3}).moneyText, "￥6.00"); // 1 - 5 + 10: only the shown rows

    auto& db = fx.main();
    db.run("INSERT INTO zhuangui_base (name) VALUES ('柜一')");
    db.run("INSERT INTO zhuangui_head (table1, buydate, id) VALUES ('ZGJH00001', '2026-04-01', '1')");
    for (double money : {1.236, 1.236, 1.005})
        db.run("INSERT INTO zhuangui_body (no1, barcode, price, amount1, summoneny) VALUES ('1', 'X', 1, 1, ?)", {money});
    LineQueryRunner party(db, counterDeliverySource());
    party.run({Criterion::Party, {"柜一"}, "全部"});
    EXPECT_EQ(party.totals({}).moneyText, "￥3.49"); // 1.24 + 1.24 + 1.01
    EXPECT_EQ(db.value("SELECT group_concat(DISTINCT zhuangui_id) FROM query_zhuangui_sort").toString(), "1");
}

// A figure stored as text (an odd imported one) counts by its leading
// number, in whichever total it stands, and leaves the other total whole.
TEST_F(LineQueryCoreTest, AFigureStoredAsTextCountsInItsTotal)
{
    const struct {
        const char* name;
        const char* update; // of A10's line: quantity 1, money 10
        const char *quantity, *money;
    } cases[] = {
        {"money as text", "summoneny = '10元'", "10", "￥226.00"},
        {"quantity as text", "amount1 = '1件'", "10", "￥226.00"},
        {"both as text, other figures", "amount1 = '4件', summoneny = '13元'", "13", "￥229.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction tx(fx.main());
        fx.main().run(QStringLiteral("UPDATE cycg_input SET %1 WHERE barcode = 'A10'").arg(QString::fromUtf8(c.update)));
        runner().run({Criterion::BarcodePrefix, {""}, "全部"});
        const auto t = runner().totals({});
        EXPECT_EQ(t.quantityText, c.quantity);
        EXPECT_EQ(t.moneyText, QString::fromUtf8(c.money));
        tx.rollback();
    }
}

// Another program holds the set's write lock (a long posting, say): a
// query fills only this program's work table, so it neither waits for the
// lock nor fails, run by the query windows' runner and by the line runner
// on its own (as a caller without a transaction of its own runs it).
TEST_F(LineQueryCoreTest, AQueryGoesThroughWhileAnotherProgramHoldsTheWriteLock)
{
    fx.main().exec("PRAGMA busy_timeout = 100");
    db::Database other(fx.main().path());
    db::Transaction held(other);
    const struct {
        const char* name;
        std::function<int()> run;
    } runs[] = {
        {"the query's runner", [&] { return runner().run({Criterion::BarcodePrefix, {""}, "全部"}); }},
        {"the line runner alone", [&] { return documents::LineRunner(fx.main(), companyPurchaseSource()).run({}, {}); }},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        fx.main().run("DELETE FROM " + companyPurchaseSource().workTable);
        int heads = -1;
        try {
            heads = r.run();
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(heads, 4);
        EXPECT_EQ(runner().totals({}).moneyText, "￥226.00");
    }
}

TEST_F(LineQueryCoreTest, PrintHoldsExactlyTheShownRowsByBarcode)
{
    runner().run({Criterion::BarcodePrefix, {"A1"}, "已记帐"});
    const View top{sortItemIndex("价格降序↓"), 1};
    const auto shown = runner().totals(top);
    runner().fillPrintTables(top, Criterion::BarcodePrefix, {" A1 "}, " 已记帐 ", "价格降序↓", shown);
    runner().fillPrintTables(top, Criterion::BarcodePrefix, {" A1 "}, " 已记帐 ", "价格降序↓", shown);
    auto& db = fx.main();
    EXPECT_EQ(db.value("SELECT group_concat(barcode) FROM report_body").toString(), "A1%X");
    const auto head = db.rows("SELECT Fax_out, Address_out, sort, Num, Moneny, table1 FROM report_head");
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0].at(0).toString(), "A1");
    EXPECT_EQ(head[0].at(1).toString(), "已记帐");
    EXPECT_EQ(head[0].at(2).toString(), "价格降序↓");
    EXPECT_EQ(head[0].at(3).toString(), "3");
    EXPECT_EQ(head[0].at(4).toString(), "￥60.00");
    EXPECT_TRUE(head[0].at(5).isNull() || head[0].at(5).toString().isEmpty());
}

TEST_F(LineQueryCoreTest, EveryKindSourceNamesColumnsOfItsWorkTable)
{
    for (const KindSource* s : {&companyPurchaseSource(), &counterDeliverySource(), &distributorDeliverySource(),
                                &employeePurchaseSource(), &counterSaleSource()}) {
        QStringList columns;
        for (const auto& r : fx.main().rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {s->workTable}))
            columns << r.at(0).toString();
        EXPECT_EQ(columns, s->workColumns()) << s->workTable.toStdString();
        // Each runs over its kind's tables without error.
        LineQueryRunner(fx.main(), *s).run({Criterion::DateRange, {"2026-01-01", "2026-12-31"}, "全部"});
    }
}

} // namespace
