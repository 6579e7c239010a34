// The ranking window: every member against what it names (caption,
// controls, labels, lists, grid, template, schema, menu item); the date
// pickers; segment criteria hidden with their labels; the top-N reset; a
// new order only at the next run; the panel; the print of the rows shown.
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "platform/report/template.h"
#include "queries/line_query_form.h"
#include "queries/ranking_form.h"
#include "shell/menus.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTextBrowser>

using namespace queries;
using testkit::child;

namespace {

// Each test starts from registered ranking windows and a main database holding two counters and
// two suppliers. The tests open a window by name, work its controls by object name as a user
// would, and then read the outcome from the grid, the labels and the messages collected by fx. The
// static helpers find labels and list entries, so a test can state what a control should show
// without knowing the layout.
class RankingFormTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        registerRankingWindows();
        auto& db = fx.main();
        // No ids are given here, yet the tests rely on the order of these rows: a counter id of
        // '1' must show 东柜, and a supplier id of '2' must show 乙服饰. New rows belong after these.
        db.run("INSERT INTO zhuangui_base (name, tele, address) VALUES ('东柜', '电话', '地址'), ('西柜', '', '')");
        db.run("INSERT INTO supplier_base (name) VALUES ('甲服饰'), ('乙服饰')");
    }
    // Most tests leave their windows open, so they are unloaded here and none carries its state
    // into the next test.
    void TearDown() override { shell::unloadAllWindows(); }

    // Gives null when the name opens no window or one of another class, so pass only the names of
    // ranking windows.
    ranking_form* open(const QString& window) { return qobject_cast<ranking_form*>(shell::openWindow(window)); }
    QStringList messages() { return fx.messages().texts(); }
    // Plays the user leaving the window and coming back. sendEvent delivers at once, so the window
    // has handled both events when this returns and the test can check the result on the next
    // line.
    static void activate(QWidget* w)
    {
        // The events can live on the stack because sendEvent does not take ownership, unlike
        // postEvent.
        QEvent out(QEvent::WindowDeactivate), in(QEvent::WindowActivate);
        QApplication::sendEvent(w, &out);
        QApplication::sendEvent(w, &in);
    }
    // The label beside a criterion control, and its caption.
    static QLabel* labelWidget(QWidget* w, const char* name)
    {
        QWidget* field = child<QWidget>(w, name);
        auto* form = qobject_cast<QFormLayout*>(child<QGroupBox>(w, "frmQuery")->layout());
        // Walks the rows of the criteria form and matches on the field side, because the label has
        // no object name that the tests know. The row found then gives the label. Null means that
        // no row holds the control.
        for (int r = 0; r < form->rowCount(); ++r) {
            QLayoutItem* item = form->itemAt(r, QFormLayout::FieldRole);
            // A field may be the control itself or a layout holding it beside other widgets.
            // indexOf looks only at the direct items of that layout, so a control nested one
            // layout deeper would not be found.
            const bool holds = item && (item->widget() == field ||
                                        (item->layout() && item->layout()->indexOf(field) >= 0));
            if (holds) return qobject_cast<QLabel*>(form->itemAt(r, QFormLayout::LabelRole)->widget());
        }
        return nullptr;
    }
    // A control without a label reads as "(none)", which differs from an empty caption and makes
    // the failed comparison readable instead of using a null pointer.
    static QString labelOf(QWidget* w, const char* name)
    {
        QLabel* l = labelWidget(w, name);
        return l ? l->text() : QStringLiteral("(none)");
    }
    // Keeps list order, blanks and duplicates, since the list test compares exactly these.
    static QStringList items(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};

// Compares names case-folded on both sides, so a wanted "Tel_in" is met by a column "tel_in". Each
// miss comes back as table.column, which lets a failed comparison name the columns by itself.
QStringList missingColumns(db::Database& main, const QString& table, const QStringList& wanted)
{
    QSet<QString> have;
    for (const auto& c : main.columns(table)) have << c.toCaseFolded();
    QStringList out;
    for (const auto& c : wanted)
        if (!have.contains(c.toCaseFolded())) out << table + '.' + c;
    return out;
}

