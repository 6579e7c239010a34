// The rankings without widgets, on small fixtures: the three list fills,
// the ten orders (the date items by each member's stamped date), top N with
// ties, the combined criteria, each member's ends and totals, the print's
// slots, the panel found through the head, and a failing run rolled back.
#include "platform/db/database.h"
#include "queries/party_panel.h"
#include "queries/ranking.h"
#include "testkit/fixture.h"

using namespace queries;

namespace {

// One document line to insert. The money is stored as given and never worked out from price and
// quantity, so a test can set an amount such as 10.004 on its own; {"B2"} alone means price 10,
// quantity 1, money 10.
struct Line {
    QString barcode;
    double price = 10, qty = 1, money = 10;
    QString colour{}, size{}, name{};
};

// Fixture working in three steps: doc() writes source documents, run() copies the matching lines
// into the member's work table, and shown() and totals() read that table through the view the run
// returned. A view tells only how to read the table, so it must be read before the next run of the
// same member replaces the rows.
class RankingCoreTest : public testkit::TovalinTest {
protected:
    // Two parties of each table: an empty party text then sets no filter.
    void SetUp() override
    {
        auto& db = fx.main();
        // The tests count on these rows taking the ids 1 and 2 in the order of insertion: supplier
        // 2 is 乙服饰, and the counters a test adds itself begin at 3.
        db.run("INSERT INTO supplier_base (name, tele) VALUES ('甲服饰', '111'), ('乙服饰', '222')");
        db.run("INSERT INTO zhuangui_base (name) VALUES ('甲柜'), ('乙柜')");
        db.run("INSERT INTO saler_base (name) VALUES ('甲商'), ('乙商')");
    }

    const RankingMember& member(const char* window)
    {
        const RankingMember* m = findRankingMember(QString::fromLatin1(window));
        EXPECT_TRUE(m) << window;
        return *m;
    }

    // One document of the member's kind with its lines; party and party1
    // are what the head keeps (an id, or the names of a transfer).
    void doc(const RankingMember& m, const QString& number, const QString& date, const QList<Line>& lines,
             const QString& party = "1", const QVariant& flag = {}, const QString& party1 = {})
    {
        const auto& k = *m.source.kind;
        QStringList cols{"table1", k.dateColumn, "flag"}, marks{"?", "?", "?"};
        QVariantList values{number, date, flag};
        // The party columns exist only for some kinds, so the column list, the marks and the
        // values grow together here. A party passed for a kind without one is dropped, which lets
        // one call serve all the members.
        if (k.party.present()) cols << k.party.headColumn, marks << "?", values << party;
        if (k.party1.present()) cols << k.party1.headColumn, marks << "?", values << party1;
        auto& db = fx.main();
        db.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(k.headTable, cols.join(','), marks.join(',')), values);
        // The database gives the head its key, and the head just inserted has the highest one.
        // Reading it back is what ties the lines below to this document.
        const QString no1 = db.value(QStringLiteral("SELECT max(no1) FROM %1").arg(k.headTable)).toString();
        for (const Line& l : lines)
            db.run(QStringLiteral("INSERT INTO %1 (no1, barcode, price, amount1, summoneny, m_sehao, m_chima, m_huohao) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(k.lineTable),
                   {no1, l.barcode, l.price, l.qty, l.money, l.colour, l.size, l.name});
    }

    // Without topN there is no limit at all, whereas an empty string is an N that was given and is
    // bad. A previousSort of -1 means that no order has been chosen yet.
    RankingOutcome run(const RankingMember& m, const RankingCriteria& c, const std::optional<QString>& topN = {},
                       int previousSort = -1)
    {
        // A new runner for each call, so nothing passes from one run to the next except the
        // database tables and previousSort.
        LineQueryRunner runner(fx.main(), m.source);
        return runRanking(fx.main(), runner, m, c, topN, previousSort);
    }

