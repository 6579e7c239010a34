// The line-query window over company purchases and counter deliveries:
// every member opens by name with its caption; N is checked before the run
// changes anything; the print holds only this window's shown rows; the
// counter panel follows the grid; activation resets the top N only when the
// user comes back from elsewhere.
#include "platform/db/database.h"
#include "queries/line_query_form.h"
#include "shell/clock.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace queries;
using testkit::child;

namespace {

class LineQueryFormTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        registerLineQueryWindows();
        auto& db = fx.main();
        db.run("INSERT INTO supplier_base (name) VALUES ('甲服饰')");
        db.run("INSERT INTO cycg_head (table1, date, saler_id) VALUES ('GSJH00001', '2026-03-01', '1')");
        for (double price : {10, 20, 20, 30})
            db.run("INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) VALUES ('1', 'A1', ?, 1, ?)",
                   {price, price});
    }
    void TearDown() override { shell::unloadAllWindows(); }

    line_query_form* open(const char* window)
    {
        return qobject_cast<line_query_form*>(shell::openWindow(QString::fromLatin1(window)));
    }
    QStringList messages() { return fx.messages().texts(); }
};

TEST_F(LineQueryFormTest, EveryMemberOpensWithItsCaption)
{
    for (const auto& m : lineQueryMembers()) {
        auto* w = qobject_cast<line_query_form*>(shell::openWindow(m.window));
        ASSERT_TRUE(w) << m.window.toStdString();
        EXPECT_EQ(w->windowTitle(), m.caption());
        EXPECT_EQ(child<QLabel>(w, "labhead")->text(), m.caption());
        w->close();
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

TEST_F(LineQueryFormTest, TopNIsCheckedFirstAndKeptAfterTheRun)
{
    auto* w = open("company_in_barcode");
    ASSERT_TRUE(w);
    child<QRadioButton>(w, "Option2")->setChecked(true);
    for (const char* bad : {"", "0", "-3", "2.5", "abc"}) {
        child<QLineEdit>(w, "tongjishutxt")->setText(bad);
        w->toolbarButton("sql")->trigger();
    }
    EXPECT_EQ(messages(), QStringList(5, "请输入要统计的位数！"));
    EXPECT_EQ(child<QLabel>(w, "MonenyLab")->text(), "￥0.00");

    child<QLineEdit>(w, "tongjishutxt")->setText("2");
    w->toolbarButton("sql")->trigger();
    // Prices 10, 20, 20, 30 ascending, top 2: the tie with the 2nd stays.
    EXPECT_EQ(child<QLabel>(w, "MonenyLab")->text(), "￥50.00");
    EXPECT_EQ(child<QLineEdit>(w, "tongjishutxt")->text(), "2");
    EXPECT_TRUE(child<QRadioButton>(w, "Option2")->isChecked());
    EXPECT_EQ(messages().last(), "查询结束！");
}

TEST_F(LineQueryFormTest, PrintOnlyWhatThisWindowShows)
{
    auto* w = open("company_in_barcode");
    ASSERT_TRUE(w);
    w->toolbarButton("print")->trigger();
    EXPECT_EQ(messages().last(), "没有可打印的单！");
    child<QComboBox>(w, "barcodecom")->setEditText("ZZ");
    w->toolbarButton("sql")->trigger();
    w->toolbarButton("print")->trigger();
    EXPECT_EQ(messages().last(), "没有可打印的单！");

    child<QComboBox>(w, "barcodecom")->setEditText("a1");
    w->toolbarButton("sql")->trigger();
    // Another window of the kind refills the work table.
    ASSERT_TRUE(open("company_in_chima"));
    const int before = int(messages().size());
    w->toolbarButton("print")->trigger();
    EXPECT_EQ(messages().size(), before + 1);
    EXPECT_EQ(messages().last(), "没有可打印的单！");

    w->toolbarButton("sql")->trigger();
    w->toolbarButton("print")->trigger();
    EXPECT_EQ(fx.main().value("SELECT count(*) FROM report_body").toInt(), 4);
    EXPECT_EQ(fx.main().value("SELECT Fax_out FROM report_head").toString(), "a1");
}

TEST_F(LineQueryFormTest, ListsKeepTheTableOrderAndTheDatePickersSurviveClear)
{
    for (const char* size : {"XL", " S ", "M", "S", ""}) fx.main().run("INSERT INTO m_chima (memo) VALUES (?)", {size});
    auto* w = open("company_in_chima");
    auto* sizes = child<QComboBox>(w, "chimacom");
    QStringList items;
    for (int i = 0; i < sizes->count(); ++i) items << sizes->itemText(i);
    EXPECT_EQ(items, (QStringList{"XL", "S", "M"}));
    EXPECT_EQ(sizes->currentText(), "");

    auto* months = open("company_in_month");
    auto* from = child<QDateEdit>(months, "datecom");
    EXPECT_EQ(from->date(), shell::today());
    from->setDate(QDate(2026, 3, 1));
    months->toolbarButton("null")->trigger();
    EXPECT_EQ(from->date(), QDate(2026, 3, 1));
    EXPECT_EQ(child<QDateEdit>(months, "dateto")->date(), shell::today());
}

TEST_F(LineQueryFormTest, TheTopNIsResetOnlyWhenTheUserComesBack)
{
    auto* w = open("company_in_barcode");
    auto activate = [w] {
        QEvent out(QEvent::WindowDeactivate), in(QEvent::WindowActivate);
        QApplication::sendEvent(w, &out);
        QApplication::sendEvent(w, &in);
    };
    activate(); // shown for the first time
    auto* n = child<QLineEdit>(w, "tongjishutxt");
    EXPECT_TRUE(child<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_FALSE(n->isEnabled() || child<QSpinBox>(w, "UpDown1")->isEnabled());
    EXPECT_EQ(n->text(), "0");
    child<QRadioButton>(w, "Option2")->click();
    EXPECT_EQ(n->text(), "1");
    EXPECT_TRUE(n->isEnabled());
    // The arrows step the count in the box and show no number of their own.
    auto* arrows = child<QSpinBox>(w, "UpDown1");
    EXPECT_FALSE(arrows->findChild<QLineEdit*>()->isVisibleTo(arrows));
    arrows->stepUp();
    EXPECT_EQ(n->text(), "2");
    n->setText("3");

    // The run's box closes and gives the window its activation back: the choice stays.
    w->toolbarButton("sql")->trigger();
    EXPECT_EQ(messages().last(), "查询结束！");
    activate();
    EXPECT_TRUE(child<QRadioButton>(w, "Option2")->isChecked());
    EXPECT_EQ(n->text(), "3");

    // The user comes back from another window: all lines, N "0".
    activate();
    EXPECT_TRUE(child<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_EQ(n->text(), "0");
    EXPECT_FALSE(n->isEnabled());
}

class CounterPanelTest : public LineQueryFormTest {
protected:
    void SetUp() override
    {
        LineQueryFormTest::SetUp();
        auto& db = fx.main();
        for (const char* name : {"东柜", "西柜"})
            db.run("INSERT INTO zhuangui_base (name, tele, address) VALUES (?, '电话', '地址')", {QString::fromUtf8(name)});
        // Counter 2's delivery, counter 1's, and one without a counter.
        for (const char* id : {"2", "1", " "})
            db.run("INSERT INTO zhuangui_head (table1, buydate, id) VALUES ('ZGJH', '2026-04-01', ?)", {id});
        const double prices[] = {30, 20, 10};
        for (int i = 0; i < 3; ++i)
            db.run("INSERT INTO zhuangui_body (no1, barcode, price, amount1, summoneny) VALUES (?, 'B', ?, 1, ?)",
                   {QString::number(i + 1), prices[i], prices[i]});
    }
    QString panel(QWidget* w)
    {
        QStringList out;
        for (const char* box : {"zhuanguiidtxt", "zhuanguinametxt", "zhuanguiteletxt", "zhuanguiaddrtxt"})
            out << child<QLineEdit>(w, box)->text();
        return out.join('|');
    }
};

TEST_F(CounterPanelTest, PanelIsEmptyAtLoadThenFollowsTheFirstAndTheCurrentRow)
{
    auto* w = open("zhuangui_in_barcode");
    EXPECT_EQ(panel(w), "|||");
    for (const char* box : {"zhuanguiidtxt", "zhuanguinametxt"}) EXPECT_TRUE(child<QLineEdit>(w, box)->isReadOnly());
    child<QComboBox>(w, "sortcombo")->setCurrentText("价格降序↓");
    w->toolbarButton("sql")->trigger();
    // Lines shown: the party side ends without a message.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(panel(w), "2|西柜|电话|地址");
    auto* grid = child<QTableView>(w, "DBGrid1");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(panel(w), "1|东柜|电话|地址");
    grid->setCurrentIndex(grid->model()->index(2, 0)); // no counter: the last one stays
    EXPECT_EQ(panel(w), "1|东柜|电话|地址");

    // The panel reads the counter again when the user comes back.
    fx.main().run("UPDATE zhuangui_base SET name = '东柜新' WHERE zhuangui_id = 1");
    w->show();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    QTRY_COMPARE(panel(w), QString("1|东柜新|电话|地址"));

    // Heads found, no line: the grid and the panel empty, "查询结束！".
    child<QComboBox>(w, "barcodecom")->setEditText("ZZ");
    w->toolbarButton("sql")->trigger();
    EXPECT_EQ(messages().last(), "查询结束！");
    EXPECT_EQ(panel(w), "|||");
    EXPECT_EQ(child<QLabel>(w, "MonenyLab")->text(), "￥0.00");
}

// A transfer query's first row without a sending counter keeps both the
// sender's and the receiver's boxes of the query before; moving onto such
// a row shows its receiver beside the sender kept.
TEST_F(CounterPanelTest, ATransferQueryWhoseFirstRowHasNoSenderKeepsBothParties)
{
    auto& db = fx.main();
    db.run("INSERT INTO zhuangui_diaohuo_head (table1, date, id, id1) VALUES ('DH1', '2026-06-03', '东柜', '西柜')");
    db.run("INSERT INTO zhuangui_diaohuo_head (table1, date, id, id1) VALUES ('DH2', '2026-06-04', '', '南柜')");
    db.run("INSERT INTO zhuangui_diaohuo_body (no1, barcode, idname, idtxt, idname1, idtxt1, price, amount1, summoneny) "
           "VALUES ('1', 'A1', '1', '东柜', '2', '西柜', 10, 1, 10), ('2', 'B1', ' ', '', '3', '南柜', 10, 1, 10), "
           "('2', 'B2', '1', '东柜', '3', '北柜', 20, 1, 20)");
    auto* w = open("zhuangui_diaohuo_barcode");
    const auto shown = [&] { return panel(w) + "|" + child<QLineEdit>(w, "zhuanguiidtxt1")->text(); };
    const auto query = [&](const char* barcode) {
        child<QComboBox>(w, "barcodecom")->setEditText(barcode);
        w->toolbarButton("sql")->trigger();
    };
    query("A");
    EXPECT_EQ(shown(), "1|东柜|电话|地址|西柜");
    query("B");
    EXPECT_EQ(shown(), "1|东柜|电话|地址|西柜");
    auto* grid = child<QTableView>(w, "DBGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(shown(), "1|东柜|电话|地址|北柜");
    grid->setCurrentIndex(grid->model()->index(0, 0));
    EXPECT_EQ(shown(), "1|东柜|电话|地址|南柜");
}

TEST_F(CounterPanelTest, EndOfARunWithoutLinesPerMember)
{
    const struct {
        const char* window;
        const char* control;
        const char* text;
        const char* message;
    } cases[] = {
        {"company_in_barcode", "barcodecom", "A1", "查询结束！"},  // company side: always
        {"company_in_barcode", "barcodecom", "ZZ", "查询结束！"},
        {"zhuangui_in_barcode", "barcodecom", "ZZ", "查询结束！"}, // party side: only without lines
        {"saler_in_saler", "salercom", "", "没有查询记录！"},      // no distributor: no head
    };
    for (const auto& c : cases) {
        auto* w = open(c.window);
        child<QComboBox>(w, c.control)->setEditText(c.text);
        fx.messages().clear();
        w->toolbarButton("sql")->trigger();
        EXPECT_EQ(messages(), QStringList{c.message}) << c.window << " " << c.text;
    }
    // A distributor whose heads have no line: the same answer as no head.
    fx.main().run("INSERT INTO saler_base (name) VALUES ('甲')");
    fx.main().run("INSERT INTO saler_head (table1, buydate, id) VALUES ('JXSJH', '2026-04-01', '1')");
    auto* w = open("saler_in_saler");
    fx.messages().clear();
    w->toolbarButton("sql")->trigger();
    EXPECT_EQ(messages(), QStringList{"没有查询记录！"});
    w->toolbarButton("print")->trigger();
    EXPECT_EQ(messages().last(), "没有可打印的单！");
}

TEST_F(LineQueryFormTest, ChunkedGridPrintsAndTotalsEveryShownRow)
{
    auto& db = fx.main();
    db.run("DELETE FROM cycg_input");
    // 700 lines priced 1..350 twice: the top 601 by price ends on a tie.
    db.run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 699) "
           "INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) "
           "SELECT '1', 'C' || i, 1 + i % 350, 1, 1 + i % 350 FROM n");
    auto* w = open("company_in_barcode");
    child<QRadioButton>(w, "Option2")->setChecked(true);
    child<QLineEdit>(w, "tongjishutxt")->setText("601");
    child<QComboBox>(w, "sortcombo")->setCurrentText("价格降序↓");
    w->toolbarButton("sql")->trigger();
    auto* grid = child<QTableView>(w, "DBGrid1");
    EXPECT_LT(grid->model()->rowCount(), 602); // only the first chunk is read
    EXPECT_EQ(child<QLabel>(w, "amountlab")->text(), "602");
    w->toolbarButton("print")->trigger();
    EXPECT_EQ(db.value("SELECT count(*) FROM report_body").toInt(), 602);
    EXPECT_EQ(db.value("SELECT min(price) FROM report_body").toDouble(), 50);
    EXPECT_EQ(db.value("SELECT Num FROM report_head").toString(), "602");
}

TEST_F(LineQueryFormTest, SegmentColumnsHideUnusedOnesAndNameCustomOnes)
{
    fx.setBarcodeStructure({{"barcodelen", 6}, {"chima", 5}, {"chimalen", 2}, {"define2", 1}, {"define2len", 1},
                            {"define2name", "面料"}});
    auto* w = open("company_in_barcode");
    auto* grid = child<QTableView>(w, "DBGrid1");
    EXPECT_FALSE(grid->isColumnHidden(7)); // m_chima
    EXPECT_FALSE(grid->isColumnHidden(9)); // m_define2
    EXPECT_EQ(grid->model()->headerData(9, Qt::Horizontal).toString(), "面料");
    for (int c : {2, 3, 4, 5, 6, 8, 10}) EXPECT_TRUE(grid->isColumnHidden(c)) << c;
    // A run keeps the columns as they are.
    w->toolbarButton("sql")->trigger();
    EXPECT_EQ(grid->model()->headerData(9, Qt::Horizontal).toString(), "面料");
    EXPECT_TRUE(grid->isColumnHidden(8));
}

} // namespace

// Figures stored as texts (an import's " 2" or "1d2") are read as numVal
// reads them, in the grid's cells and in the totals, cents per line on the
// party side; a Null figure shows empty and adds nothing.
TEST_F(LineQueryFormTest, TextFiguresShowAndAddUpAsNumValReadsThem)
{
    auto& db = fx.main();
    db.run("DELETE FROM cycg_input");
    db.run("INSERT INTO zhuangui_base (name) VALUES ('东柜')");
    db.run("INSERT INTO zhuangui_head (table1, buydate, id) VALUES ('ZGJH', '2026-04-01', '1')");
    const struct {
        QVariant quantity, money;
        const char *quantityCell, *moneyCell;
    } lines[] = {{1, 1.005, "1", "￥1.01"},
                 {" 2", " 12.345 ", "2", "￥12.35"},
                 {"1d2", "1d1", "100", "￥10.00"},
                 {"3abc", "2.675x", "3", "￥2.68"},
                 {QVariant(), QVariant(), "", ""}};
    for (int i = 0; i < int(std::size(lines)); ++i)
        for (const char* table : {"cycg_input", "zhuangui_body"})
            db.run(QStringLiteral("INSERT INTO %1 (no1, barcode, price, amount1, summoneny) VALUES ('1', 'T', ?, ?, ?)")
                       .arg(QLatin1String(table)),
                   {i + 1, lines[i].quantity, lines[i].money});
    const struct {
        const char* window;
        const char* money; // raw on the company side, each line to cents on the party side
    } windows[] = {{"company_in_barcode", "￥26.03"}, {"zhuangui_in_barcode", "￥26.04"}};
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        auto* w = open(c.window);
        w->toolbarButton("sql")->trigger();
        EXPECT_EQ(child<QLabel>(w, "amountlab")->text(), "106");
        EXPECT_EQ(child<QLabel>(w, "MonenyLab")->text(), c.money);
        const QAbstractItemModel* grid = child<QTableView>(w, "DBGrid1")->model();
        int quantity = -1, money = -1;
        for (int col = 0; col < grid->columnCount(); ++col) {
            const QString caption = grid->headerData(col, Qt::Horizontal).toString();
            if (caption == "数量") quantity = col;
            if (caption == "小计") money = col;
        }
        ASSERT_EQ(grid->rowCount(), int(std::size(lines)));
        for (int r = 0; r < grid->rowCount(); ++r) { // by price, as entered
            EXPECT_EQ(grid->index(r, quantity).data().toString(), lines[r].quantityCell) << r;
            EXPECT_EQ(grid->index(r, money).data().toString(), lines[r].moneyCell) << r;
        }
        w->close();
    }
}
