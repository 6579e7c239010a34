// Every multi-barcode member as a window: what it shows and names, the
// barcode list as a user drives it, how a run ends on each side, the party
// panel, the print's list text and the layout at the design sizes.
#include "platform/agent/agent.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "platform/report/template.h"
#include "queries/multi_barcode_query_form.h"
#include "shell/menus.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTableView>
#include <QToolButton>

using namespace queries;
using testkit::child;

namespace {

// Runs the multi-barcode windows through their own controls and checks what a user would see. The
// form fixture registers the windows and seeds the parties, document() writes a head with one
// line, and the tests then open a window, add barcodes, trigger toolbar buttons and read the grid,
// the panel, the recorded messages or the report tables. Documents must exist before the query
// button is triggered, because the grid shows what that run copied. The recording agent stands in
// for the animated character and keeps the names played, in order, so a test can tell how a run
// began and ended.
struct RecordingAgent : agent::Character {
    QStringList played;
    void show() override {}
    void hide() override {}
    void play(const QString& a) override { played << a; }
    void stopAll() override {}
};

class MultiBarcodeFormTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        registerMultiBarcodeWindows();
        auto& db = fx.main();
        // The same two parties go into each base table, so 甲 is id 1 and 乙 id 2 whichever side a
        // member belongs to. The tests rely on these numbers when they pass a party id or update a
        // party by id.
        for (const char* base : {"supplier_base", "zhuangui_base", "saler_base"})
            db.run(QStringLiteral("INSERT INTO %1 (name, tele, address) VALUES ('甲', 't1', 'a1'), ('乙', 't2', 'a2')")
                       .arg(base));
    }
    void TearDown() override
    {
        shell::unloadAllWindows();
        // The character is a local object of the test that set it, so the shared pointer must not
        // be left for the next test to use.
        module1().gAgentChar = nullptr;
        module1().gAgentShown = false;
    }

    // One head of the member's kind dated `date`, party 1 ("甲" on a
    // transfer), and one line of `barcode`.
    void document(const MultiBarcodeMember& m, const QString& barcode, const QString& partyId = "1",
                  const QString& date = "2026-03-01")
    {
        const auto& k = *m.source->kind;
        QString cols = "table1, " + k.dateColumn, marks = "'N1', ?";
        QVariantList values{date};
        // The commas keep all three additions under the one condition, so columns, marks and
        // values stay equal in number. A kind with a second party, as on a transfer, stores the
        // first party's name in its head; the others store the id.
        if (k.party.present()) cols += ", " + k.party.headColumn, marks += ", ?", values << (k.party1.present() ? "甲" : partyId);
        fx.main().run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(k.headTable, cols, marks), values);
        QStringList lineCols{"no1", "barcode", "price", "amount1", "summoneny"};
        // The highest number is the head just inserted, so the line belongs to it even when
        // earlier calls left other heads. Amount and sum are above a thousand so that digit
        // grouping shows in the grid and the totals.
        QVariantList lineValues{fx.main().value(QStringLiteral("SELECT CAST(max(no1) AS TEXT) FROM %1").arg(k.headTable)),
                                barcode, "1234.5", "1234", "1234.5"};
        const std::pair<const char*, QVariant> optional[]{
            {"x_price", "1000"}, {"discount", "0.25"}, {"idname", partyId}, {"idtxt1", "乙"}};
        // The line tables differ in their columns, and naming one a table lacks would make the
        // insert fail. The optional values are therefore added where the kind lists the column,
        // with name and value appended together.
        for (const auto& [col, v] : optional)
            if (k.lineColumns.contains(col)) lineCols << col, lineValues << v;
        QStringList lineMarks;
        for (int i = 0; i < lineCols.size(); ++i) lineMarks << "?";
        fx.main().run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(k.lineTable, lineCols.join(','), lineMarks.join(',')),
                      lineValues);
    }

    multi_barcode_query_form* open(const QString& window)
    {
        // The cast gives null when the window opened is of another class, which the caller can
        // assert on.
        return qobject_cast<multi_barcode_query_form*>(testkit::openWindow(window));
    }
    void add(QWidget* w, const QString& typed)
    {
        // Typing into the edit field and clicking the button takes the same path as a user,
        // including the form's own clearing of the field afterwards.
        child<QComboBox>(w, "barcodecom")->setEditText(typed);
        child<QToolButton>(w, "cmdNext")->click();
    }
    QStringList listed(QWidget* w)
    {
        QStringList out;
        auto* list = child<QListWidget>(w, "List1");
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    QStringList messages() { return fx.messages().texts(); }
};

