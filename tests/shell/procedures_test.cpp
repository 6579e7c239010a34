/*
 * Checks the procedures that load the barcode layout, look up article names and code memos, add up
 * posted quantities and drive the assistant. A test seeds rows through the fixture, calls a
 * procedure, then compares its return value or the fields it leaves in the one Module1 object
 * reached through m(). That object is shared state, so the tests check what a call keeps or
 * overwrites there as well as what it returns.
 */
#include "platform/agent/agent.h"
#include "platform/db/database.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "testkit/fixture.h"

using testkit::TovalinTest;

namespace {
Module1& m() { return module1(); }
}

// --- barcode structure -----------------------------------------------------

TEST_F(TovalinTest, LoadBarcodeStructureCopiesTheRow)
{
    // The fields are read right after this call, so it has to store the config row and load it
    // too. Rows changed by plain SQL need vLoadBarcodeStructure called by hand.
    fx.setBarcodeStructure({{"barcodelen", 13}, {"sehao", 1}, {"sehaolen", 2}, {"chima", 3}, {"chimalen", 2},
                            {"define2", 10}, {"define2len", 4}, {"define2name", "颜色2"}, {"man", 5}, {"manlen", 1}});
    EXPECT_EQ(m().gBarcodeLen, 13);
    EXPECT_EQ(m().gSehaoStart, 1);
    EXPECT_EQ(m().gSehaoLen, 2);
    EXPECT_EQ(m().gChimaStart, 3);
    EXPECT_EQ(m().gDefine2Start, 10);
    EXPECT_EQ(m().gDefine2Len, 4);
    EXPECT_EQ(m().gDefine2Name, "颜色2");
    EXPECT_EQ(m().gManStart, 5);
    // The row above sets no type column, and a segment without a value reads as 0.
    EXPECT_EQ(m().gTypeStart, 0);

    // A blank or Null custom name keeps the previous one.
    fx.setBarcodeStructure({{"barcodelen", 12}, {"define2name", "   "}});
    EXPECT_EQ(m().gBarcodeLen, 12);
    EXPECT_EQ(m().gDefine2Name, "颜色2");
    // Only names outlive a reload. The second row has no sehao, so the start of 1 loaded before
    // falls back to 0.
    EXPECT_EQ(m().gSehaoStart, 0);

    // An empty config clears everything, names included.
    fx.main().exec("DELETE FROM config");
    vLoadBarcodeStructure(fx.main());
    EXPECT_EQ(m().gBarcodeLen, 0);
    EXPECT_EQ(m().gDefine2Name, "");
    EXPECT_EQ(m().gChimaStart, 0);
}

TEST_F(TovalinTest, FailingLoadLeavesTheStructureWhole)
{
    fx.setBarcodeStructure({{"barcodelen", 13}, {"sehao", 1}, {"sehaolen", 2}, {"define1name", "款"}});
    // A non-number in a later column (SQLite keeps text it cannot convert).
    fx.main().exec("UPDATE config SET barcodelen = 9, sehao = 4, year = 'x'");
    // barcodelen 9 and sehao 4 convert well before the bad year is met. Finding 13 and 1
    // afterwards shows that no field is assigned until the whole row has been read; assigning
    // column by column would leave a mixed layout.
    EXPECT_THROW(vLoadBarcodeStructure(fx.main()), db::DbError);
    EXPECT_EQ(m().gBarcodeLen, 13);
    EXPECT_EQ(m().gSehaoStart, 1);
    EXPECT_EQ(m().gDefine1Name, "款");
}

// --- lookups ---------------------------------------------------------------

TEST_F(TovalinTest, FindNameFromBarcode)
{
    fx.addArticle("6901234567890", "衬衫");
    fx.addArticle("AB123", "裤子");
    struct {
        const char* barcode;
        const char* name;
    } cases[] = {
        {"6901234567890", "衬衫"}, {"ab123", "裤子"}, {"6901234567891", "unkown"},
        {" 6901234567890", "unkown"}, {"", "unkown"}, {"AB123' OR '1'='1", "unkown"},
    };
    // Case is ignored, so "ab123" finds AB123, but a leading space is not trimmed and makes the
    // lookup miss. Text with quotes is compared as one plain value.
    for (const auto& c : cases) {
        EXPECT_EQ(vFindNameFromBarcode(fx.product(), QString::fromUtf8(c.barcode)), QString::fromUtf8(c.name)) << c.barcode;
        EXPECT_EQ(m().gLookupText, QString::fromUtf8(c.name));
    }
}

TEST_F(TovalinTest, FindSegmentMemo)
{
    // Codes "12" and "1" both exist so that a shortened segment can be told from a full one: from
    // position 3, counted from 1, "AB12CD" yields "12", while "AB1" yields just "1" and its own
    // memo.
    fx.addCode("m_sehao", "12", "红");
    fx.addCode("m_sehao", "1", "黑");
    fx.addCode("m_chima", "XL", "加大");
    // Only m_ling gets an empty code, so a segment cut to nothing finds a memo here but gives
    // "unknown" in m_sehao.
    fx.addCode("m_ling", "", "无领");
    fx.main().exec("INSERT INTO m_type (id, memo) VALUES ('T1', NULL)");

    struct {
        const char* barcode;
        CodeTable table;
        int start, length;
        const char* memo;
    } cases[] = {
        {"AB12CD", CodeTable::m_sehao, 3, 2, "红"},
        {"  AB12CD  ", CodeTable::m_sehao, 3, 2, "红"},   // the barcode is trimmed
        {"xl0001", CodeTable::m_chima, 1, 2, "加大"},     // codes compare without case
        {"AB1", CodeTable::m_sehao, 3, 2, "黑"},          // cut short at the barcode's end
        {"AB", CodeTable::m_sehao, 3, 2, "unknown"},      // nothing left to cut: no such code
        {"", CodeTable::m_ling, 1, 2, "无领"},            // ... unless the table has the empty code
        {"A", CodeTable::m_ling, 3, 2, "无领"},
        {"AB99CD", CodeTable::m_sehao, 3, 2, "unknown"},
        {"T1", CodeTable::m_type, 1, 2, ""},              // a Null memo: the failure value
        {"AB12CD", CodeTable::m_sehao, 0, 2, ""},         // segment not used: the failure value
        {"AB12CD", CodeTable::m_sehao, 3, 0, ""},
    };
    for (const auto& c : cases) {
        // Without this reset, two neighbouring cases with the same memo, such as the first two,
        // would pass even if the second call never wrote the field.
        m().gLookupText = "stale";
        EXPECT_EQ(vFindSegmentMemo(fx.main(), QString::fromUtf8(c.barcode), c.table, c.start, c.length),
                  QString::fromUtf8(c.memo))
            << c.barcode << " " << c.start << "/" << c.length;
        EXPECT_EQ(m().gLookupText, QString::fromUtf8(c.memo));
    }
}

