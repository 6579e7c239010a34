// The statement and counter profit windows driven as a user drives them:
// opening, the clearing key per member, a refused date range, the party of
// a row; a profit run, the query's first-N and run refusals, re-activation,
// and the print.
#include "finance/financewindows.h"
#include "finance/profit_service.h"
#include "finance/statement_member.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyleOptionFrame>
#include <QTableView>

namespace {

// Works on one window at a time: open() remembers its name and widget, and the lookup helpers then
// search inside that window, so a test calls open() first. The finance windows are registered
// before each test and all windows are unloaded after it, so none carries over.
class StatementWindowsTest : public testkit::TovalinTest {
protected:
    void SetUp() override { finance::registerFinanceWindows(); }
    void TearDown() override { shell::unloadAllWindows(); }

    QWidget* open(const char* name)
    {
        // The name is kept as well as the widget because toolbar keys and closing go by name,
        // while child lookups go by widget; opening a second window moves both.
        window = name;
        w = testkit::openWindow(name);
        return w;
    }
    template <class T> T* find(const char* name) { return testkit::child<T>(w, name); }
    QAction* key(const char* k) { return testkit::toolbarKey(window, "Toolbar2", k); }
    QString text(const char* name) { return testkit::text(find<QObject>(name)); }
    int rows() { return testkit::gridRows(find<QTableView>("DBGrid1")); }
    // Two supplier payments, one under a posted head (flag 是) and one under a head without a flag,
    // plus one payment in company_ysk_work whose head has no flag either. A run with the state 全部
    // therefore lists one supplier payment and nothing for company_ysk_work; a run with a blank
    // state lists both supplier payments.
    void supplierPayments()
    {
        fx.main().run("INSERT INTO supplier_base (supplier_id, name, tele, address) VALUES (1, '华丰', '1', 'B路'), (3, '东方', '021-1', 'A路')");
        fx.main().run("INSERT INTO cycg_head (no1, table1, flag) VALUES (1, 'GSJH00001', '是'), (2, 'GSJH00002', NULL)");
        fx.main().run("INSERT INTO company_in_cwtable (no1, Name, \"table\", moneny, y_moneny, date) VALUES"
                      " ('1', '3', 'GSJH00001', 100, 40, '2004-03-01'), ('2', '1', 'GSJH00002', 50, 50, '2004-03-02')");
        fx.main().run("INSERT INTO work_head (no1, table1, flag) VALUES (1, 'YG00001', NULL)");
        fx.main().run("INSERT INTO company_ysk_work (no1, \"table\", moneny, y_moneny) VALUES ('1', 'YG00001', 9, 9)");
    }

    QString window;
    QWidget* w = nullptr;
};

} // namespace

TEST_F(StatementWindowsTest, OpensEmptyAndClearingDiffersPerMember)
{
    supplierPayments();
    // A row already in the result table before opening: the grid must still open with no rows.
    fx.main().run("INSERT INTO company_ysk_work_sort (\"Table\") VALUES ('left over')");
    const struct {
        const char* window;
        const char* title;
        bool party;
        int afterClearing; // rows of a run after 清空
    } cases[] = {
        {"company_ysk_cwquery", "公司进货应付款查询统计", true, 2},
        {"company_ysk_work_company", "公司应收员购款查询统计", false, 0},
    };
    // The supplier window's 清空 empties the state too, so its run takes in the payment that is not
    // posted and lists 2. The other window keeps 全部, its only head is not posted, and it lists 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        open(c.window);
        EXPECT_EQ(text("labhead"), QString::fromUtf8(c.title));
        EXPECT_EQ(rows(), 0);
        EXPECT_EQ(text("monenylabys"), "￥0.00");
        EXPECT_EQ(text("jizhangtxt"), "全部");
        EXPECT_EQ(find<QDateEdit>("backdatecom1")->date(), QDate(2002, 9, 23));
        EXPECT_EQ(testkit::isShown(find<QObject>("idcom_name")), c.party);
        EXPECT_EQ(testkit::isShown(find<QObject>("nametxt")), c.party);
        // 清空 then 查询: only the supplier statement loses its state.
        key("null")->trigger();
        key("sql")->trigger();
        EXPECT_EQ(rows(), c.afterClearing);
        testkit::closeWindow(window);
    }
    // Messages are gathered over both windows, so this also shows that the supplier run raised
    // none: the single text comes from the empty run of company_ysk_work_company.
    EXPECT_EQ(fx.messages().texts(), QStringList{"没有查询记录！"});
}