// Gives the bare table name when the table does not exist, otherwise one "table.column" entry for
// each wanted column it lacks. An empty result means everything is there. Names are compared
// case-folded because SQLite ignores case in column names.
QStringList missingColumns(db::Database& main, const QString& table, const QStringList& wanted)
{
    if (!main.tableExists(table)) return {table};
    QSet<QString> have;
    for (const auto& c : main.columns(table)) have << c.toCaseFolded();
    QStringList out;
    for (const auto& c : wanted)
        if (!have.contains(c.toCaseFolded())) out << table + '.' + c;
    return out;
}

// The query submenu caption and item caption of a window in the main menus.
std::pair<QString, QString> menuPlace(const QString& window)
{
    QString submenu;
    for (const auto& e : shell::mainMenuEntries()) {
        // The entries form one flat list in which a menu comes before its items, so the last menu
        // caption seen is the submenu of the item found. Without a match both captions stay empty.
        if (e.kind == shell::Kind::Menu) submenu = e.caption;
        if (e.objectName == "mnu_" + window && e.window == window) return {submenu, e.caption};
    }
    return {};
}

TEST_F(MultiBarcodeFormTest, EveryMemberShowsItsCaptionControlsGridTemplateTablesAndMenuItem)
{
    struct Expected {
        const char *window, *caption, *menu, *item, *report, *label, *panelId;
        QStringList tail; // caption=shown text of the grid's value columns for one line
    };
    // These are the texts expected for the line document() writes: the sum 1234.5 becomes
    // ￥1,234.50, the amount 1234 becomes 1,234 and the discount 0.25 becomes 25.00%. The company
    // purchase and return show the price without digit grouping, which is why price and money are
    // separate.
    const QString price = "￥1234.50", money = "￥1,234.50", qty = "1,234", pct = "25.00%", day = "2026-03-01";
    const QStringList sales{"原价=" + money, "现价=￥1,000.00", "扣率=" + pct, "数量=" + qty, "小计=" + money, "购买日期=" + day};
    const QStringList deliveries{"价格=" + money, "扣率=" + pct, "数量=" + qty, "小计=" + money, "购买日期=" + day};
    const QStringList returns{"单价=" + money, "数量=" + qty, "小计=" + money, "退货日期=" + day};
    const QStringList transfers{"单价=" + money, "数量=" + qty, "小计金额=" + money};
    // An empty panelId marks a member without a party panel. Both transfers use the zhuanguiidtxt
    // box, the distributor one too, though the other distributor windows name theirs saleridtxt.
    // One return uses a different report template, and two distributor windows have a shorter
    // barcode label.
    const Expected expected[]{
        {"company_in_barcodes", "公司进货按多条码查询", "公司进货查询", "多条码组合查询", "sql_barcode.rpt", "选择条码", "",
         {"价格=" + price, "数量=" + qty, "小计=" + money, "入库日期=" + day, "供应商=甲"}},
        {"zhuangui_in_barcodes", "专柜进货按多条码查询", "专柜进货查询", "多条码组合查询", "sql_barcode.rpt", "选择条码", "zhuanguiidtxt", deliveries},
        {"saler_in_barcodes", "经销商进货按多条码查询", "经销商进货查询", "多条码组合查询", "sql_barcode.rpt", "选择条码", "saleridtxt", deliveries},
        {"work_barcodes", "员购按多条码查询", "员购查询", "多条码组合查询", "sql_barcode.rpt", "选择条码", "",
         {"价格=" + money, "数量=" + qty, "小计=" + money, "员购日期=" + day}},
        {"zhuangui_out_barcodes", "专柜销售按多条码查询", "专柜销售查询", "按多条码查询", "sql_barcode.rpt", "选择条码", "zhuanguiidtxt", sales},
        {"saler_out_barcodes", "经销商销售按多条码查询", "经销商销售查询", "按多条码查询", "sql_barcode.rpt", "选择条码", "saleridtxt", sales},
        {"company_back_barcodes", "公司退货按多条码查询", "公司退货查询", "按多条码查询", "sql_barcode.rpt", "选择条码", "",
         {"价格=" + price, "数量=" + qty, "小计=" + money, "退货日期=" + day, "供应商=甲"}},
        {"zhuangui_back_barcodes", "专柜退货按多条码查询", "专柜退货查询", "按多条码查询", "sql_back.rpt", "选择条码", "zhuanguiidtxt", returns},
        {"saler_back_barcodes", "经销商退货按多条码查询", "经销商退货查询", "按多条码查询", "sql_barcode.rpt", "条码", "saleridtxt", returns},
        {"zhuangui_diaohuo_barcodes", "专柜调货按多条码查询", "专柜调货查询", "按多条码查询", "sql_barcode.rpt", "选择条码", "zhuanguiidtxt", transfers},
        {"saler_diaohuo_barcodes", "经销商调货按多条码查询", "经销商调货查询", "按多条码查询", "sql_barcode.rpt", "条码", "zhuanguiidtxt", transfers},
    };
    // Ties the table to the member list: a member added without a row here stops the test.
    ASSERT_EQ(multiBarcodeMembers().size(), std::size(expected));
    const QStringList fixed{"条码", "名称", "年份", "季节", "款式", "领", "色号", "尺码", "自定义1", "自定义2", "自定义3"};
    const QStringList common{"labhead", "frmQuery", "barcodecom", "cmdNext", "cmdPre", "List1", "jizhangtxt",
                             "sortcombo", "Option1", "Option2", "tongjishutxt", "UpDown1", "Toolbar2",
                             "DBGrid1", "amountlab", "MonenyLab"};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.window);
        const MultiBarcodeMember* m = findMultiBarcodeMember(e.window);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->reportTemplate, e.report);
        EXPECT_NO_THROW(report::loadTemplate(report::templateFile(fx.programFolder(), m->reportTemplate)));
        EXPECT_EQ(menuPlace(e.window), std::make_pair(QString(e.menu), QString(e.item)));
        const KindSource& s = *m->source;
        // The columns the queries, the panel and the print name are checked against the real
        // tables and gathered in one list, so a failure reports every gap of the member at once.
        QStringList missing = missingColumns(fx.main(), s.kind->lineTable, s.kind->lineColumns);
        missing += missingColumns(fx.main(), s.kind->headTable, {"no1", "flag", s.kind->dateColumn});
        missing += missingColumns(fx.main(), s.workTable, s.workColumns());
        if (s.panel.present()) missing += missingColumns(fx.main(), s.panel.table, s.panel.fields);
        missing += missingColumns(fx.main(), "report_head", {"fax_out", "address_out", "sort", "Num", "Moneny"});
        EXPECT_EQ(missing, QStringList());

        document(*m, "A1");
        fx.messages().clear();
        auto* w = open(e.window);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), e.caption);
        EXPECT_EQ(child<QLabel>(w, "labhead")->text(), e.caption);
        for (const QString& name : common) EXPECT_TRUE(w->findChild<QWidget*>(name)) << name.toStdString();
        if (*e.panelId) {
            EXPECT_TRUE(w->findChild<QLineEdit*>(e.panelId));
        } else {
            EXPECT_FALSE(w->findChild<QWidget*>("party_panel"));
        }
        // The label is found as the first QLabel under the combo's parent, so another label placed
        // before it in that parent would change what is compared.
        const auto* barcodeLabel = child<QComboBox>(w, "barcodecom")->parentWidget()->findChild<QLabel*>();
        EXPECT_EQ(barcodeLabel->text(), e.label);
        EXPECT_EQ(testkit::text(child<QToolButton>(w, "cmdNext")), "添加需要查询的条码");
        EXPECT_EQ(testkit::text(child<QToolButton>(w, "cmdPre")), "删除不需要要查询的条码");

        add(w, "A1");
        w->toolbarButton("sql")->trigger();
        const QAbstractItemModel* grid = child<QTableView>(w, "DBGrid1")->model();
        ASSERT_EQ(grid->rowCount(), 1);
        QStringList captions, tail;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString caption = grid->headerData(c, Qt::Horizontal).toString();
            // The first eleven columns describe the article and are the same for each member, so
            // their captions are enough. The later ones vary by kind and are checked as caption
            // and shown text together.
            if (c < fixed.size()) captions << caption;
            else tail << caption + "=" + grid->index(0, c).data().toString();
        }
        EXPECT_EQ(captions, fixed);
        EXPECT_EQ(tail, e.tail);
        testkit::closeWindow(e.window);
    }
    EXPECT_FALSE(messages().contains("没有查询记录！"));
}