    // The shown rows' values of one work column, in view order.
    QStringList shown(const RankingMember& m, const View& view, const QString& column = "barcode")
    {
        const Condition v = LineQueryRunner(fx.main(), m.source).viewSelect(view);
        // The select returns one column ahead of the work columns, hence the + 1. A name that is
        // not a work column gives -1 + 1 = 0 and so reads that leading column instead of failing.
        const int at = int(m.source.workColumns().indexOf(column)) + 1;
        QStringList out;
        for (const auto& r : fx.main().rows(v.sql, v.values)) out << r.at(at).toString();
        return out;
    }
    QStringList shownBarcodes(const RankingMember& m, const RankingCriteria& c)
    {
        const auto out = run(m, c);
        // Sets apart the two ways of finding nothing: the marker means that no document matched,
        // an empty list that documents matched but none of their lines did.
        return out.end == RankingEnd::NoHead ? QStringList{"no head"} : shown(m, out.view);
    }
    documents::Totals totals(const RankingMember& m, const View& view)
    {
        return LineQueryRunner(fx.main(), m.source).totals(view);
    }
    // The argument goes into the SELECT as it is, so it may be an expression over several columns,
    // as the print test uses it.
    QString head(const QString& column) { return fx.main().value("SELECT " + column + " FROM report_head").toString(); }
};

RankingCriteria sorted(const QString& sort)
{
    RankingCriteria c;
    c.sort = sort;
    return c;
}

TEST_F(RankingCoreTest, ListFillsInTheirThreeForms)
{
    // The padded 红 must count as equal to the plain one, so values are compared trimmed. In the
    // first list a new value, 蓝, follows the blank; in the second only another blank and a repeat
    // do.
    const QVariantList colours{"红", " 红 ", "", "蓝", "红"};
    const QVariantList blankLast{"红", "", QVariant(), "红"};
    const struct {
        ListFill form;
        // Plain drops the blank that 蓝 follows but keeps one blank in the second list. Skipping
        // keeps no blank in either, and KeepAll only trims, keeping repeats and turning null into
        // an empty text.
        QStringList colours, blankLast;
    } cases[] = {
        {ListFill::Plain, {"红", "蓝"}, {"红", ""}},
        {ListFill::Skipping, {"红", "蓝"}, {"红"}},
        {ListFill::KeepAll, {"红", "红", "", "蓝", "红"}, {"红", "", "", "红"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.form));
        EXPECT_EQ(fillList(colours, c.form), c.colours);
        EXPECT_EQ(fillList(blankLast, c.form), c.blankLast);
    }
    for (const char* memo : {"红", " 红 ", "", "蓝", "红"}) fx.main().run("INSERT INTO m_sehao (memo) VALUES (?)", {memo});
    EXPECT_EQ(listFromTable(fx.main(), "m_sehao", "memo", ListFill::Plain), (QStringList{"红", "蓝"}));
}

TEST_F(RankingCoreTest, TheTenOrdersOnOneFixture)
{
    const RankingMember& m = member("company_sort");
    // Price, quantity, money, barcode and date each differ in all three rows. No tie leaves an
    // order open, and checking the first and last row fixes the middle one too.
    doc(m, "D1", "2026-03-05", {{"B2", 20, 1, 20}});
    doc(m, "D2", "2026-03-01", {{"B3", 10, 3, 30}});
    doc(m, "D3", "2026-03-09", {{"B1", 30, 2, 60}});
    const struct {
        const char* item;
        const char *first, *last;
    } cases[] = {{"价格升序↑", "B3", "B1"}, {"价格降序↓", "B1", "B3"}, {"数量升序↑", "B2", "B3"},
                 {"数量降序↓", "B3", "B2"}, {"金额升序↑", "B2", "B1"}, {"金额降序↓", "B1", "B2"},
                 {"条码升序↑", "B1", "B3"}, {"条码降序↓", "B3", "B1"}, {"日期升序↑", "B3", "B1"},
                 {"日期降序↓", "B1", "B3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const QStringList rows = shownBarcodes(m, sorted(QString::fromUtf8(c.item)));
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows.first(), c.first);
        EXPECT_EQ(rows.last(), c.last);
    }
    // A text that is none of the ten keeps the order in force; before any
    // order, the rows stay in copy order.
    const int byMoney = sortItemIndex("金额降序↓");
    // The unknown text 按金额 falls back on the order passed in, and the outcome reports that index
    // so the caller can hand it on to the next run. Money descending is 60, 30, 20, so B1, B3, B2.
    const auto kept = run(m, sorted("按金额"), {}, byMoney);
    EXPECT_EQ(kept.sort, byMoney);
    EXPECT_EQ(shown(m, kept.view), (QStringList{"B1", "B3", "B2"}));
    EXPECT_EQ(shown(m, run(m, sorted("按金额")).view), (QStringList{"B2", "B3", "B1"}));
}

TEST_F(RankingCoreTest, TheDateItemsSortByEachMembersStampedDate)
{
    for (const auto& m : rankingMembers()) {
        SCOPED_TRACE(m.window.toStdString());
        // The two party values reach only the kinds that have such columns. Exactly three rows are
        // expected in each round, so the documents of earlier members must not show up in a later
        // member's ranking.
        doc(m, "D1", "2026-03-05", {{"B2"}}, "1", {}, "2");
        doc(m, "D2", "2026-03-01", {{"B3"}}, "1", {}, "2");
        doc(m, "D3", "2026-03-09", {{"B1"}}, "1", {}, "2");
        RankingCriteria c = sorted("日期升序↑");
        std::optional<QString> topN;
        // Some members apply the chosen order only when a top N is given. Five is more than the
        // three rows, so it switches the order on without cutting anything.
        if (m.orderUnderTopNOnly) topN = "5";
        const auto out = run(m, c, topN);
        EXPECT_EQ(shown(m, out.view), (QStringList{"B3", "B2", "B1"}));
        EXPECT_EQ(shown(m, out.view, m.source.dateSort).first(), "2026-03-01");
    }
}

TEST_F(RankingCoreTest, TopNKeepsTheRowsTiedWithTheNth)
{
    const RankingMember& m = member("company_sort");
    const double prices[] = {5, 10, 20, 20, 25, 30}, quantities[] = {10, 5, 1, 2, 1, 1};
    const double amounts[] = {100, 90, 50, 50, 40, 20};
    for (int i = 0; i < 6; ++i)
        doc(m, "P" + QString::number(i), "2026-03-01",
            {{"P" + QString::number(i), prices[i], quantities[i], prices[i] * quantities[i]}});
    // The third lowest price is 20 and P3 has it too, so N = 3 keeps four rows: quantity 10 + 5 +
    // 1 + 2 = 18 and money 50 + 50 + 20 + 40 = 160. An N beyond the row count keeps all six. The
    // totals follow the rows kept, not the whole table.
    const struct {
        const char *sort, *n;
        int rows;
        const char *quantity, *money;
    } cases[] = {{"价格升序↑", "3", 4, "18", "￥160.00"},
                 {"价格升序↑", "2", 2, "15", "￥100.00"},
                 {"价格升序↑", "99", 6, "20", "￥215.00"},
                 {"按价格", "3", 3, "16", "￥120.00"}}; // no order yet: exactly N in copy order
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sort) + " " + c.n);
        const auto out = run(m, sorted(QString::fromUtf8(c.sort)), QString::fromLatin1(c.n));
        EXPECT_EQ(out.rows, c.rows);
        EXPECT_EQ(totals(m, out.view).quantityText, c.quantity);
        EXPECT_EQ(totals(m, out.view).moneyText, QString::fromUtf8(c.money));
    }
    fx.main().run("DELETE FROM cycg_input");
    // Replaces the lines but not the heads, putting all six under the head with key 1. The amounts
    // run 100, 90, 50, 50, so the third highest has one tie and N = 3 again gives four rows.
    for (int i = 0; i < 6; ++i)
        fx.main().run("INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) VALUES ('1', ?, 1, 1, ?)",
                      {"A" + QString::number(i), amounts[i]});
    EXPECT_EQ(run(m, sorted("金额降序↓"), QString("3")).rows, 4);

    // A bad N changes nothing: the work table keeps the last run's rows.
    for (const char* bad : {"", "0", "-3", "2.5", "abc"}) {
        SCOPED_TRACE(bad);
        fx.main().run("INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) VALUES ('1', 'X', 1, 1, 1)");
        EXPECT_EQ(run(m, sorted("价格升序↑"), QString::fromLatin1(bad)).end, RankingEnd::BadTopN);
        // Six, although the last good run showed four: top N narrows the view while the work table
        // holds every copied row. Had the bad run gone through, X would make it seven.
        EXPECT_EQ(fx.main().value("SELECT count(*) FROM cg_query_sort").toInt(), 6);
        fx.main().run("DELETE FROM cycg_input WHERE barcode = 'X'");
    }
    EXPECT_EQ(endSignal(m, RankingEnd::BadTopN).message, "请输入要统计的位数！");

    // Null sorts first and ties with Null.
    fx.main().run("DELETE FROM cycg_input");
    for (const QVariant& price : {QVariant(), QVariant(), QVariant(7.0)})
        fx.main().run("INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) VALUES ('1', 'N', ?, 1, 1)",
                      {price});
    // With the prices null, null and 7, ascending N = 1 takes a null and its equal, two rows.
    // Descending puts 7 first, so N = 1 gives one row, and N = 2 reaches the first null and brings
    // in the other, three rows.
    const struct {
        const char *sort, *n;
        int rows;
    } nulls[] = {{"价格升序↑", "1", 2}, {"价格升序↑", "3", 3}, {"价格降序↓", "2", 3}, {"价格降序↓", "1", 1}};
    for (const auto& c : nulls) {
        SCOPED_TRACE(std::string(c.sort) + " " + c.n);
        EXPECT_EQ(run(m, sorted(QString::fromUtf8(c.sort)), QString::fromLatin1(c.n)).rows, c.rows);
    }
}

