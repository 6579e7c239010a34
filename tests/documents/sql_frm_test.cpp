// The query frame of the document window: the head filter as one table,
// the frame in the purchase window (toolbar locked while it is open, the
// boxes reset after either button), and the date box each member leaves.
#include "documents/documentwindows.h"
#include "documents/members.h"
#include "documents/purchase.h"
#include "documents/sql_frm.h"
#include "platform/db/database.h"
#include "shell/windowregistry.h"
#include "testkit/documents.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <algorithm>
#include <iterator>

using namespace documents;

namespace {

// Four purchase heads of three suppliers, each given as number, day, supplier and posting mark.
// The first and last have no mark and count as unposted; 是 and 冲 both count as posted. Tests
// either call the filter directly through numbers() or work it through the window.
class HeadFilterTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        testkit::addSupplierDocuments(fx.main(), purchaseKind(), {"甲服饰", "乙服饰", "丁'记"},
                                      {{"GSJH00001", "2026-03-01", "1", QVariant()},
                                       {"GSJH00002", "2026-03-05", "2", QStringLiteral("是")},
                                       {"GSJH00003", "2026-03-05", "1", QStringLiteral("冲")},
                                       {"GSJH00004", "2026-03-05", "3", QVariant()}});
    }
    // Keeps the order in which the filter returns the heads, so a comparison with a list checks
    // the order as well as the choice.
    QStringList numbers(const HeadCriteria& c)
    {
        QStringList out;
        for (const Head& h : vFilterHeads(fx.main(), purchaseKind(), c)) out << h.table1;
        return out;
    }
};

TEST_F(HeadFilterTest, CriteriaNarrowTheHeadList)
{
    // The party text is looked for inside the supplier names and narrows the list only when
    // exactly one name holds it. 服饰 is in two names, so the condition falls away and GSJH00004 is
    // listed too, although its supplier is 丁'记. A text in no name lists nothing. If % worked as a
    // wildcard it would fit all three names, be dropped the same way and list both unposted heads,
    // so the empty result shows it is taken literally. The day is compared as written: 2026-3-5
    // finds nothing, where 2026-03-05 finds two heads.
    const struct {
        const char* what;
        HeadCriteria c;
        QStringList numbers;
    } cases[] = {
        {"blank, unposted", {}, {"GSJH00001", "GSJH00004"}},
        {"posted takes 冲 too", {.posted = true}, {"GSJH00002", "GSJH00003"}},
        {"number", {.number = " GSJH00004 "}, {"GSJH00004"}},
        {"one day", {.date = "2026-03-05", .posted = true}, {"GSJH00002", "GSJH00003"}},
        {"date without leading zeros", {.date = "2026-3-5", .posted = true}, {}},
        {"supplier in one name", {.party = "甲"}, {"GSJH00001"}},
        {"supplier in two names: dropped", {.party = "服饰"}, {"GSJH00001", "GSJH00004"}},
        {"supplier in no name", {.party = "无此"}, {}},
        {"quote matched literally", {.party = "丁'"}, {"GSJH00004"}},
        {"% matched literally", {.party = "%"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(numbers(c.c), c.numbers);
    }
}

TEST_F(HeadFilterTest, OnlySupplierOnFileFiltersABlankText)
{
    // A blank text is part of every name. With one supplier left it therefore fits exactly one
    // name and becomes a condition: GSJH00004, of supplier 3, drops out, though the blank filter
    // lists it while three suppliers exist.
    fx.main().run("DELETE FROM supplier_base WHERE supplier_id > 1");
    EXPECT_EQ(numbers({}), QStringList{"GSJH00001"});
}

TEST_F(HeadFilterTest, FrameInThePurchaseWindow)
{
    registerDocumentWindows();
    ASSERT_TRUE(testkit::openWindow("cycg_input_form"));
    const QString w = "cycg_input_form";
    // Looks the key up again at each use, so every check reads its present state.
    auto key = [&](const char* k) { return testkit::toolbarKey(w, "toolbar", k); };
    testkit::click(key("sql"));
    for (const char* k : {"save", "add", "sql", "reflash", "exit"}) EXPECT_FALSE(key(k)->isEnabled()) << k;

    testkit::set(testkit::control(w, "datesqltxt"), "2026-03-05");
    testkit::set(testkit::control(w, "Check1"), "1");
    testkit::click(testkit::control(w, "sqlokcmd"));
    QObject* grid = testkit::control(w, "DBGrid1");
    // The day and the check box together leave GSJH00002 and GSJH00003. The assertion stops the
    // test here if the count is wrong, before a cell of the second row is read.
    ASSERT_EQ(testkit::gridRows(grid), 2);
    EXPECT_EQ(testkit::gridCell(grid, 2, 2), "GSJH00003");
    EXPECT_FALSE(testkit::control(w, "sql_frm")->property("visible").toBool());
    for (const char* k : {"add", "sql", "reflash", "jizhang", "exit"}) EXPECT_TRUE(key(k)->isEnabled()) << k;
    EXPECT_FALSE(key("save")->isEnabled());

    // Reopened: the check box is cleared, the date kept; 放弃 leaves the list.
    testkit::click(key("sql"));
    EXPECT_EQ(testkit::text(testkit::control(w, "Check1")), "");
    EXPECT_EQ(testkit::text(testkit::control(w, "datesqltxt")), "2026-03-05");
    testkit::click(testkit::control(w, "sqlcancelcmd"));
    // The boxes now stand for unposted heads of 2026-03-05, which is GSJH00004 alone. Two rows
    // still in the grid show that 放弃 ran no search with them.
    EXPECT_EQ(testkit::gridRows(grid), 2);
    shell::unloadAllWindows();
}

// Two unposted heads of every member, on two days, and two parties in each
// master table: a blank party box is then no condition.
class QueryFrameDateTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        registerDocumentWindows();
        // With a single party in a table, the blank box would fit its one name and filter by it,
        // and the heads below, entered without a party, would not be found.
        for (const char* base : {"supplier_base", "zhuangui_base", "saler_base"})
            fx.main().run(QStringLiteral("INSERT INTO %1 (name) VALUES ('甲'), ('乙')").arg(base));
        for (MemberOf member : documentMembers())
            for (const char* day : {"2026-03-01", "2026-03-05"})
                fx.main().run(QStringLiteral("INSERT INTO %1 (table1, %2) VALUES (?, ?)")
                                  .arg(member().headTable, member().dateColumn),
                              {QString(member().prefix + day), day});
    }
    // Runs after a failed assertion as well, so no window stays open for the next test.
    void TearDown() override { shell::unloadAllWindows(); }
};

