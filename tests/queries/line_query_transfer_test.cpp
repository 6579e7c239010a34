// The transfer layout on a stand-in transfer kind (heads keep both counters
// by name, lines the sending counter's id and the receiving one's name):
// the two-party criterion, the date-only stamp, the panel of the sending
// counter with the receiving name, and the rules the party panel follows.
#include "platform/db/database.h"
#include "queries/line_query_form.h"
#include "queries/party_panel.h"
#include "testkit/fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace queries;
using testkit::child;

namespace {

// Describes a kind whose tables exist only in this test, built once so that its address stays
// valid for the sources and members that refer to it.
const documents::DocumentKind& transferKind()
{
    static const documents::DocumentKind k = [] {
        documents::DocumentKind d;
        d.headTable = "t_transfer_head";
        d.lineTable = "t_transfer_body";
        d.lineColumns = {"no1",     "barcode", "idname", "idtxt",     "idname1",   "idtxt1",   "price",
                         "discount", "amount1", "summoneny", "m_huohao", "m_year",   "m_month",   "m_type",
                         "m_ling",  "m_sehao", "m_chima", "m_define1", "m_define2", "m_define3"};
        d.dateColumn = "date";
        // Both parties come from the same base table and differ only in their columns: id, idname
        // and idtxt for the sender, id1, idname1 and idtxt1 for the receiver. The initialisers go
        // by position, so their order matters.
        d.party = {"zhuangui_base", "zhuangui_id", "name", "id", "idname", "调出专柜", true, "idtxt"};
        d.party1 = {"zhuangui_base", "zhuangui_id", "name", "id1", "idname1", "调入专柜", true, "idtxt1"};
        return d;
    }();
    return k;
}

// Kept static because LineQueryMember takes its address.
const KindSource& transfer()
{
    static const KindSource s = transferSource(transferKind(), "t_transfer_sort", "dhdate");
    return s;
}

// Creates the head, line and work tables by hand and fills three transfers with one line each. The
// tests then drive the runner, the panel lookup and the whole window over the same three rows.
class TransferTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        db.run("CREATE TABLE t_transfer_head (no1 INTEGER PRIMARY KEY AUTOINCREMENT, table1 TEXT COLLATE NOCASE, "
               "date TEXT, id TEXT COLLATE NOCASE, id1 TEXT COLLATE NOCASE, flag TEXT)");
        // join() puts the type between the names only, so the last column gets its own. The line
        // and work tables share this list, which keeps their columns alike.
        const QString lines = transferKind().lineColumns.join(" TEXT COLLATE NOCASE, ") + " TEXT COLLATE NOCASE";
        db.run("CREATE TABLE t_transfer_body (" + lines + ")");
        // The work table is the line's columns plus the date stamp at the end. As a TEMP table it
        // is visible only to the connection that created it, so the runner has to use fx.main()
        // too.
        db.run("CREATE TEMP TABLE t_transfer_sort (" + lines + ", dhdate TEXT)");
        // The keys follow this order: 东柜 1, 西柜 2, 南柜 3. The lines below use them as sending ids.
        for (const char* name : {"东柜", "西柜", "南柜"})
            db.run("INSERT INTO zhuangui_base (name, tele, address) VALUES (?, ?, ?)",
                   {QString::fromUtf8(name), QString::fromUtf8(name) + "电话", QString::fromUtf8(name) + "地址"});
        const struct {
            const char *date, *from, *to;
        } heads[] = {{"2026-05-01", "东柜", "西柜"}, {"2026-05-02", "西柜", "南柜"}, {"2026-05-03", "东柜", "南柜"}};
        for (const auto& h : heads)
            db.run("INSERT INTO t_transfer_head (table1, date, id, id1) VALUES ('ZGDH', ?, ?, ?)",
                   {h.date, QString::fromUtf8(h.from), QString::fromUtf8(h.to)});
        // no1, barcode, sending id, receiving name, price; the third line has no sending id.
        const struct {
            const char *no1, *barcode, *idname, *idtxt1;
            double price;
        } rows[] = {{"1", "T1", "1", "西柜", 10}, {"2", "T2", "2", "南柜", 20}, {"3", "T3", "", "南柜", 30}};
        for (const auto& l : rows)
            db.run("INSERT INTO t_transfer_body (no1, barcode, idname, idtxt1, price, amount1, summoneny) "
                   "VALUES (?, ?, ?, ?, ?, 1, ?)",
                   {l.no1, l.barcode, l.idname, QString::fromUtf8(l.idtxt1), l.price, l.price});
    }

    // Reads the work table directly, not through a view, and sorts by barcode so that the order in
    // which a run stores its rows doesn't matter.
    QStringList barcodes()
    {
        QStringList out;
        for (const auto& r : fx.main().rows("SELECT barcode FROM t_transfer_sort ORDER BY barcode")) out << r.at(0).toString();
        return out;
    }
};