TEST_F(RankingCoreTest, CombinedCriteriaOfACounterDeliveryRanking)
{
    const RankingMember& m = member("zhuangui_sort");
    // These counters get the ids 3, 4 and 5, after the two from SetUp; the documents below refer
    // to them by those ids.
    for (const char* name : {"北京一店", "北京二店", "上海店"}) fx.main().run("INSERT INTO zhuangui_base (name) VALUES (?)", {name});
    doc(m, "ZGJH1", "2026-05-01", {{"6901", 10, 1, 10, "红", "M", "Kid's"}}, "3");
    doc(m, "ZGJH2", "2026-05-10", {{"6902", 10, 1, 10, "蓝", "L", "Tee"}}, "4", "是");
    doc(m, "ZGJH3", "2026-05-20", {{"7001", 10, 1, 10, "红", "S", "Kid's"}}, "5", "冲");
    const QStringList all{"6901", "6902", "7001"};
    const struct {
        const char* what;
        RankingCriteria c;
        QStringList rows;
    } cases[] = {
        {"party none", {.party = "杭州"}, {"no head"}},
        {"party one", {.party = "上海"}, {"7001"}},
        {"party several", {.party = "北京"}, all},
        {"number", {.number = " ZGJH2 "}, {"6902"}},
        {"dates inclusive", {.from = "2026-05-10", .to = "2026-05-20"}, {"6902", "7001"}},
        {"from only", {.from = "2026-05-10"}, {"6902", "7001"}},
        {"to only", {.to = "2026-05-10"}, {"6901", "6902"}},
        {"from later than to", {.from = "2026-05-20", .to = "2026-05-01"}, {"no head"}},
        {"posted with reversals", {.posting = "已记帐"}, {"6902", "7001"}},
        {"not posted", {.posting = "未记帐"}, {"6901"}},
        {"any other posting text", {.posting = "随便"}, {"6901"}},
        {"barcode prefix", {.barcode = "69"}, {"6901", "6902"}},
        {"name with a quote", {.name = "Kid's"}, {"6901", "7001"}},
        {"colour and size", {.colour = "红", .size = "S"}, {"7001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shownBarcodes(m, c.c), c.rows);
    }
    // An empty party text with one counter on file keeps to that counter.
    fx.main().run("DELETE FROM zhuangui_base WHERE zhuangui_id <> 3");
    // Only counter 3 is left, the one of ZGJH1, so the empty text now matches a single counter and
    // filters on it.
    EXPECT_EQ(shownBarcodes(m, {}), QStringList{"6901"});
}

TEST_F(RankingCoreTest, TransferPairsAndTheirPrintedParties)
{
    const RankingMember& m = member("zhuangui_diaohuosort");
    // Transfer heads keep the names of both counters, not their ids, so the criteria here are
    // compared with the names themselves.
    doc(m, "DH1", "2026-06-01", {{"T1"}}, "东柜", {}, "西柜");
    doc(m, "DH2", "2026-06-02", {{"T2"}}, "南柜", {}, "西柜");
    doc(m, "DH3", "2026-06-03", {{"T3"}}, "东柜", {}, "南柜");
    // The four blanks belong to the receiver's part and not to a joint between the two, so a
    // receiver given alone prints with them in front. The padded 西柜 is trimmed for the filter and
    // for the print.
    const struct {
        const char *from, *to;
        QStringList rows;
        const char* telOut;
    } cases[] = {{"东柜", "", {"T1", "T3"}, "调出专柜：东柜"},
                 {"", " 西柜 ", {"T1", "T2"}, "    调入专柜：西柜"},
                 {"东柜", "西柜", {"T1"}, "调出专柜：东柜    调入专柜：西柜"},
                 {"", "", {"T1", "T2", "T3"}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "/" + c.to);
        const RankingCriteria crit{.party = c.from, .party1 = c.to};
        EXPECT_EQ(shownBarcodes(m, crit), c.rows);
        // The party text is the seventh entry of the list, so the order of the entries matters
        // here as well as their names.
        EXPECT_EQ(lastRunCriteria(m, crit).at(6), std::pair(QString("Tel_out"), QString::fromUtf8(c.telOut)));
    }
    // A posting text other than the three items adds no condition here.
    EXPECT_EQ(shownBarcodes(m, {.posting = "随便"}).size(), 3);
    EXPECT_EQ(lastRunCriteria(member("saler_diaohuosort"), {.party = "甲", .party1 = "乙"}).at(6).second,
              "调出经销商：甲    调入经销商：乙");
}

TEST_F(RankingCoreTest, EachMembersEndsMessagesAndTotals)
{
    const struct {
        const char* window;
        const char *noHead, *emptyAnimation, *emptyMessage, *rowsMessage;
        const char* tinyLines; // three lines of 0.004: summed raw, or each to cents
    } cases[] = {
        {"company_sort", "没有查询记录！", "restpose", "查询结束！", "查询结束！", "￥0.01"},
        {"saler_sort", "没有统计条件的记录！", "decline", "统计结束！", "", "￥0.00"},
        {"zhuangui_salesort", "没有统计的记录！", "decline", "统计结束！", "", "￥0.00"},
        {"saler_salesort", "没有统计记录！", "decline", "统计结束！", "", "￥0.00"},
        {"work_sort", "没有统计记录！", "restpose", "统计结束！", "统计结束！", "￥0.00"},
        {"zhuangui_sort", "没有统计记录！", "decline", "统计结束！", "", "￥0.00"},
        {"company_backsort", "没有统计条件的记录！", "restpose", "统计结束！", "统计结束！", "￥0.00"},
        {"zhuangui_backsort", "没有统计记录！", "decline", "统计结束！", "", "￥0.00"},
        {"saler_backsort", "没有统计记录！", "decline", "统计结束", "", "￥0.00"},
        {"zhuangui_diaohuosort", "没有统计的记录！", "decline", "统计结束！", "", "￥0.00"},
        {"saler_diaohuosort", "没有统计记录！", "decline", "统计结束！", "", "￥0.00"},
    };
    ASSERT_EQ(rankingMembers().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const RankingMember& m = member(c.window);
        // Document A adds up to 12.504 and shows 12.50 by either way of rounding, and B rounds
        // 12.346 up to 12.35. Only C tells the two ways apart: 0.012 summed raw shows 0.01, while
        // three lines each rounded to cents show 0.00.
        doc(m, "A", "2026-03-01", {{"A1", 1, 1, 10.004}, {"A2", 1, 1, 2.50}}, "1", {}, "2");
        doc(m, "B", "2026-03-02", {{"B1", 1, 1, 12.346}}, "1", {}, "2");
        doc(m, "C", "2026-03-03", {{"C1", 1, 1, 0.004}, {"C2", 1, 1, 0.004}, {"C3", 1, 1, 0.004}}, "1", {}, "2");

        auto out = run(m, {.number = "none"});
        EXPECT_EQ(out.end, RankingEnd::NoHead);
        const auto noHead = endSignal(m, out.end);
        EXPECT_EQ(noHead.animations, QStringList{"decline"});
        EXPECT_EQ(noHead.message, c.noHead);
        EXPECT_EQ(totals(m, out.view).moneyText, "￥0.00");

        // Document A matches but none of its lines starts with ZZ, so the run ends as Empty and
        // not as NoHead. The two ends have their own messages, and for some members their own
        // animations.
        out = run(m, {.number = "A", .barcode = "ZZ"});
        EXPECT_EQ(out.end, RankingEnd::Empty);
        EXPECT_EQ(endSignal(m, out.end).animations, QStringList{c.emptyAnimation});
        EXPECT_EQ(endSignal(m, out.end).message, c.emptyMessage);
        EXPECT_EQ(totals(m, out.view).quantityText, "0");

        out = run(m, {.number = "A"});
        EXPECT_EQ(out.end, RankingEnd::Rows);
        const auto rows = endSignal(m, out.end);
        EXPECT_EQ(rows.animations, QStringList{"restpose"});
        EXPECT_EQ(rows.message, c.rowsMessage);
        // After a run with rows a member either shows a message or moves the focus to the grid,
        // never both.
        EXPECT_EQ(rows.focusGrid, QString(c.rowsMessage).isEmpty());
        EXPECT_EQ(totals(m, out.view).moneyText, "￥12.50");
        EXPECT_EQ(totals(m, run(m, {.number = "B"}).view).moneyText, "￥12.35");
        EXPECT_EQ(totals(m, run(m, {.number = "C"}).view).moneyText, c.tinyLines);
    }
}

TEST_F(RankingCoreTest, PrintSlotsPerMember)
{
    // Each criterion has its own value, so a text printed in the wrong slot cannot pass unnoticed.
    // The blanks around the sort item must be gone in the print.
    const RankingCriteria c{.number = "N1", .party = "甲", .party1 = "乙", .from = "2026-01-01", .to = "2026-01-31",
                            .posting = "已记帐", .colour = "红", .size = "M", .name = "衬衫", .barcode = "69",
                            .sort = " 金额降序↓ "};
    for (const auto& m : rankingMembers()) {
        SCOPED_TRACE(m.window.toStdString());
        LineQueryRunner runner(fx.main(), m.source);
        // No ranking is run first: the totals are handed in ready-made, so 7 and ￥8.00 in the
        // print show that it uses the texts it is given and does not add up the work table.
        runner.fillPrintTables({}, lastRunCriteria(m, c), {0, 0, "7", "￥8.00"});
        // A member without a party prints nothing here, one with a single party prints the bare
        // name, and a transfer prints both names behind its own words for sender and receiver.
        const QString party = m.partyLabel.isEmpty()      ? ""
                              : m.party1Label.isEmpty()   ? "甲"
                              : m.sendingWord + "甲    " + m.receivingWord + "乙";
        // The column names do not tell what a slot holds: Company_in takes the colour, Tel_in and
        // Fax_in the two dates, Address_in the size and Company_out the article name. In SQLite a
        // null operand makes the whole concatenation null, so a slot left null fails the
        // comparison too.
        EXPECT_EQ(head("table1 || '|' || Company_in || '|' || Tel_in || '|' || Fax_in || '|' || Address_in || '|' || "
                       "Company_out || '|' || Tel_out || '|' || fax_out || '|' || address_out || '|' || sort || '|' || "
                       "Num || '|' || Moneny"),
                  "N1|红|2026-01-01|2026-01-31|M|衬衫|" + party + "|69|已记帐|金额降序↓|7|￥8.00");
    }
}

TEST_F(RankingCoreTest, TheReturnRankingsFilterOnTheReturnDateAndSalerBacksortOrdersOnlyTheTopN)
{
    const RankingMember& m = member("saler_backsort");
    doc(m, "R1", "2026-06-09", {{"B2", 30}, {"B1", 10}});
    doc(m, "R2", "2026-06-01", {{"B3", 20}});
    // The dates leave out R2, and without a top N this member ignores the chosen order: B2 at 30
    // stays ahead of B1 at 10, as copied.
    EXPECT_EQ(shownBarcodes(m, {.from = "2026-06-05", .sort = "价格升序↑"}), (QStringList{"B2", "B1"}));
    EXPECT_EQ(shownBarcodes(m, {.sort = "价格升序↑"}), (QStringList{"B2", "B1", "B3"}));
    // With N = 2 the order does apply, over all three lines: the prices 10 and 20 come first, so
    // B1 and B3 stay.
    EXPECT_EQ(shown(m, run(m, {.sort = "价格升序↑"}, QString("2")).view), (QStringList{"B1", "B3"}));
    // For this member idname holds the party's id, where the company return ranking below shows
    // the supplier's name in the same column.
    EXPECT_EQ(shown(m, run(m, {.sort = "价格升序↑"}).view, "idname"), (QStringList{"1", "1", "1"}));
}

TEST_F(RankingCoreTest, ABadNIsLeftUnsaidOverAnEmptyDistributorTransferResult)
{
    const RankingMember& m = member("saler_diaohuosort");
    doc(m, "DH1", "2026-06-01", {{"T1"}}, "甲", {}, "乙");
    EXPECT_EQ(run(m, {.barcode = "ZZ"}, QString("abc")).end, RankingEnd::Empty);
    ASSERT_EQ(run(m, {}).end, RankingEnd::Rows);
    // The same call as before, but now the work table starts with a row from the run above. The
    // end must still be Empty, so it depends on what this run finds and not on rows left behind,
    // and the bad N is not reported.
    EXPECT_EQ(run(m, {.barcode = "ZZ"}, QString("abc")).end, RankingEnd::Empty);
    ASSERT_EQ(run(m, {}).end, RankingEnd::Rows);
    // Over rows the run is undone: the work table keeps the last run's line.
    fx.main().run("DELETE FROM saler_diaohuo_body");
    // T1 is now gone from the source and remains only in the work table. Finding it there after
    // the bad N, with no trace of T2 or T3, shows that the copy did not stay.
    doc(m, "DH2", "2026-06-02", {{"T2"}, {"T3"}}, "甲", {}, "乙");
    EXPECT_EQ(run(m, {}, QString("abc")).end, RankingEnd::BadTopN);
    EXPECT_EQ(fx.main().value("SELECT group_concat(barcode) FROM query_saler_diaohuo_sort").toString(), "T1");
}

TEST_F(RankingCoreTest, TheCompanyReturnPanelFindsItsSupplierThroughTheHead)
{
    const RankingMember& m = member("company_backsort");
    doc(m, "GSTH1", "2026-06-01", {{"C1"}}, "2");
    doc(m, "GSTH2", "2026-06-02", {{"C2"}}, "");
    ASSERT_EQ(run(m, {.sort = "条码升序↑"}).end, RankingEnd::Rows);
    EXPECT_EQ(shown(m, {sortItemIndex("条码升序↑"), 0}, "idname"), (QStringList{"乙服饰", ""}));
    // The work row carries the supplier's name but not its id, so the panel goes from the row's
    // no1 to the head, takes the party id there and loads the panel values by that id.
    const QStringList no1s = shown(m, {sortItemIndex("条码升序↑"), 0}, "no1");
    const struct {
        // The second document has no supplier: the id comes back empty and so does the panel's
        // name, without an error.
        int row;
        const char *id, *name;
    } cases[] = {{0, "2", "乙服饰"}, {1, "", ""}};
    for (const auto& c : cases) {
        const QString id = headPartyId(fx.main(), m.source, no1s.at(c.row));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(partyPanelValues(fx.main(), m.source.panel, id).value(1), c.name);
    }
    EXPECT_EQ(m.source.panel.boxes.first(), "supplieridtxt");
}

TEST_F(RankingCoreTest, AFailingStatementRollsTheRunBack)
{
    const RankingMember& m = member("company_sort");
    doc(m, "D1", "2026-03-01", {{"B1"}, {"B2"}});
    ASSERT_EQ(run(m, {}).end, RankingEnd::Rows);
    // Added after the good run so that old and new can be told apart by count: two rows are the
    // last run's, three are a complete new one.
    doc(m, "D2", "2026-03-02", {{"B3"}});
    // Each round lets one more statement through before the failure, moving the break along the
    // run. A round whose limit the run does not reach simply completes, which is why three rows
    // are accepted as well as two.
    for (int statements = 0; statements <= 5; ++statements) {
        SCOPED_TRACE(statements);
        fx.main().failAfter(statements);
        try {
            run(m, {});
        } catch (const db::DbError&) {
        }
        // Switched off before the count, since the count is itself a statement on the same
        // database and could otherwise be the one that fails.
        fx.main().failAfter(-1);
        const int rows = fx.main().value("SELECT count(*) FROM cg_query_sort").toInt();
        EXPECT_TRUE(rows == 2 || rows == 3) << rows; // the last run's rows, or a whole new run
    }
}

} // namespace