TEST_F(MultiBarcodeFormTest, TheBarcodeListAsAUserBuildsIt)
{
    // The two windows share the list rules but differ in what the clear button does, which the end
    // of the loop checks.
    for (const char* window : {"company_in_barcodes", "work_barcodes"}) {
        SCOPED_TRACE(window);
        auto* w = open(window);
        auto* combo = child<QComboBox>(w, "barcodecom");
        struct Step {
            const char* typed; // nullptr: remove the item selected (by text, "" = none)
            const char* select;
            const char* message;
            QStringList list;
            const char* comboAfter;
        };
        // The rows build on each other within one window. An accepted barcode empties the entry
        // field, while a refused duplicate stays there for the user to correct. After a1 is
        // removed nothing is selected, so the next removal is refused until an item is picked
        // again.
        const Step steps[]{
            {"", "", "请选择条码", {}, ""},
            {" A1 ", "", "", {"A1"}, ""},
            {"A1", "", "此条码已经重复", {"A1"}, "A1"},
            {"a1", "", "", {"A1", "a1"}, ""},
            {"C3", "", "", {"A1", "a1", "C3"}, ""},
            {nullptr, "", "请先选择要删除的条码", {"A1", "a1", "C3"}, ""},
            {nullptr, "a1", "", {"A1", "C3"}, ""},
            {nullptr, "", "请先选择要删除的条码", {"A1", "C3"}, ""},
        };
        for (const Step& s : steps) {
            // Without clearing, the message of an earlier step would still be the last one and a
            // silent step could not be seen as "".
            fx.messages().clear();
            if (s.typed) {
                add(w, QString::fromUtf8(s.typed));
            } else {
                if (*s.select) testkit::set(child<QListWidget>(w, "List1"), s.select);
                child<QToolButton>(w, "cmdPre")->click();
            }
            EXPECT_EQ(fx.messages().last(), QString::fromUtf8(s.message)) << (s.typed ? s.typed : s.select);
            EXPECT_EQ(listed(w), s.list);
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(s.comboAfter));
        }
        combo->setEditText("X9");
        w->toolbarButton("null")->trigger();
        EXPECT_EQ(combo->currentText(), "");
        // The clear button empties the entry field in both windows. The staff purchase window
        // keeps its barcodes, the company purchase window drops them.
        const QStringList kept = QString(window) == "work_barcodes" ? QStringList{"A1", "C3"} : QStringList{};
        EXPECT_EQ(listed(w), kept);
    }
}

