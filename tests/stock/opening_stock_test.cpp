// Opening stock: the entry frame's checks and merges, the carry into stock
// and the dated archive (all or nothing), and the query of the archive.
#include "platform/db/database.h"
#include "stock/opening_stock_service.h"
#include "shell/formats.h"
#include "stock/stock_window_run.h"
#include "testkit/fixture.h"

using namespace stock;

namespace {

const QDate kToday(2026, 6, 30);

class OpeningStockTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.setBarcodeStructure({{"barcodelen", 5}, {"chima", 1}, {"chimalen", 1}, {"sehao", 2}, {"sehaolen", 2}});
        fx.addCode("m_chima", "X", "大号");
        fx.addArticle("X1001", "衬衫", "10.00");
        fx.addArticle("Y2001", "裤子", "10.00");
        fx.main().run("INSERT INTO zhuangui_base (name) VALUES ('Counter A')");
        fx.main().run("INSERT INTO saler_base (name) VALUES ('Dist A')");
    }
    OpeningStock service(const OpeningStockMember& m, QDate today = kToday)
    {
        return OpeningStock(fx.main(), fx.product(), m, today);
    }
    int count(const QString& table) { return fx.main().value("SELECT COUNT(*) FROM " + table).toInt(); }
};

// Rows as readable lines ("a|b|c", Null as "∅"), so that a failure shows what differs.
std::vector<std::string> lines(const std::vector<QVariantList>& rows)
{
    std::vector<std::string> out;
    for (const QVariantList& r : rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("∅") : v.toString());
        out.push_back(cells.join(u'|').toStdString());
    }
    return out;
}

TEST_F(OpeningStockTest, EntryChecksInOrder)
{
    const struct {
        OpeningStockMemberOf member;
        OpeningStock::Entry entry;
        const char* said;
        msgbox::Icon icon;
    } cases[] = {
        {company_in_kc, {true, "X1001", " "}, "数量不能为空", msgbox::Icon::Information},
        {company_in_kc, {true, " ", "3"}, "条码不能为空", msgbox::Icon::Information},
        {company_in_kc, {true, "NOPE", "3"}, "没有此条码的相关信息，请先输入此条码的信息", msgbox::Icon::Warning},
        {zhuangui_init_kc, {true, "X1001", "3", ""}, "专柜未选！", msgbox::Icon::Information},
        {saler_init_kc, {true, "X1001", "3", "Nobody"}, "经销商未选！", msgbox::Icon::Information},
        {company_in_kc, {false, "X1001", "3"}, "库存中没有该条码的记录，不能修改！", msgbox::Icon::None},
        {zhuangui_init_kc, {false, "X1001", "3", "Counter A"}, "库存记录中没有此记录，你不能修改！",
         msgbox::Icon::Information},
    };
    for (const auto& c : cases) {
        const Said s = service(c.member()).save(c.entry);
        EXPECT_EQ(s.text, QString::fromUtf8(c.said));
        EXPECT_EQ(s.icon, c.icon) << c.said;
    }
    EXPECT_EQ(count("company_init_kc") + count("zhuangui_init_kc") + count("saler_init_kc"), 0);
}

TEST_F(OpeningStockTest, EntriesMergeByBarcodeAndParty)
{
    OpeningStock company = service(company_in_kc());
    EXPECT_TRUE(company.save({true, "X1001", "3"}).ok());
    EXPECT_TRUE(company.save({true, " X1001 ", "2"}).ok());
    EXPECT_EQ(fx.main().rows("SELECT barcode, price, amount1, summoneny FROM company_init_kc"),
              (std::vector<QVariantList>{{"X1001", 10.0, 5.0, 50.0}}));
    EXPECT_TRUE(company.save({false, "X1001", "4"}).ok());
    EXPECT_EQ(fx.main().value("SELECT amount1 FROM company_init_kc").toDouble(), 4);

    OpeningStock counter = service(zhuangui_init_kc());
    EXPECT_TRUE(counter.save({true, "X1001", "3", " Counter A "}).ok());
    EXPECT_TRUE(counter.save({true, "X1001", "2", "Counter A"}).ok());
    EXPECT_EQ(fx.main().rows("SELECT id, name, amount1 FROM zhuangui_init_kc"),
              (std::vector<QVariantList>{{"1", "Counter A", 5.0}}));
}