TEST_F(TransferTest, BothPartiesFilterTheHeadsByNameAndOnlyTheDateIsStamped)
{
    const struct {
        QStringList texts;
        QStringList expected;
    } cases[] = {
        {{"", ""}, {"T1", "T2", "T3"}},
        {{"东柜", ""}, {"T1", "T3"}},
        {{"", "南柜"}, {"T2", "T3"}},
        {{" 东柜 ", "南柜"}, {"T3"}},
        {{"东", ""}, {}}, // a name, not a part of one
    };
    // One runner serves all cases, so each run must replace the rows of the last. Otherwise the
    // final case, 东, would still show T3.
    LineQueryRunner runner(fx.main(), transfer());
    for (const auto& c : cases) {
        runner.run({Criterion::TransferParties, c.texts, "全部"});
        EXPECT_EQ(barcodes(), c.expected) << c.texts.join('|').toStdString();
    }
    // The last case left the work table empty. This run brings back exactly one row, T3 of
    // 2026-05-03, so the select of dhdate below is unambiguous.
    runner.run({Criterion::TransferParties, {"东柜", "南柜"}, "全部"});
    EXPECT_EQ(transfer().workColumns().last(), "dhdate");
    EXPECT_EQ(fx.main().value("SELECT dhdate FROM t_transfer_sort").toString(), "2026-05-03");
    EXPECT_EQ(printSlots(Criterion::TransferParties), (QStringList{"Tel_out", "Fax_in"}));
}