TEST_F(MultiBarcodeFormTest, ARunEndsAsItsSideSays)
{
    RecordingAgent agent;
    module1().gAgentChar = &agent;
    module1().gAgentShown = true;
    // Three kinds get a document and the distributor deliveries get none, which sets apart a
    // barcode that is not found from a kind with no documents at all.
    for (const char* window : {"company_in_barcodes", "zhuangui_in_barcodes", "zhuangui_diaohuo_barcodes"})
        document(*findMultiBarcodeMember(window), "A1");
    struct Case {
        const char* window;
        const char* barcode;
        const char* message; // "" = none
        const char* animation;
        bool gridFocus;
    };
    // The company side ends alike whether or not rows were found: the message, restpose and no
    // grid focus. The party side stays silent on a hit and moves the focus to the grid; on a miss
    // it shows the message and plays decline. A transfer plays decline even on a hit. With no
    // documents of the kind the text is 没有查询记录！ instead.
    const Case cases[]{
        {"company_in_barcodes", "A1", "查询结束！", "restpose", false},
        {"company_in_barcodes", "ZZ", "查询结束！", "restpose", false},
        {"zhuangui_in_barcodes", "A1", "", "restpose", true},
        {"zhuangui_in_barcodes", "ZZ", "查询结束！", "decline", false},
        {"zhuangui_diaohuo_barcodes", "A1", "", "decline", true},
        {"zhuangui_diaohuo_barcodes", "ZZ", "查询结束！", "decline", false},
        {"saler_in_barcodes", "A1", "没有查询记录！", "decline", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.barcode);
        auto* w = open(c.window);
        add(w, c.barcode);
        // Messages and animations are cleared after the barcode is added, so what is checked below
        // comes from the run alone.
        fx.messages().clear();
        agent.played.clear();
        w->toolbarButton("sql")->trigger();
        EXPECT_EQ(fx.messages().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(agent.played.first(), "reading");
        EXPECT_EQ(agent.played.last(), c.animation);
        EXPECT_EQ(testkit::hasFocus(child<QTableView>(w, "DBGrid1")), c.gridFocus);
        testkit::closeWindow(c.window);
    }
}

TEST_F(MultiBarcodeFormTest, ThePanelShowsTheFirstRowsPartyAndFollowsTheRow)
{
    const MultiBarcodeMember& m = *findMultiBarcodeMember("zhuangui_in_barcodes");
    // The three lines cover a known party, a blank id and an id that is no number. Their rising
    // dates fix which row is which once the grid is sorted by date.
    document(m, "A1", "2", "2026-03-01");
    document(m, "A1", " ", "2026-03-02");
    document(m, "A1", "x", "2026-03-03");
    auto* w = open(m.window);
    auto panel = [w] {
        QStringList out;
        for (const char* box : {"zhuanguiidtxt", "zhuanguinametxt", "zhuanguiteletxt", "zhuanguiaddrtxt"})
            out << child<QLineEdit>(w, box)->text();
        return out;
    };
    EXPECT_EQ(panel(), QStringList(4, ""));
    add(w, "A1");
    // The sort has to be set before the run: the three lines share one price, so the default price
    // order says nothing about which comes first.
    testkit::set(child<QComboBox>(w, "sortcombo"), "日期升序↑");
    w->toolbarButton("sql")->trigger();
    const QStringList second{"2", "乙", "t2", "a2"};
    EXPECT_EQ(panel(), second);
    auto* grid = child<QTableView>(w, "DBGrid1");
    // selectRow counts from 1, so this is the line with the blank id, whereas currentIndex() below
    // counts from 0.
    testkit::selectRow(grid, 2); // a blank id keeps the party
    EXPECT_EQ(panel(), second);
    testkit::selectRow(grid, 3); // an id that is no number shows none
    EXPECT_EQ(panel(), QStringList(4, ""));
    // The event is sent by hand, so the test does not depend on the platform really switching
    // windows. sendEvent delivers at once and does not take ownership, so an event on the stack is
    // enough.
    QEvent back(QEvent::WindowActivate); // the user returns: first line, its party
    QCoreApplication::sendEvent(w, &back);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(panel(), second);

    // A distributor transfer also follows the grid when the focus leaves it,
    // and shows the receiving party's name.
    const MultiBarcodeMember& t = *findMultiBarcodeMember("saler_diaohuo_barcodes");
    document(t, "A1", "1");
    auto* transfer = open(t.window);
    add(transfer, "A1");
    transfer->toolbarButton("sql")->trigger();
    EXPECT_EQ(child<QLineEdit>(transfer, "zhuanguinametxt")->text(), "甲");
    // Despite its name this box holds the receiving party's name, taken from the line's idtxt1.
    EXPECT_EQ(child<QLineEdit>(transfer, "zhuanguiidtxt1")->text(), "乙");
    // Renaming the party behind the window's back shows that losing focus reads the base table
    // again: the panel can only get 甲改 from there.
    fx.main().run("UPDATE saler_base SET name = '甲改' WHERE saler_id = 1");
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(child<QTableView>(transfer, "DBGrid1"), &out);
    EXPECT_EQ(child<QLineEdit>(transfer, "zhuanguinametxt")->text(), "甲改");
}

TEST_F(MultiBarcodeFormTest, ThePrintTakesTheListAsItStandsAndOnlyThisWindowsRows)
{
    const MultiBarcodeMember& m = *findMultiBarcodeMember("company_in_barcodes");
    document(m, "A1");
    document(m, "B'2");
    auto* w = open(m.window);
    // Nothing has been queried yet, so the print is refused with a message.
    w->toolbarButton("print")->trigger();
    EXPECT_EQ(fx.messages().last(), "没有可打印的单！");
    // C3 has no document. It is there to be removed after the run, which must change the printed
    // list but not the rows.
    for (const char* b : {"A1", "B'2", "C3"}) add(w, b);
    // The documents carry no flag and so count as not posted; both lines match this choice.
    testkit::set(child<QComboBox>(w, "jizhangtxt"), "未记帐");
    w->toolbarButton("sql")->trigger();
    testkit::set(child<QListWidget>(w, "List1"), "C3");
    child<QToolButton>(w, "cmdPre")->click();
    testkit::set(child<QComboBox>(w, "jizhangtxt"), "已记帐"); // after the run: not printed
    w->toolbarButton("print")->trigger();
    const auto head = fx.main().rows("SELECT fax_out, address_out, sort, Num, Moneny FROM report_head");
    ASSERT_EQ(head.size(), 1u);
    QStringList values;
    for (const auto& v : head[0]) values << v.toString();
    // The barcode list is read at print time, so C3 is gone, while the posting text is the one the
    // run used. The totals are two lines of 1234 and 1234.5: 2,468 and ￥2,469.00.
    EXPECT_EQ(values, (QStringList{"A1,B'2", "未记帐", "价格升序↑", "2,468", "￥2,469.00"}));
    EXPECT_EQ(fx.main().value("SELECT count(*) FROM report_body").toInt(), 2);

    // The line query of the kind empties the same work table on loading.
    registerLineQueryWindows();
    // The rows this window copied are gone once the other one has loaded, so the print must be
    // refused again although the window itself was not touched.
    ASSERT_TRUE(testkit::openWindow("company_in_barcode"));
    w->toolbarButton("print")->trigger();
    EXPECT_EQ(fx.messages().last(), "没有可打印的单！");
}

TEST_F(MultiBarcodeFormTest, TheLayoutKeepsItsBlocksApartAtTheDesignSizeAndNeverGoesNegative)
{
    // The client areas the windows were drawn for, in pixels.
    const QHash<QString, QSize> design{{"company_in_barcodes", {772, 491}}, {"work_barcodes", {775, 492}},
                                       {"saler_in_barcodes", {774, 492}},  {"zhuangui_in_barcodes", {771, 495}},
                                       {"zhuangui_out_barcodes", {772, 496}}, {"saler_out_barcodes", {772, 487}}};
    for (const auto& m : multiBarcodeMembers()) {
        SCOPED_TRACE(m.window.toStdString());
        auto* w = open(m.window);
        // Members without an entry above are checked at 772 by 491.
        const QSize size = design.value(m.window, QSize(772, 491));
        w->resize(size);
        // Lets the pending layout work finish; the geometry read before that would still be the
        // old one.
        testkit::settle();
        EXPECT_EQ(w->size(), size);
        const bool company = m.source->layout == Layout::CompanySide;
        // The same object name means different blocks on the two sides: Frame4 comes first in the
        // company list and last in the party one, where Frame5 takes its place. The party side
        // also has the panel as a fifth block.
        QList<QWidget*> blocks{w->findChild<QWidget*>(company ? "Frame4" : "Frame5"), w->findChild<QWidget*>("frmQuery"),
                               w->findChild<QWidget*>("DBGrid1"), w->findChild<QWidget*>(company ? "Frame2" : "Frame4")};
        if (!company) blocks << w->findChild<QWidget*>("party_panel");
        QList<QRect> rects;
        for (QWidget* b : blocks) {
            ASSERT_TRUE(b);
            // The blocks may sit in different parents, so their corners are mapped to window
            // coordinates before they are compared.
            const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
            EXPECT_TRUE(w->rect().contains(r)) << b->objectName().toStdString();
            // Each block is compared with those before it, which covers every pair once. Blocks
            // whose edges merely touch do not count as intersecting.
            for (const QRect& other : rects) EXPECT_FALSE(r.intersects(other)) << b->objectName().toStdString();
            rects << r;
        }
        // The toolbar stands at the criteria's foot.
        auto* toolbar = child<QWidget>(w, "Toolbar2");
        EXPECT_EQ(toolbar->parentWidget(), child<QWidget>(w, "frmQuery"));
        EXPECT_GT(toolbar->y(), child<QWidget>(w, "tongjishutxt")->y());
        // Far below the design size, positions worked out by subtracting margins could drop under
        // zero, so each descendant widget is checked for a negative width or height.
        w->resize(167, 100);
        testkit::settle();
        for (QWidget* c : w->findChildren<QWidget*>())
            EXPECT_FALSE(c->width() < 0 || c->height() < 0) << c->objectName().toStdString();
        testkit::closeWindow(m.window);
    }
}

} // namespace