// Everything is checked against the entries of rankingMembers(), so a member added there is
// covered without a change here.
TEST_F(RankingFormTest, EveryMemberConforms)
{
    QHash<QString, QString> menuCaptions;
    // Only the entry named "mnu_" plus its window counts. A member without such an entry gets an
    // empty caption from the hash and fails the comparison with its own caption.
    for (const auto& e : shell::mainMenuEntries())
        if (e.objectName == "mnu_" + e.window) menuCaptions.insert(e.window, e.caption);
    // The report_head columns required for every member. The print test below reads Tel_in,
    // Fax_in, Tel_out, sort and Moneny from them.
    const QStringList headSlots{"table1", "Company_in", "Tel_in", "Fax_in", "Address_in", "Company_out",
                            "Tel_out", "fax_out", "address_out", "sort", "Num", "Moneny"};
    QSet<QString> windows;
    for (const auto& m : rankingMembers()) {
        // The checks below are the same for every member, so the trace is what tells which window
        // a failure belongs to.
        SCOPED_TRACE(m.window.toStdString());
        EXPECT_FALSE(windows.contains(m.window));
        windows << m.window;
        EXPECT_EQ(menuCaptions.value(m.window), m.caption);
        auto* w = open(m.window);
        // The lines below use the pointer, so this stops the whole test; the members after this
        // one are then not checked.
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), m.caption);
        EXPECT_EQ(child<QLabel>(w, "labhead")->text(), m.caption);
        EXPECT_EQ(child<QGroupBox>(w, "frmQuery")->title(), m.window == "company_sort" ? "综合查询" : "");

        const bool returns = m.returnDates;
        // Members with return dates use other object names for the two date fields. In both sets
        // the picker has the name of its field plus "1", for example datecom and datecom1.
        const char* from = returns ? "backdatecom" : "datecom";
        const char* to = returns ? "backtocombo" : "tocom";
        EXPECT_EQ(labelOf(w, "sehaocom"), "色号");
        EXPECT_EQ(labelOf(w, "chimacom"), "尺码");
        EXPECT_EQ(labelOf(w, "barcodecom"), "条码");
        EXPECT_EQ(labelOf(w, "Huohaocom"), "名称");
        EXPECT_EQ(labelOf(w, "nocom"), m.numberLabel);
        EXPECT_EQ(labelOf(w, from), m.dateLabel);
        EXPECT_EQ(labelOf(w, to), m.toLabel);
        EXPECT_EQ(labelOf(w, "sortcombo"), "排序");
        EXPECT_EQ(labelOf(w, "jizhangtxt"), "是否记帐");
        // Checked both ways: a member without a party label must not have the control at all,
        // rather than have it with an empty label.
        EXPECT_EQ(w->findChild<QComboBox*>("idcom") != nullptr, !m.partyLabel.isEmpty());
        if (!m.partyLabel.isEmpty()) {
            EXPECT_EQ(labelOf(w, "idcom"), m.partyLabel);
        }
        if (!m.party1Label.isEmpty()) {
            EXPECT_EQ(labelOf(w, "idcom1"), m.party1Label);
        }
        EXPECT_EQ(w->findChild<QComboBox*>("lingcom") != nullptr, m.segmentCriteria);
        for (const QString& picker : {QString(from) + "1", QString(to) + "1"}) EXPECT_TRUE(w->findChild<QDateEdit*>(picker));
        // The joined text is empty only if both date fields are, so a window opens without a date
        // limit.
        EXPECT_EQ(child<QLineEdit>(w, from)->text() + child<QLineEdit>(w, to)->text(), "");
        EXPECT_EQ(items(child<QComboBox>(w, "sortcombo")).size(), 10);
        EXPECT_EQ(child<QComboBox>(w, "sortcombo")->currentText(), "价格升序↑");
        EXPECT_EQ(child<QComboBox>(w, "jizhangtxt")->currentText(), "全部");
        EXPECT_TRUE(child<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_EQ(child<QLineEdit>(w, "tongjishutxt")->text(), "0");
        EXPECT_TRUE(child<QGroupBox>(w, "Frame3"));

        auto* grid = child<QTableView>(w, "DBGrid1");
        // An assert, because the next check reads the last column. The count and the last caption
        // together catch a column that was dropped or added at the end.
        ASSERT_EQ(grid->model()->columnCount(), m.source.grid.size());
        EXPECT_EQ(grid->model()->headerData(grid->model()->columnCount() - 1, Qt::Horizontal).toString(),
                  m.source.grid.last().caption);
        // Before the first run the totals already show zero amounts, not blanks.
        EXPECT_EQ(child<QLabel>(w, "MonenyLab")->text(), "￥0.00");
        EXPECT_EQ(child<QLabel>(w, "amountlab")->text(), "0");
        for (const auto& box : m.source.panel.boxes) EXPECT_TRUE(w->findChild<QLineEdit*>(box)) << box.toStdString();
        EXPECT_EQ(w->findChild<QGroupBox*>("party_panel") != nullptr, m.source.panel.present());
        EXPECT_EQ(w->property("helpTopic").toInt(), m.helpTopic);

        auto& main = fx.main();
        // The misses of the work table, the report head and the panel table are gathered first, so
        // one failure lists them all.
        QStringList missing = missingColumns(main, m.source.workTable, m.source.workColumns());
        missing += missingColumns(main, "report_head", headSlots);
        if (m.source.panel.present()) missing += missingColumns(main, m.source.panel.table, m.source.panel.fields);
        EXPECT_EQ(missing, QStringList());
        EXPECT_NO_THROW(report::loadTemplate(report::templateFile(fx.programFolder(), m.reportTemplate)));
        w->close();
    }
    // Opening and closing the members must not raise a message, so any text found here is itself
    // the failure output.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