// --- quantity since a date -------------------------------------------------

TEST_F(TovalinTest, QtySinceDateCountsPostedHeadsFromTheDate)
{
    auto& d = fx.main();
    d.exec("CREATE TABLE IF NOT EXISTS work_head (no1 INTEGER PRIMARY KEY AUTOINCREMENT, table1 TEXT, buydate TEXT, "
           "name TEXT, flag TEXT, w_moneny REAL, f_moneny REAL, memo TEXT)");
    d.exec("CREATE TABLE IF NOT EXISTS work_body (no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, "
           "idname TEXT COLLATE NOCASE, price REAL, x_price REAL, discount REAL, amount1 REAL, summoneny REAL)");
    struct Head {
        const char* date;
        QVariant flag;
    } heads[] = {{"2026-03-01", "是"}, {"2026-02-28", "是"}, {"2026-03-05", QVariant()},
                 {"2026-03-09", "冲"}, {"2026-03-10", ""}};
    // The body lines refer to heads by number, so insertion order matters: the new table numbers
    // these heads 1 to 5.
    for (const Head& h : heads) d.exec("INSERT INTO work_head (buydate, flag) VALUES (?, ?)", {h.date, h.flag});
    struct Line {
        int no1;
        const char* barcode;
        const char* idname;
        double qty;
    } lines[] = {{1, "B1", "", 2.5}, {1, "B1", "7", 3.5}, {1, "B2", "", 100}, {2, "B1", "", 50},
                 {3, "B1", "", 60},  {4, "B1", "7", -1},  {5, "B1", "", 70}};
    for (const Line& l : lines)
        d.exec("INSERT INTO work_body (no1, barcode, idname, amount1) VALUES (?, ?, ?, ?)",
               {QString::number(l.no1), l.barcode, l.idname, l.qty});

    // 2.5 -> 2 and 3.5 -> 4 (halves to even); before the date, unposted and "" heads do not count.
    EXPECT_EQ(vGetQtySinceDate(d, "", "buydate", QDate(2026, 3, 1), "work_head", "work_body", " B1 "), 2 + 4 - 1);
    // Each line is rounded before adding: 3.5 becomes 4, and 4 - 1 is 3. Rounding the sum 2.5
    // instead would give 2. An empty idname, as in the call above, takes the lines of every
    // idname.
    EXPECT_EQ(vGetQtySinceDate(d, "7", "buydate", QDate(2026, 3, 1), "work_head", "work_body", "B1"), 4 - 1);
    // Head 1 is now too early, which leaves head 4: its flag differs from that of head 1 but
    // counts too, and its negative quantity is subtracted.
    EXPECT_EQ(vGetQtySinceDate(d, "", "buydate", QDate(2026, 3, 2), "work_head", "work_body", "B1"), -1);
    EXPECT_EQ(vGetQtySinceDate(d, "", "buydate", QDate(2026, 4, 1), "work_head", "work_body", "B1"), 0);

    // Table and column names come from the fixed list only.
    EXPECT_THROW(vGetQtySinceDate(d, "", "buydate", QDate(2026, 3, 1), "admin", "work_body", "B1"), std::invalid_argument);
    // The column name is held to the list just like the table name; SQL cannot bind either as a
    // parameter.
    EXPECT_THROW(vGetQtySinceDate(d, "", "buydate; DROP TABLE admin", QDate(2026, 3, 1), "work_head", "work_body", "B1"),
                 std::invalid_argument);
}

// --- assistant -------------------------------------------------------------

namespace {
// Keeps the calls in one list, so a test can compare their order as well as their number.
struct RecordingAgent : agent::Character {
    QStringList calls;
    void show() override { calls << "show"; }
    void hide() override { calls << "hide"; }
    void play(const QString& a) override { calls << "play " + a; }
    void stopAll() override { calls << "stop"; }
};
} // namespace

TEST_F(TovalinTest, AgentPlaysOnlyWhileShown)
{
    RecordingAgent a;
    m().gAgentChar = &a;
    vAgentPlay("reading");
    EXPECT_TRUE(a.calls.isEmpty());
    m().gAgentShown = true;
    vAgentPlay("reading");
    vAgentStopAndPlay("decline");
    // The first vAgentPlay left no trace, being made before gAgentShown was set. After that each
    // play is preceded by a show, and the stop comes ahead of both.
    EXPECT_EQ(a.calls, (QStringList{"show", "play reading", "stop", "show", "play decline"}));
    // The agent is a local of this test, so the shared pointer must not outlive it.
    m().gAgentChar = nullptr;
}