TEST_F(StatementWindowsTest, ARefusedRangeKeepsTheLastRunAndARowShowsItsParty)
{
    supplierPayments();
    open("company_ysk_cwquery");
    key("sql")->trigger();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(text("monenylabys"), "￥100.00");
    EXPECT_EQ(text("monenylabsf"), "￥40.00");
    testkit::selectRow(find<QTableView>("DBGrid1"), 1);
    EXPECT_EQ(text("nametxt"), "东方");
    EXPECT_EQ(text("teletxt"), "021-1");
    // From is set later than to; the refusal must leave the result rows, the totals and the shown
    // party untouched.
    testkit::set(find<QObject>("backdatecom"), "2004-03-05");
    testkit::set(find<QObject>("prordatecom"), "2004-03-01");
    key("sql")->trigger();
    EXPECT_EQ(fx.messages().last(), "付款日期前者大于后者，请重新选择日期范围！");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(text("monenylabsf"), "￥40.00");
    EXPECT_EQ(text("nametxt"), "东方");
    key("print")->trigger(); // prints nothing
    EXPECT_EQ(fx.messages().texts().size(), 1);
}

// A typed date reads whole in every statement window at its first size: the
// text's width in the box's font, with the line edit's margins and the
// style's frame, fits the box, and the picker button stands beside it.
TEST_F(StatementWindowsTest, DateBoxesShowAWholeTypedDate)
{
    const QString day = QStringLiteral("2026-12-01");
    const QList<const finance::StatementMember*> members = finance::statementMembers();
    ASSERT_EQ(members.size(), 8);
    for (const finance::StatementMember* m : members) {
        SCOPED_TRACE(m->window.toStdString());
        open(qPrintable(m->window));
        const struct {
            const char *box, *picker;
        } rows[] = {{"backdatecom", "backdatecom1"}, {"prordatecom", "backtocombo1"}};
        for (const auto& r : rows) {
            auto* box = find<QLineEdit>(r.box);
            testkit::set(box, day);
            EXPECT_EQ(box->text(), day);
            QStyleOptionFrame opt;
            opt.initFrom(box);
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box);
            const QMargins margins = box->textMargins() + box->contentsMargins();
            // The width a QLineEdit needs for its text: the digits, 2 pixels of inner margin on
            // each side, the text and contents margins, and the frame on both sides.
            const int needed = QFontMetrics(box->font()).horizontalAdvance(day) + 2 * 2 + margins.left() +
                               margins.right() + 2 * frame;
            EXPECT_LE(needed, box->width()) << r.box;
            // Painted with the cursor at the end, the first digit still shows.
            box->setCursorPosition(day.size());
            // Grabbing forces a paint, and painting is when the line edit settles how far its text
            // is scrolled; without it the check below could read an old offset.
            box->grab();
            // The point lies one pixel past the inner margin. If the text had scrolled to keep the
            // end cursor in view, a later character would stand there and the position would not
            // be 0.
            EXPECT_EQ(box->cursorPositionAt(QPoint(frame + margins.left() + 3, box->height() / 2)), 0) << r.box;
            auto* picker = find<QDateEdit>(r.picker);
            EXPECT_TRUE(picker->isVisible());
            EXPECT_FALSE(box->geometry().intersects(picker->geometry())) << r.picker;
        }
        w->close();
    }
}

namespace {

// Adds two counters and three sales, all of counter 1 at 10 each: 甲柜 totals 30, while 乙柜 exists
// but has nothing to total. The base SetUp must still run, as it registers the windows.
class ProfitWindowsTest : public StatementWindowsTest {
protected:
    void SetUp() override
    {
        StatementWindowsTest::SetUp();
        fx.main().run("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (1, '甲柜'), (2, '乙柜')");
        for (const char* b : {"B3", "B1", "B2"})
            fx.main().run("INSERT INTO zhuangui_kc_body_sale (idname, barcode, amount1, summoneny) VALUES ('1', ?, 1, 10)", {b});
    }
};

} // namespace

TEST_F(ProfitWindowsTest, ARunShowsItsRowsAndTotals)
{
    open("zhuangui_moneny_tongji");
    const struct {
        const char* counter;
        const char* message;
    } cases[] = {{"", "请先选择要统计的专柜"}, {"丙柜", "没有此专柜的数据"}, {"乙柜", "没有你需要统计的数据!"}, {"甲柜", ""}};
    // The refused runs come first, so the rows checked below can only come from 甲柜. An empty
    // expected message means that none appeared since the clear.
    for (const auto& c : cases) {
        fx.messages().clear();
        find<QComboBox>("namecom")->setEditText(QString::fromUtf8(c.counter));
        testkit::toolbarKey(window, "Toolbar2", "tongji")->trigger();
        EXPECT_EQ(fx.messages().last(), QString::fromUtf8(c.message)) << c.counter;
    }
    EXPECT_EQ(testkit::gridRows(find<QTableView>("DBGrid2")), 1);
    // Only one run is listed, yet it is number 2: number 1 is used up by then, whereas a first run
    // made straight through the service is ZGTJ0001, as the next test shows.
    EXPECT_EQ(testkit::gridCell(find<QTableView>("DBGrid2"), 1, 1), "ZGTJ0002");
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(text("amount4lab"), "￥30.00");
}