// A delete or an edit acts on the grid's row only as the grid shows it: not
// on one another program changed meanwhile (the edit would store the typed
// quantity over another's merge), nor on another row that took the rowid of
// one deleted meanwhile.
TEST_F(OpeningStockTest, ADeleteOrEditActsOnlyOnTheRowAsTheGridShowsIt)
{
    const struct {
        const char* what;
        QStringList elsewhere;
        std::vector<std::string> left;
        bool ofCounters = false; // the rows entered under Counter A
    } cases[] = {
        {"as shown", {}, {}},
        {"moved to another counter", {"UPDATE zhuangui_init_kc SET name = 'Counter B', id = '2' WHERE barcode = 'Y2001'"},
         {"X1001|3", "Y2001|2"}, true},
        {"another's entry merged", {"UPDATE company_init_kc SET amount1 = amount1 + 3 WHERE barcode = 'Y2001'"},
         {"X1001|3", "Y2001|5"}},
        {"deleted, its rowid taken",
         {"DELETE FROM company_init_kc WHERE barcode = 'Y2001'",
          "INSERT INTO company_init_kc (barcode, price, amount1, summoneny) VALUES ('Z3001', 10, 1, 10)"},
         {"X1001|3", "Z3001|1"}},
        {"carried, then entered again",
         {"DELETE FROM company_init_kc",
          "INSERT INTO company_init_kc (barcode, price, amount1, summoneny) VALUES ('Y2001', 10, 4, 40)"},
         {"Y2001|4"}},
    };
    const struct {
        const char* what;
        std::function<Said(OpeningStock&, const OpeningStock::ShownRow&)> act;
        std::vector<std::string> leftAsShown;
    } actions[] = {
        {"delete", [](OpeningStock& s, const OpeningStock::ShownRow& r) { return s.remove(r); }, {"X1001|3"}},
        {"edit to 6", [](OpeningStock& s, const OpeningStock::ShownRow& r) {
             return s.save({false, r.barcode, "6", r.party, r});
         }, {"X1001|3", "Y2001|6"}},
    };
    for (const auto& a : actions)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(a.what) + ", " + c.what);
            const OpeningStockMember& m = c.ofCounters ? zhuangui_init_kc() : company_in_kc();
            const QString staging = m.side().staging, party = c.ofCounters ? QStringLiteral("Counter A") : QString();
            fx.main().run("DELETE FROM " + staging);
            OpeningStock company = service(m);
            ASSERT_TRUE(company.save({true, "X1001", "3", party}).ok());
            ASSERT_TRUE(company.save({true, "Y2001", "2", party}).ok());
            const auto shown = fx.main().rows(QStringLiteral("SELECT rowid, barcode, amount1 FROM %1 WHERE barcode = 'Y2001'")
                                                  .arg(staging)).front();
            {
                db::Database other(fx.main().path());
                for (const QString& sql : c.elsewhere) other.run(sql);
            }
            const Said said = a.act(company, {shown[0].toLongLong(), shown[1].toString(), shown[2], party});
            EXPECT_EQ(said.text, c.elsewhere.isEmpty() ? QString() : QStringLiteral("该行已被另一个程序修改或删除，请刷新后再改。"));
            EXPECT_EQ(lines(fx.main().rows(QStringLiteral("SELECT barcode, amount1 FROM %1 ORDER BY barcode").arg(staging))),
                      c.elsewhere.isEmpty() ? a.leftAsShown : c.left);
        }
}