// A day typed into the frame, then 查询 or 放弃: the frame reopens with the
// day still in its box (a search lists that day's head) or, in the
// transfers, empty (a search lists both heads).
TEST_F(QueryFrameDateTest, EachMemberKeepsOrEmptiesTheDateAfterEitherButton)
{
    const struct {
        const char* window;
        const char* afterSearch;
        const char* afterCancel;
    } cases[] = {
        {"cycg_input_form", "2026-03-05", "2026-03-05"},    {"zhuangui_form", "2026-03-05", "2026-03-05"},
        {"zhuanguisaler", "2026-03-05", "2026-03-05"},      {"saler_form", "2026-03-05", "2026-03-05"},
        {"worker_form", "2026-03-05", "2026-03-05"},        {"company_back_form", "2026-03-05", "2026-03-05"},
        {"saler_saleform", "2026-03-05", "2026-03-05"},     {"zhuangui_back_form", "2026-03-05", "2026-03-05"},
        {"supplier_back_form", "2026-03-05", "2026-03-05"}, {"zhuangui_diaohuo", "", ""},
        {"saler_diaohuo", "", ""},
    };
    // Equal sizes here and the lookup by window name below together make sure that a member added
    // later cannot go untested: it needs a row of its own in the table.
    ASSERT_EQ(std::size(cases), size_t(documentMembers().size()));
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& k = member();
        const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const auto& c) { return k.window == c.window; });
        ASSERT_NE(c, std::end(cases)) << k.window.toStdString();
        for (const auto& [button, after] : {std::pair{"sqlokcmd", c->afterSearch}, std::pair{"sqlcancelcmd", c->afterCancel}}) {
            SCOPED_TRACE(k.window.toStdString() + " " + button);
            // Each button gets a freshly opened window, closed again at the end of the pass, so
            // the box and grid left by 查询 cannot affect the result for 放弃.
            testkit::openWindow(k.window);
            auto control = [&](const QString& name) { return testkit::control(k.window, name); };
            QAction* sql = testkit::toolbarKey(k.window, "toolbar", "sql");
            testkit::click(sql);
            testkit::set(control(k.queryFrame.dateBox), "2026-03-05");
            testkit::click(control(button));
            // Opens the frame a second time; what the box holds now is what the first button left
            // in it.
            testkit::click(sql);
            EXPECT_EQ(testkit::text(control(k.queryFrame.dateBox)), after);
            // Searches with whatever was left in the box, so the row count shows that the filter
            // follows the box: one head for a kept day, both for an empty one.
            testkit::click(control("sqlokcmd"));
            EXPECT_EQ(testkit::gridRows(control(k.controls.headGrid)), QString(after).isEmpty() ? 2 : 1);
            testkit::closeWindow(k.window);
        }
    }
}

} // namespace