TEST_F(ProfitWindowsTest, QueryRefusalsFirstNAndThePrint)
{
    finance::ProfitService(fx.main()).run("甲柜", QDate(2026, 6, 1));
    open("zhuangui_moneny");
    auto* run = find<QComboBox>("table1com");
    EXPECT_EQ(run->count(), 1);
    key("print")->trigger();
    EXPECT_EQ(fx.messages().last(), "没有可打印的单！");

    // A typed number shows its own run's counter and date.
    run->setEditText("ZGTJ0001");
    key("sql")->trigger();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(text("NameLab"), "甲柜");
    EXPECT_EQ(text("datelab"), "2026-06-01");

    testkit::click(find<QRadioButton>("Option2"));
    EXPECT_EQ(text("tongjishutxt"), "1");
    const struct {
        const char* count;
        int rows; // -1: refused, the grid unchanged
    } counts[] = {{"2", 2}, {"0", -1}, {"", -1}, {"abc", -1}, {"9", 3}, {"1.9", 1}};
    for (const auto& c : counts) {
        fx.messages().clear();
        // A refused count must leave the rows of the query before it: 2 lists two rows, and 0,
        // blank and abc keep those two. 9 is more than the run holds and gives all three; 1.9 is
        // cut to 1, and that single row is what the unknown number further down must leave in the
        // grid.
        const int before = rows();
        find<QLineEdit>("tongjishutxt")->setText(c.count);
        key("sql")->trigger();
        EXPECT_EQ(rows(), c.rows < 0 ? before : c.rows) << c.count;
        EXPECT_EQ(fx.messages().last(), c.rows < 0 ? QStringLiteral("请输入要统计的位数！") : QString()) << c.count;
    }
    // A box of this window coming down keeps "前"; another window does not.
    {
        QDialog box(w);
        box.setModal(true);
        box.show();
        QEvent out(QEvent::WindowDeactivate);
        QApplication::sendEvent(w, &out);
    }
    QEvent in(QEvent::WindowActivate);
    QApplication::sendEvent(w, &in);
    EXPECT_TRUE(find<QRadioButton>("Option2")->isChecked());
    QEvent out(QEvent::WindowDeactivate);
    QApplication::sendEvent(w, &out);
    // Leaving and returning with no box of its own open puts the choice back to Option1 and the
    // count to 0. The barcode query at the end relies on this, or a first-N limit could still cut
    // its rows.
    QApplication::sendEvent(w, &in);
    EXPECT_TRUE(find<QRadioButton>("Option1")->isChecked());
    EXPECT_EQ(text("tongjishutxt"), "0");

    run->setEditText("ZGTJ9999");
    key("sql")->trigger();
    EXPECT_EQ(fx.messages().last(), "没有查询记录！");
    EXPECT_EQ(rows(), 1) << "the grid keeps the last selection";
    testkit::set(run, "ZGTJ0001");
    run->setEditText("ZGTJ9999");
    // Changing the text in code does not emit activated, so the signal is sent by hand. The
    // handler must go by the typed text and not by item 0, which exists.
    emit run->activated(0);
    EXPECT_EQ(fx.messages().last(), "没有该单号！");

    // Narrowed to two barcodes, then printed.
    run->setEditText("ZGTJ0001");
    for (const char* b : {"B1", "B2", "B1"}) {
        find<QComboBox>("barcodecom")->setEditText(b);
        testkit::click(find<QObject>("cmdNext"));
    }
    EXPECT_EQ(fx.messages().last(), "此条码已经重复");
    EXPECT_EQ(find<QListWidget>("List1")->count(), 2);
    key("sql")->trigger();
    EXPECT_EQ(rows(), 2);
    report::clearLastReport();
    key("print")->trigger();
    // In SQL a NULL in any joined column makes the whole text NULL, so this one comparison also
    // proves that all four columns were filled.
    EXPECT_EQ(fx.main().value("SELECT table1 || '|' || Tel_in || '|' || Tel_out || '|' || sort FROM report_head").toString(),
              "ZGTJ0001|2026-06-01|甲柜|价格升序↑");
    EXPECT_EQ(fx.main().value("SELECT group_concat(barcode) FROM report_body").toString(), "B1,B2");
    EXPECT_TRUE(report::lastReport().reportFile.endsWith("tongji.rpt"));
    EXPECT_TRUE(report::lastReport().text.contains("ZGTJ0001"));
}