// Another program holds the file's write lock past the wait: every write of
// the window says the set is busy, never that the clerk's data is wrong,
// and changes nothing.
TEST_F(OpeningStockTest, AWriteMetByAnotherProgramsLockSaysTheSetIsBusy)
{
    OpeningStock company = service(company_in_kc());
    ASSERT_TRUE(company.save({true, "X1001", "3"}).ok());
    const auto shown = fx.main().rows("SELECT rowid, barcode, amount1 FROM company_init_kc").front();
    const OpeningStock::ShownRow row{shown[0].toLongLong(), shown[1].toString(), shown[2]};
    OpeningStock counter = service(zhuangui_init_kc()), distributor = service(saler_init_kc());
    const QString notSaved = QStringLiteral("期初库存没有保存。");
    const struct {
        const char* what;
        std::function<Said()> write;
        QString told; // before the busy line
    } writes[] = {
        {"entry", [&] { return company.save({true, "Y2001", "2"}); }, notSaved},
        {"counter's entry", [&] { return counter.save({true, "Y2001", "2", "Counter A"}); }, notSaved},
        {"distributor's entry", [&] { return distributor.save({true, "Y2001", "2", "Dist A"}); }, notSaved},
        {"edit", [&] { return company.save({false, "X1001", "6", {}, row}); }, notSaved},
        {"delete", [&] { return company.remove(row); }, QStringLiteral("删除失败，数据保持不变。")},
        {"carry", [&] { return company.carry(); }, QStringLiteral("导入库存失败，库存和期初数据都没有改变。")},
    };
    fx.main().exec("PRAGMA busy_timeout = 50");
    db::Database other(fx.main().path());
    db::Transaction held(other);
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        const Said said = w.write();
        EXPECT_EQ(said.text, w.told + u'\n' + db::kBusyLine);
    }
    EXPECT_EQ(lines(fx.main().rows("SELECT barcode, amount1 FROM company_init_kc")), std::vector<std::string>{"X1001|3"});
}

// The disk is full (or the file damaged) at whichever statement of an
// entry's save: the window says the stock was not saved and why, never
// that the clerk's data is wrong, and stores nothing.
TEST_F(OpeningStockTest, AnEntryFailingForTheDiskOrTheFileNeverBlamesTheTypedData)
{
    const struct {
        db::Cause cause;
        QString line;
    } causes[] = {{db::Cause::DiskFull, db::kDiskFull}, {db::Cause::Damaged, db::kDamagedLine}};
    for (const auto& c : causes) {
        SCOPED_TRACE(c.line.toStdString());
        fx.main().exec("DELETE FROM company_init_kc");
        int failed = 0;
        for (int at = 0;; ++at) {
            SCOPED_TRACE(at);
            fx.main().failAfter(at, c.cause);
            const Said said = service(company_in_kc()).save({true, "X1001", "3"});
            fx.main().failAfter(-1);
            if (said.ok()) break;
            ++failed;
            EXPECT_EQ(said.text, QStringLiteral("期初库存没有保存。\n") + c.line);
            EXPECT_EQ(count("company_init_kc"), 0);
        }
        EXPECT_GT(failed, 0);
    }
}

// Refused by a rule of the set, the entry's data may be at fault: the
// window asks to check it, as it always has.
TEST_F(OpeningStockTest, AnEntryARuleOfTheSetRefusesAsksToCheckTheData)
{
    fx.main().run("CREATE TEMP TRIGGER refuse BEFORE INSERT ON company_init_kc BEGIN SELECT RAISE(ABORT, 'no'); END");
    const Said said = service(company_in_kc()).save({true, "X1001", "3"});
    EXPECT_EQ(said.text, QStringLiteral("错误，检查数据是否输入正确\n") + db::kRefusedLine);
    EXPECT_EQ(count("company_init_kc"), 0);
}