TEST(PartyPanelRule, FollowsRowsKeepsThePartyOfALineWithoutOne)
{
    // What the boxes hold before the move: the sender's key and the receiver's name. The rule
    // works on these values alone and needs no database.
    const PanelKeys shown{"1", "西柜"};
    const struct {
        std::optional<PanelKeys> row;
        PanelKeys expected;
    } cases[] = {
        {std::nullopt, {}},                       // the grid is empty
        {PanelKeys{" 2 ", "南柜"}, {"2", "南柜"}}, // the row's party
        {PanelKeys{" ", "南柜"}, {"1", "南柜"}},   // no sending id: previous party, the row's receiving name
        {PanelKeys{"", ""}, {"1", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(followRow(shown, c.row), c.expected);
}

// After a query the first row's sending and receiving parties come together
// or not at all: a first row without a sending id keeps both shown before.
TEST(PartyPanelRule, AQueryWhoseFirstRowHasNoPartyKeepsBothBoxes)
{
    const PanelKeys shown{"1", "西柜"};
    const struct {
        std::optional<PanelKeys> row;
        PanelKeys expected;
    } cases[] = {
        {std::nullopt, {}},
        {PanelKeys{" 2 ", "南柜"}, {"2", "南柜"}},
        {PanelKeys{" ", "南柜"}, {"1", "西柜"}},
        {PanelKeys{"", ""}, {"1", "西柜"}},
    };
    // The third case is where the two rules part: followRow takes the row's 南柜 beside the kept
    // sender, while followQuery keeps 西柜 as well.
    for (const auto& c : cases) EXPECT_EQ(followQuery(shown, c.row), c.expected);
}

TEST_F(TransferTest, PanelValuesOnlyForAWholeNumberKeyOfAParty)
{
    const PartyPanel& p = transfer().panel;
    // The blanks around the key are trimmed, and the first value returned is the trimmed key
    // itself.
    EXPECT_EQ(partyPanelValues(fx.main(), p, " 2 "), (QStringList{"2", "西柜", "西柜电话", "西柜地址"}));
    // 99 is a whole number but no counter has it; it gives the same empty list as a text that is
    // no number.
    for (const char* id : {"", "abc", "2.5x", "99"}) EXPECT_TRUE(partyPanelValues(fx.main(), p, id).isEmpty()) << id;
}

TEST_F(TransferTest, WindowShowsTheSendingCounterAndTheReceivingName)
{
    const LineQueryMember member{"t_transfer_query", "专柜调货", "按专柜查询", &transfer(), Criterion::TransferParties,
                                 "sql_diaohuo_zg.rpt"};
    // Built straight from the member, so this window needs no entry in the window registry.
    auto* w = new line_query_form(member);
    w->show();
    const QStringList labels{"调出专柜编号", "调出专柜名称", "联系电话", "调出专柜地址", "调入专柜："};
    const QStringList boxes{"zhuanguiidtxt", "zhuanguinametxt", "zhuanguiteletxt", "zhuanguiaddrtxt", "zhuanguiidtxt1"};
    for (int i = 0; i < boxes.size(); ++i) {
        auto* box = child<QLineEdit>(w, boxes[i].toLatin1().constData());
        EXPECT_TRUE(box->isReadOnly() && box->text().isEmpty()) << boxes[i].toStdString();
    }
    QStringList shownLabels;
    // The labels are counted and not compared in order, because the order of findChildren says
    // nothing about the layout.
    for (auto* l : w->findChildren<QLabel*>())
        if (labels.contains(l->text())) shownLabels << l->text();
    EXPECT_EQ(shownLabels.size(), labels.size());
    ASSERT_TRUE(child<QComboBox>(w, "zhuanguicom1"));

    // Price descending: T3 (no sending id), T2, T1.
    child<QComboBox>(w, "sortcombo")->setCurrentText("价格降序↓");
    w->toolbarButton("sql")->trigger();
    // On the party side a run that shows lines ends without a message, so any text here means that
    // the run failed or found nothing.
    EXPECT_TRUE(fx.messages().texts().isEmpty()) << fx.messages().last().toStdString();
    auto* id = child<QLineEdit>(w, "zhuanguiidtxt");
    auto* receiving = child<QLineEdit>(w, "zhuanguiidtxt1");
    // A first row without a sending id keeps both boxes as they were: empty.
    EXPECT_EQ(id->text(), "");
    EXPECT_EQ(receiving->text(), "");
    auto* grid = child<QTableView>(w, "DBGrid1");
    // Row 2 is T1, the cheapest line, sent by counter 1 to 西柜.
    grid->setCurrentIndex(grid->model()->index(2, 0));
    EXPECT_EQ(id->text(), "1");
    EXPECT_EQ(child<QLineEdit>(w, "zhuanguinametxt")->text(), "东柜");
    EXPECT_EQ(receiving->text(), "西柜");
    // Back on T3, the row that left both boxes empty after the query. Reached by moving, it shows
    // its receiver, and the sender stays the one from T1.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    EXPECT_EQ(id->text(), "1"); // the line without a sending id keeps the counter
    EXPECT_EQ(receiving->text(), "南柜");
    // All three lines count, 10 + 20 + 30, including the one without a sending id.
    EXPECT_EQ(child<QLabel>(w, "MonenyLab")->text(), "￥60.00");

    // The names are typed but not yet run. The print that follows must still carry the empty texts
    // of the last run, since its rows came from that run.
    child<QComboBox>(w, "zhuanguicom")->setEditText("东柜");
    child<QComboBox>(w, "zhuanguicom1")->setEditText("南柜");
    w->toolbarButton("print")->trigger();
    const auto head = fx.main().first("SELECT Tel_out, Fax_in FROM report_head");
    EXPECT_EQ(head->value(0).toString() + '|' + head->value(1).toString(), "|");
    // Only after this run do the typed names belong to the rows shown, so the second print carries
    // them.
    w->toolbarButton("sql")->trigger();
    w->toolbarButton("print")->trigger();
    const auto printed = fx.main().first("SELECT Tel_out, Fax_in FROM report_head");
    EXPECT_EQ(printed->value(0).toString() + '|' + printed->value(1).toString(), "东柜|南柜");
    w->close();
}

} // namespace