TEST_F(RankingFormTest, F1OpensTheMembersTopicOrItsOwnPage)
{
    const struct {
        const char *window, *page;
    } cases[] = {{"saler_backsort", "saler_backsort.html"},
                 {"zhuangui_diaohuosort", "zhuangui_diaohuosort.html"},
                 {"saler_diaohuosort", "saler_diaohuosort.html"},
                 {"company_sort", "company_sort.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        testkit::pressKey(open(c.window), "F1");
        // The help window is looked up again for each case instead of keeping a pointer from the
        // previous one.
        auto* help = qobject_cast<QTextBrowser*>(shell::findWindow("helpwin"));
        ASSERT_TRUE(help);
        // fileName() is the last part of the source address, so the check does not depend on the
        // folder of the help pages.
        EXPECT_EQ(help->source().fileName(), c.page);
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

TEST_F(RankingFormTest, ListsFollowTheMembersFill)
{
    // Covers a duplicate, surrounding spaces and a blank. The first two windows must list 红 and 蓝
    // once each; saler_backsort lists all five rows in insertion order, with " 红 " shown trimmed.
    for (const char* memo : {"红", " 红 ", "", "蓝", "红"}) fx.main().run("INSERT INTO m_sehao (memo) VALUES (?)", {memo});
    const struct {
        const char* window;
        QStringList colours;
    } cases[] = {{"company_sort", {"红", "蓝"}}, {"zhuangui_sort", {"红", "蓝"}}, {"saler_backsort", {"红", "红", "", "蓝", "红"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto* w = open(c.window);
        EXPECT_EQ(items(child<QComboBox>(w, "sehaocom")), c.colours);
        // The filled list must not preselect its first entry, or the window would open with a
        // colour criterion already set.
        EXPECT_EQ(child<QComboBox>(w, "sehaocom")->currentText(), "");
    }
}

TEST_F(RankingFormTest, PickersWriteTheirDayAndTypedDatesStayAsTyped)
{
    for (const char* window : {"company_sort", "zhuangui_backsort"}) {
        SCOPED_TRACE(window);
        auto* w = open(window);
        const bool returns = QString(window).contains("back");
        auto* from = child<QLineEdit>(w, returns ? "backdatecom" : "datecom");
        auto* to = child<QLineEdit>(w, returns ? "backtocombo" : "tocom");
        testkit::set(child<QDateEdit>(w, returns ? "backdatecom1" : "datecom1"), "2024-03-05");
        EXPECT_EQ(from->text(), "2024-03-05");
        // Text put in the field keeps its own form: 2024/3/31 is not rewritten as 2024-03-31,
        // while the picker writes the ISO form.
        to->setText("2024/3/31");
        EXPECT_EQ(to->text(), "2024/3/31");
        w->toolbarButton("null")->trigger();
        EXPECT_EQ(from->text() + to->text(), "");
    }
}

TEST_F(RankingFormTest, UnusedSegmentCriteriaHideWithTheirLabels)
{
    // Of the four segment controls only typecom has its segment in this structure, so it is the
    // one that must stay.
    fx.setBarcodeStructure({{"barcodelen", 6}, {"type", 1}, {"typelen", 2}});
    auto* w = open("company_backsort");
    for (const char* box : {"lingcom", "typecom", "yearcom", "monthcom"}) {
        SCOPED_TRACE(box);
        const bool used = QString(box) == "typecom";
        // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
        // when just a parent is not shown, and could not tell the two cases apart.
        EXPECT_EQ(child<QComboBox>(w, box)->isHidden(), !used);
        QLabel* label = labelWidget(w, box);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->isHidden(), !used);
    }
}

TEST_F(RankingFormTest, AnOrderAppliesAtTheNextRunAndTopNResetsOnlyOnARealReturn)
{
    auto& db = fx.main();
    db.run("INSERT INTO cycg_head (table1, date, saler_id) VALUES ('GSJH1', '2026-03-01', '1')");
    // Prices go in as 20, 10, 30, in neither sort order, so a first row of B30 or B10 can only
    // come from sorting.
    for (double price : {20, 10, 30})
        db.run("INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) VALUES ('1', ?, ?, 1, ?)",
               {"B" + QString::number(price), price, price});
    auto* w = open("company_sort");
    activate(w);
    auto* grid = child<QTableView>(w, "DBGrid1");
    auto firstBarcode = [grid] { return grid->model()->index(0, 0).data().toString(); };
    child<QComboBox>(w, "sortcombo")->setCurrentText("价格降序↓");
    w->toolbarButton("sql")->trigger();
    EXPECT_EQ(messages().last(), "查询结束！");
    EXPECT_EQ(firstBarcode(), "B30");
    child<QComboBox>(w, "sortcombo")->setCurrentText("价格升序↑");
    // Choosing another order leaves the grid as it was; the new order takes effect at the next
    // press of "sql".
    EXPECT_EQ(firstBarcode(), "B30");
    child<QRadioButton>(w, "Option2")->click();
    child<QLineEdit>(w, "tongjishutxt")->setText("1");
    w->toolbarButton("sql")->trigger();
    // Ascending with a limit of 1 leaves only B10. The total is 10.00 and not 60.00, so it covers
    // the rows shown, not all rows matched.
    EXPECT_EQ(firstBarcode(), "B10");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(child<QLabel>(w, "MonenyLab")->text(), "￥10.00");
    activate(w); // the box gives the activation back: the choice stays
    EXPECT_TRUE(child<QRadioButton>(w, "Option2")->isChecked());
    activate(w); // the user comes back
    EXPECT_TRUE(child<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_EQ(child<QLineEdit>(w, "tongjishutxt")->text(), "0");

    auto* kept = open("saler_backsort");
    child<QRadioButton>(kept, "Option2")->click();
    // Activated twice, so that the choice is seen to survive a real return and not just one
    // activation that was passed over.
    activate(kept);
    activate(kept);
    EXPECT_TRUE(child<QRadioButton>(kept, "Option2")->isChecked());
}

TEST_F(RankingFormTest, ACounterRankingShowsItsPanelAndEndsQuietlyWithRows)
{
    auto& db = fx.main();
    db.run("INSERT INTO zhuangui_head (table1, buydate, id) VALUES ('ZGJH1', '2026-04-01', '1')");
    db.run("INSERT INTO zhuangui_body (no1, barcode, price, amount1, summoneny) VALUES ('1', 'B1', 10, 2, 20)");
    auto* w = open("zhuangui_sort");
    // Joins the four panel boxes with bars, so an empty panel reads as "|||" and one comparison
    // covers all of them.
    auto panel = [w] {
        QStringList out;
        for (const char* box : {"zhuanguiidtxt", "zhuanguinametxt", "zhuanguiteletxt", "zhuanguiaddrtxt"})
            out << child<QLineEdit>(w, box)->text();
        return out.join('|');
    };
    EXPECT_EQ(panel(), "|||");
    w->toolbarButton("sql")->trigger();
    // With rows found this window stays silent, whereas company_sort reports the end of its run
    // even then.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(panel(), "1|东柜|电话|地址");
    EXPECT_EQ(child<QLabel>(w, "MonenyLab")->text(), "￥20.00");
    // The counter's document still exists but has no line with this barcode. The run must say so
    // and clear both the panel and the totals left by the run before.
    child<QComboBox>(w, "barcodecom")->setEditText("ZZ");
    w->toolbarButton("sql")->trigger();
    EXPECT_EQ(messages().last(), "统计结束！");
    EXPECT_EQ(panel(), "|||");
    // Two labels joined: "￥0.00" for the money and "0" for the amount.
    EXPECT_EQ(child<QLabel>(w, "MonenyLab")->text() + child<QLabel>(w, "amountlab")->text(), "￥0.000");
    // The barcode is still ZZ from the step above, so the document number alone brings the
    // different message.
    child<QComboBox>(w, "nocom")->setEditText("none");
    w->toolbarButton("sql")->trigger();
    EXPECT_EQ(messages().last(), "没有统计记录！");
}

TEST_F(RankingFormTest, ThePrintHoldsTheRowsShownUntilAnotherWindowOfTheKindRefillsThem)
{
    auto& db = fx.main();
    db.run("INSERT INTO company_back_head (table1, date, saler_id) VALUES ('GSTH1', '2026-06-05', '2')");
    for (double price : {5, 7, 9})
        db.run("INSERT INTO company_back_body (no1, barcode, price, amount1, summoneny) VALUES ('1', ?, ?, 1, ?)",
               {"R" + QString::number(price), price, price});
    auto* w = open("company_backsort");
    // Nothing has been run yet, so printing must end in a message.
    w->toolbarButton("print")->trigger();
    EXPECT_EQ(messages().last(), "没有可打印的单！");
    child<QLineEdit>(w, "backdatecom")->setText("2026-06-01");
    child<QLineEdit>(w, "backtocombo")->setText("2026-06-30");
    child<QComboBox>(w, "sortcombo")->setCurrentText("价格降序↓");
    child<QRadioButton>(w, "Option2")->click();
    // Descending with a limit of 2 picks 9 and 7 out of 5, 7 and 9. The print must hold just these
    // two, with a total of 16.00.
    child<QLineEdit>(w, "tongjishutxt")->setText("2");
    w->toolbarButton("sql")->trigger();
    EXPECT_EQ(messages().last(), "统计结束！");
    EXPECT_EQ(child<QLineEdit>(w, "suppliernametxt")->text(), "乙服饰");
    // Cleared so that the report file checked below must come from this print.
    report::clearLastReport();
    w->toolbarButton("print")->trigger();
    EXPECT_EQ(db.value("SELECT group_concat(barcode) FROM report_body").toString(), "R7,R9");
    // Tel_in and Fax_in carry the two date limits. Joining with a NULL gives NULL, so the empty
    // third part also shows that Tel_out holds an empty text.
    EXPECT_EQ(db.value("SELECT Tel_in || '|' || Fax_in || '|' || Tel_out || '|' || sort || '|' || Moneny FROM report_head")
                  .toString(),
              "2026-06-01|2026-06-30||价格降序↓|￥16.00");
    EXPECT_TRUE(report::lastReport().reportFile.endsWith("tongji.rpt"));

    // A line query of the kind loads: the table is no longer this print's.
    registerLineQueryWindows();
    ASSERT_TRUE(shell::openWindow("company_back_barcode"));
    // The same text was already shown at the start of this test, so the count is needed to prove
    // that a new message came.
    const int before = int(messages().size());
    w->toolbarButton("print")->trigger();
    EXPECT_EQ(messages().size(), before + 1);
    EXPECT_EQ(messages().last(), "没有可打印的单！");
}

} // namespace