TEST_F(OpeningStockTest, CompanyCarryAddsToStockAndArchive)
{
    auto& db = fx.main();
    db.run("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny, m_huohao) "
           "VALUES ('7', 'Y2001', 8, 4, 32, 'old')");
    db.run("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES ('Y2001', 4, 0)");
    OpeningStock company = service(company_in_kc());
    company.save({true, "X1001", "5"});
    company.save({true, "Y2001", "2"});
    db.run("INSERT INTO company_init_kc (barcode, price, amount1, summoneny) VALUES ('Q9', 1, 1, 1)");
    const auto counters = db.rows("SELECT * FROM company_amount");
    const int costRows = count("price_table");

    EXPECT_TRUE(company.carry().ok());
    EXPECT_EQ(db.rows("SELECT no1, barcode, price, amount1, summoneny, m_huohao, COALESCE(m_chima, ''), "
                      "COALESCE(m_sehao, ''), COALESCE(m_year, '') FROM company_kc_body ORDER BY barcode"),
              (std::vector<QVariantList>{{"0", "Q9", 1.0, 1.0, 1.0, "unkown", "unknown", "unknown", ""},
                                         {"0", "X1001", 10.0, 5.0, 50.0, "衬衫", "大号", "unknown", ""},
                                         {"7", "Y2001", 8.0, 6.0, 52.0, "old", "", "", ""}}));
    EXPECT_EQ(count("company_init_kc"), 0);
    EXPECT_EQ(db.rows("SELECT * FROM company_amount"), counters);
    EXPECT_EQ(count("price_table"), costRows);

    // The same day adds to the archive row (two rows of one barcode
    // gathered first, then one alone), the next day makes its own.
    company.save({true, "X1001", "1"});
    db.run("INSERT INTO company_init_kc (barcode, price, amount1, summoneny) VALUES ('x1001 ', 10, 3, 30)");
    EXPECT_TRUE(company.carry().ok());
    company.save({true, "X1001", "1"});
    EXPECT_TRUE(company.carry().ok());
    company.save({true, "X1001", "2"});
    EXPECT_TRUE(service(company_in_kc(), kToday.addDays(1)).carry().ok());
    EXPECT_EQ(db.rows("SELECT rkdate, amount1, summoneny FROM company_init_kc_all WHERE barcode = 'X1001' "
                      "ORDER BY rkdate"),
              (std::vector<QVariantList>{{"2026-06-30", 10.0, 100.0}, {"2026-07-01", 2.0, 20.0}}));
    EXPECT_EQ(db.rows("SELECT amount1, summoneny FROM company_kc_body WHERE barcode = 'X1001'"),
              (std::vector<QVariantList>{{12.0, 120.0}}));
}

TEST_F(OpeningStockTest, PartyCarryBooksUnderTheParty)
{
    OpeningStock counter = service(zhuangui_init_kc());
    counter.save({true, "X1001", "3", "Counter A"});
    EXPECT_TRUE(counter.carry().ok());
    EXPECT_EQ(fx.main().rows("SELECT idname, discount, amount1, no1 FROM zhuangui_kc_body"),
              (std::vector<QVariantList>{{"1", 1.0, 3.0, "0"}}));
    EXPECT_EQ(fx.main().rows("SELECT idname, rkdate, amount1 FROM zhuangui_init_kc_all"),
              (std::vector<QVariantList>{{"1", "2026-06-30", 3.0}}));

    // The same day, the barcode again under that counter and under another:
    // each adds to its own party's rows.
    fx.main().run("INSERT INTO zhuangui_base (name) VALUES ('Counter B')");
    counter.save({true, "X1001", "2", "Counter A"});
    counter.save({true, "X1001", "4", "Counter B"});
    EXPECT_TRUE(counter.carry().ok());
    EXPECT_EQ(fx.main().rows("SELECT idname, amount1 FROM zhuangui_kc_body ORDER BY rowid"),
              (std::vector<QVariantList>{{"1", 5.0}, {"2", 4.0}}));
    EXPECT_EQ(fx.main().rows("SELECT idname, amount1 FROM zhuangui_init_kc_all ORDER BY rowid"),
              (std::vector<QVariantList>{{"1", 5.0}, {"2", 4.0}}));

    // A row of no known distributor (an old "-1") is refused: nothing is booked.
    fx.main().run("INSERT INTO saler_init_kc (id, name, barcode, price, amount1, summoneny) "
                  "VALUES ('1', 'Dist A', 'X1001', 10, 1, 10), ('-1', 'x', 'Y2001', 10, 1, 10)");
    const Said refused = service(saler_init_kc()).carry();
    EXPECT_EQ(refused.text, "经销商未选！ Y2001");
    EXPECT_EQ(count("saler_kc_body"), 0);
    EXPECT_EQ(count("saler_init_kc"), 2);
}

// A carry of an empty list (never filled, or carried by another program
// since the window showed it) is refused and books nothing, on every side.
TEST_F(OpeningStockTest, ACarryOfAnEmptyListIsRefusedAndBooksNothing)
{
    const struct {
        const OpeningStockMember& member;
        const char* party;
    } sides[] = {{company_in_kc(), ""}, {zhuangui_init_kc(), "Counter A"}, {saler_init_kc(), "Dist A"}};
    for (const auto& [m, party] : sides) {
        const Side& s = m.side();
        SCOPED_TRACE(s.staging.toStdString());
        for (const bool carriedElsewhere : {false, true}) {
            OpeningStock window = service(m);
            if (carriedElsewhere) {
                ASSERT_TRUE(window.save({true, "X1001", "3", party}).ok());
                fx.main().run("DELETE FROM " + s.staging);
            }
            const int stock = count(s.stock), archive = count(s.archive);
            EXPECT_EQ(window.carry().text, "没有期初数据，导入无效！");
            EXPECT_EQ(count(s.stock), stock);
            EXPECT_EQ(count(s.archive), archive);
        }
    }
}

TEST_F(OpeningStockTest, AFailureOrCancelMidwayChangesNothingAndARetryCountsOnce)
{
    auto& db = fx.main();
    for (int i = 1; i <= 5; ++i)
        db.run("INSERT INTO company_init_kc (barcode, price, amount1, summoneny) VALUES (?, 10, ?, ?)",
               {QStringLiteral("R%1").arg(i), i, i * 10});
    // Cancelled once the rows are staged: nothing is booked.
    const Said cancelled = service(company_in_kc()).carry([](int done, int total) { return done < total; });
    EXPECT_EQ(cancelled.text, "导入已取消，库存和期初数据都没有改变。");
    EXPECT_EQ(count("company_kc_body") + count("company_init_kc_all"), 0);
    EXPECT_EQ(count("company_init_kc"), 5);

    db.run("CREATE TEMP TRIGGER fail_third BEFORE INSERT ON company_init_kc_all WHEN NEW.barcode = 'R3' "
           "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const Said failed = service(company_in_kc()).carry();
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(count("company_kc_body"), 0);
    EXPECT_EQ(count("company_init_kc_all"), 0);
    EXPECT_EQ(count("company_init_kc"), 5);

    db.run("DROP TRIGGER fail_third");
    EXPECT_TRUE(service(company_in_kc()).carry().ok());
    EXPECT_EQ(db.value("SELECT SUM(amount1) FROM company_kc_body").toDouble(), 15);
}

// What a carried row takes: the price list's name of its trimmed barcode
// (ignoring case; "unkown" without a row), and per segment in use the
// trimmed text of the first code-table row of the code the barcode holds
// there ("unknown" without a row; a blank barcode and a segment past a short
// one's end hold the empty code; a segment of no length has no text); a
// Null name or text stays Null. Figures by their leading number, the
// party's key trimmed. Made stock rows and the archive show the same.
TEST_F(OpeningStockTest, CarriedRowsTakeNamesAndSegmentTexts)
{
    auto& db = fx.main();
    fx.setBarcodeStructure({{"barcodelen", 5}, {"chima", 1}, {"chimalen", 1}, {"sehao", 2}, {"sehaolen", 2},
                            {"type", 4}, {"typelen", 0}});
    fx.addCode("m_chima", "X", "second"); // the setup's "大号" came first
    fx.addCode("m_chima", "Y", QString());
    fx.addCode("m_chima", "Q", QStringLiteral(" \u3000小号\t"));
    fx.addCode("m_chima", "", "空码");
    fx.addCode("m_sehao", "10", "红");
    fx.addCode("m_sehao", "20", " 蓝 ");
    fx.addCode("m_sehao", "", "无色");
    fx.addArticle("X2001", QStringLiteral("\u3000裤子 "), "10.00");
    fx.addArticle("Q3", "-", "1.00");
    fx.product().run("UPDATE bar SET Name = NULL WHERE Barcode = 'Q3'");
    fx.addArticle(" Z1", "Z", "1.00");
    fx.addArticle("", "空白条码", "1.00");
    const QVariant N;
    const struct {
        QVariant barcode, price, amount;
        QVariantList carried; // barcode, price, quantity, money, name, m_chima, m_sehao, m_type
    } cases[] = {
        {"X1001", 10, 1, {"X1001", 10.0, 3.0, 30.0, "衬衫", "大号", "红", N}},
        {" x2001\t", " 1 0", "2件", {"x2001", 10.0, 2.0, 20.0, "裤子", "大号", "蓝", N}},
        {"Y1099", 1, 1, {"Y1099", 1.0, 1.0, 1.0, "unkown", N, "红", N}},
        {"Q3", 1, 1, {"Q3", 1.0, 1.0, 1.0, N, "小号", "unknown", N}},
        {"K", 1, 1, {"K", 1.0, 1.0, 1.0, "unkown", "unknown", "无色", N}},
        {"Z1", 1, 1, {"Z1", 1.0, 1.0, 1.0, "unkown", "unknown", "unknown", N}},
        {"  ", 1, 1, {"", 1.0, 1.0, 1.0, "空白条码", "空码", "无色", N}},
        {N, 1, 1, {N, 1.0, 1.0, 1.0, "空白条码", "空码", "无色", N}},
        {"x1001", 10, 2, {}}, // the first row of X1001 takes it
    };
    std::vector<QVariantList> carried;
    for (const auto& c : cases) {
        db.run("INSERT INTO company_init_kc (barcode, price, amount1, summoneny) VALUES (?, ?, ?, ?)",
               {c.barcode, c.price, c.amount, numVal(c.price.toString()) * numVal(c.amount.toString())});
        if (!c.carried.isEmpty()) carried.push_back(c.carried);
    }
    ASSERT_TRUE(service(company_in_kc()).carry().ok());
    const QString columns = "barcode, price, amount1, summoneny, m_huohao, m_chima, m_sehao, m_type";
    EXPECT_EQ(lines(db.rows("SELECT " + columns + " FROM company_kc_body ORDER BY rowid")), lines(carried));
    EXPECT_EQ(lines(db.rows("SELECT " + columns + " FROM company_init_kc_all ORDER BY rowid")), lines(carried));

    db.run("INSERT INTO zhuangui_init_kc (id, name, barcode, price, amount1, summoneny) "
           "VALUES (' 1 ', 'Counter A', ' X2001', 10, 1, 10)");
    ASSERT_TRUE(service(zhuangui_init_kc()).carry().ok());
    const std::vector<QVariantList> party{{"1", "X2001", "裤子", "大号", "蓝"}};
    EXPECT_EQ(lines(db.rows("SELECT idname, barcode, m_huohao, m_chima, m_sehao FROM zhuangui_kc_body")), lines(party));
    EXPECT_EQ(lines(db.rows("SELECT idname, barcode, m_huohao, m_chima, m_sehao FROM zhuangui_init_kc_all")),
              lines(party));
}

TEST_F(OpeningStockTest, QueryFrameAndTotals)
{
    OpeningStock company = service(company_in_kc());
    company.save({true, "X1001", "3"});
    company.save({true, "Y2001", "1"});
    StagingFilter f;
    EXPECT_EQ(company.query(" ", "", &f).text, "条码未选！");
    EXPECT_EQ(company.query("NOPE", "", &f).text, "没有查询条码的记录！");
    EXPECT_EQ(company.totals(f).rows, 0);
    EXPECT_TRUE(company.query("X1001", "", &f).ok());
    EXPECT_EQ(company.totals(f).money, 30);
    EXPECT_EQ(company.totals({}).quantity, 4);
}

TEST_F(OpeningStockTest, ArchiveQueryTakesAnInclusiveRangeOfDays)
{
    auto& db = fx.main();
    db.run("INSERT INTO company_init_kc_all (no1, barcode, amount1, rkdate) VALUES ('0', 'X1001', 1, '2024-03-01'), "
           "('0', 'X1001', 2, '2024-03-05')");
    const struct {
        QDate from, to;
        int rows;
    } cases[] = {{{2024, 3, 1}, {2024, 3, 5}, 2}, {{2024, 3, 2}, {2024, 3, 5}, 1}, {{2024, 3, 6}, {2024, 3, 5}, 0}};
    StockRun run(db, company_in_kc_query());
    for (const auto& c : cases) {
        EXPECT_EQ(run.run({.from = c.from, .to = c.to}).status, RunOutcome::Status::Done);
        EXPECT_EQ(run.totals().rows, c.rows);
    }
    run.run({.from = QDate(2024, 3, 1), .to = QDate(2024, 3, 5)});
    ASSERT_TRUE(run.feedPrint(run.header({.from = QDate(2024, 3, 1), .to = QDate(2024, 3, 5)}), "3", "￥0.00"));
    EXPECT_EQ(db.rows("SELECT Tel_in, Fax_in FROM report_head"),
              (std::vector<QVariantList>{{"2024-03-01", "2024-03-05"}}));
}

} // namespace
