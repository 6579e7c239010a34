// The till link and VIP windows driven as a user drives them: the import
// window's messages, the price-record window's load and keys, its records
// beside another program's, the VIP register's gated bar and checks, and
// the purchase query giving the main window back however it closes.
#include "app/programwindows.h"
#include "platform/db/database.h"
#include "pos/price_records.h"
#include "pos/server_link.h"
#include "pos/vip_register.h"
#include "shell/changed_elsewhere.h"
#include "pos_transfer/senddata.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemModel>
#include <QProcess>
#include <QSqlError>
#include <QSqlTableModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <functional>

namespace {

class PosWindowsTest : public testkit::TovalinTest {
protected:
    void SetUp() override { app::registerProgramWindows(); }
    void TearDown() override { shell::unloadAllWindows(); }
};

TEST_F(PosWindowsTest, ImportWindowMessages)
{
    QWidget* w = testkit::openWindow("zhuangui_link_posdata");
    testkit::click(testkit::control("zhuangui_link_posdata", "cmdok"));
    EXPECT_EQ(fx.messages().last(), "导入数据前，须先给专柜建档！");
    EXPECT_TRUE(shell::findWindow("zhuangui_link_posdata")); // stays open
    fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name, zhuanguiNo) VALUES (1, 'a', '0001')");
    testkit::click(testkit::control("zhuangui_link_posdata", "cmdok"));
    EXPECT_EQ(fx.messages().last(), "导入完毕！");
    testkit::settle();
    EXPECT_FALSE(shell::findWindow("zhuangui_link_posdata"));
    Q_UNUSED(w);
}

TEST_F(PosWindowsTest, PriceRecordWindowEmptiesBarTempAndGatesItsKeys)
{
    fx.addArticle("A1", "外套", "10");
    fx.product().exec("INSERT INTO Bar_Temp (Barcode) VALUES ('old')");
    testkit::openWindow("shujuchuanshu");
    EXPECT_EQ(fx.product().value("SELECT count(*) FROM Bar_Temp").toInt(), 0);
    struct State {
        const char* after;
        const char* enabled; // save fangqi sql null edit edit1 print link exit
    } states[] = {{"load", "001100001"}, {"sql", "001111111"},  {"edit", "110000000"},   {"save", "001111111"},
                  {"edit1", "110000001"}, {"fangqi", "001111111"}, {"null", "001100001"}};
    const char* keys[] = {"save", "fangqi", "sql", "null", "edit", "edit1", "print", "link", "exit"};
    for (const State& s : states) {
        if (QString(s.after) != "load") testkit::click(testkit::toolbarKey("shujuchuanshu", "Toolbar2", s.after));
        QString enabled;
        for (const char* k : keys) enabled += testkit::isEnabled(testkit::toolbarKey("shujuchuanshu", "Toolbar2", k)) ? '1' : '0';
        EXPECT_EQ(enabled, s.enabled) << s.after;
    }
    EXPECT_EQ(testkit::text(testkit::control("shujuchuanshu", "MonenyLab")), "￥10.00");
    // The rate boxes take digits and points only; Enter applies.
    auto* factor = qobject_cast<QLineEdit*>(testkit::control("shujuchuanshu", "txtZhekou"));
    factor->setFocus();
    QTest::keyClicks(factor, "0a..8");
    EXPECT_EQ(factor->text(), "0..8");
}

// The price records beside another program on the same set: clerk 1's
// window queried 外套 (A1, B1); the other program opens its window or
// queries 长裤 (D1, E1).
class PriceRecordsBesideAnotherProgram : public PosWindowsTest {
protected:
    void SetUp() override
    {
        PosWindowsTest::SetUp();
        for (const auto& [barcode, name] : {std::pair{"A1", "外套"}, {"B1", "外套"}, {"D1", "长裤"}, {"E1", "长裤"}})
            fx.addArticle(barcode, name, "10");
        pos::setLauncher([this](const QString&, const QStringList&) { return ++starts, true; });
    }
    void TearDown() override
    {
        pos::setLauncher({});
        PosWindowsTest::TearDown();
    }
    // The other program, to its end.
    void other(const QStringList& what)
    {
        QProcess p;
        p.start(QStringLiteral(PRICE_RECORDS_PROGRAM_EXE), QStringList{fx.programFolder(), testkit::kSetName} + what);
        ASSERT_TRUE(p.waitForFinished(30000)) << "the other program did not end";
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    QAction* key(const char* k) { return testkit::toolbarKey("shujuchuanshu", "Toolbar2", k); }
    QObject* box(const char* name) { return testkit::control("shujuchuanshu", name); }
    void query(const char* name)
    {
        testkit::set(box("Comboname"), name);
        testkit::click(key("sql"));
    }
    // Bar_Temp's barcodes with their discounts.
    std::string records()
    {
        return fx.product()
            .value("SELECT group_concat(Barcode || ' ' || Discount, ', ') FROM (SELECT * FROM Bar_Temp ORDER BY Barcode)")
            .toString()
            .toStdString();
    }
    int starts = 0; // of the server
};

TEST_F(PriceRecordsBesideAnotherProgram, AnOpeningKeepsAnotherProgramsRecords)
{
    // Another program's records are there when clerk 1 opens: they stay,
    // shown, and nothing but a query is offered.
    other({"fill", "长裤"});
    testkit::openWindow("shujuchuanshu");
    EXPECT_EQ(records(), "D1 1, E1 1");
    EXPECT_EQ(testkit::gridRows(box("DBGrid1")), 2);
    EXPECT_FALSE(testkit::isEnabled(key("edit1")));
    EXPECT_FALSE(testkit::isEnabled(key("link")));

    // Clerk 1's own records survive the other program's opening, and his
    // 8折 and 传输 are his.
    query("外套");
    other({"open"});
    EXPECT_EQ(records(), "A1 1, B1 1");
    testkit::click(key("edit1"));
    testkit::set(box("txtZhekou"), "0.8");
    testkit::click(box("cmdOk1"));
    EXPECT_EQ(records(), "A1 0.80, B1 0.80");
    testkit::click(key("link"));
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(pos::priceRecordsApproved(fx.product())); // for the server to send
}

TEST_F(PriceRecordsBesideAnotherProgram, ChangesOfRecordsAnotherQueryReplacedAreRefused)
{
    testkit::openWindow("shujuchuanshu");
    auto* grid = qobject_cast<QTableView*>(box("DBGrid1"));
    struct Change {
        const char* what;
        std::function<void()> begin, end; // the other program's query comes between
    } changes[] = {
        {"8折 of every record",
         [&] {
             testkit::click(key("edit1"));
             testkit::set(box("txtZhekou"), "0.8");
         },
         [&] { testkit::click(box("cmdOk1")); }},
        {"the current record's discount",
         [&] {
             testkit::click(key("edit1"));
             testkit::click(box("Option3"));
             testkit::set(box("txtzhekouhou"), ".85");
         },
         [&] { testkit::click(box("cmdOk1")); }},
        {"the grid's save",
         [&] {
             testkit::click(key("edit"));
             grid->model()->setData(grid->model()->index(0, 4), "0.5"); // the discount as typed in its cell
         },
         [&] { testkit::click(key("save")); }},
        {"the grid's row left",
         [&] {
             testkit::click(key("edit"));
             grid->setCurrentIndex(grid->model()->index(0, 4));
             grid->model()->setData(grid->model()->index(0, 4), "0.5");
         },
         [&] {
             grid->setCurrentIndex(grid->model()->index(1, 4));
             grid->model()->setData(grid->model()->index(1, 4), "0.6");
             testkit::settle();
         }},
        {"传输", [] {}, [&] { testkit::click(key("link")); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        query("外套");
        c.begin();
        other({"fill", "长裤"});
        fx.messages().clear();
        c.end();
        EXPECT_EQ(fx.messages().last().toStdString(), pos::PriceRecords::replacedMessage().toStdString());
        EXPECT_EQ(records(), "D1 1, E1 1");
        EXPECT_EQ(starts, 0);
        EXPECT_FALSE(pos::priceRecordsApproved(fx.product()));
        // The grid shows what the table holds; only a query is offered.
        ASSERT_EQ(testkit::gridRows(grid), 2) << static_cast<QSqlTableModel*>(grid->model())->lastError().text().toStdString();
        EXPECT_EQ(testkit::gridCell(grid, 1, 1), "D1");
        EXPECT_FALSE(testkit::isEnabled(key("link")));
        EXPECT_FALSE(testkit::isShown(box("Frame_koulv")));
    }
}

// A rule of the set refuses the record's write: each way the grid writes
// a record says it was not saved, and the record keeps its discount.
TEST_F(PriceRecordsBesideAnotherProgram, ARefusedWriteOfARecordIsToldByEveryRouteOfTheGrid)
{
    testkit::openWindow("shujuchuanshu");
    auto* grid = qobject_cast<QTableView*>(box("DBGrid1"));
    const struct {
        const char* what;
        std::function<void()> write;
    } routes[] = {
        {"the current record's discount",
         [&] {
             testkit::click(key("edit1"));
             testkit::click(box("Option3"));
             testkit::set(box("txtzhekouhou"), ".85");
             testkit::click(box("cmdOk1"));
         }},
        {"the grid's save",
         [&] {
             testkit::click(key("edit"));
             grid->model()->setData(grid->model()->index(0, 4), "0.5");
             testkit::click(key("save"));
         }},
        {"the grid's row left",
         [&] {
             testkit::click(key("edit"));
             grid->setCurrentIndex(grid->model()->index(0, 4));
             grid->model()->setData(grid->model()->index(0, 4), "0.5");
             grid->setCurrentIndex(grid->model()->index(1, 4));
             grid->model()->setData(grid->model()->index(1, 4), "0.6");
             testkit::settle();
         }},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.what);
        query("外套");
        fx.product().run("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Bar_Temp "
                         "BEGIN SELECT RAISE(ABORT, 'no discount change'); END");
        fx.messages().clear();
        r.write();
        fx.product().run("DROP TRIGGER temp.refuse");
        EXPECT_TRUE(fx.messages().last().startsWith(QStringLiteral("价格记录没有保存。")))
            << fx.messages().texts().join('|').toStdString();
        EXPECT_EQ(records(), "A1 1, B1 1");
        if (testkit::isShown(box("Frame_koulv"))) testkit::click(box("cmdExit1"));
        fx.messages().answerYes();
        if (testkit::isEnabled(key("save"))) testkit::click(key("save"));
    }
}

TEST_F(PosWindowsTest, VipBarFollowsTheRightAndEntryChecksKeepTheInput)
{
    module1().gRightVip = false;
    testkit::openWindow("VipForm");
    EXPECT_FALSE(testkit::isEnabled(testkit::control("VipForm", "cmdexit")));
    shell::unloadAllWindows();

    module1().gRightVip = true;
    testkit::openWindow("VipForm");
    testkit::click(testkit::control("VipForm", "cmdadd"));
    testkit::set(testkit::control("VipForm", "idtxt"), "C1");
    testkit::set(testkit::control("VipForm", "nametxt"), "张三");
    testkit::set(testkit::control("VipForm", "ID_Cardtxt"), "12345678901234");
    testkit::click(testkit::control("VipForm", "cmdok"));
    EXPECT_EQ(fx.messages().last(), "身份证号码是由15位或者18位的阿拉伯数字组成！");
    EXPECT_EQ(fx.messages().shown().back().title, "Olvaru软件");
    EXPECT_EQ(testkit::text(testkit::control("VipForm", "nametxt")), "张三");
    EXPECT_EQ(fx.product().value("SELECT count(*) FROM VIP_Data").toInt(), 0);
    // A database failure keeps the input too.
    testkit::set(testkit::control("VipForm", "ID_Cardtxt"), "");
    fx.product().exec("DROP TABLE VIP_Data");
    testkit::click(testkit::control("VipForm", "cmdok"));
    EXPECT_TRUE(fx.messages().shown().back().details.contains("VIP_Data")) << fx.messages().last().toStdString();
    EXPECT_EQ(testkit::text(testkit::control("VipForm", "idtxt")), "C1");
}

// 删除 of the card the list shows: a card no one changed since is deleted
// without a word of another program; one another program changed is kept,
// and the clerk told. The card fills every column, so that each one the
// list shows is compared as it is stored.
TEST_F(PosWindowsTest, AVipDeleteRemovesTheCardAsListedAndOnlyWarnsOfAChangeElsewhere)
{
    const struct {
        const char* what;
        const char* elsewhere; // "" for nothing
        int cardsLeft;
        bool warned;
    } cases[] = {
        {"nothing since", "", 0, false},
        {"changed elsewhere", "UPDATE VIP_Data SET Memo = '另改'", 1, true},
    };
    module1().gRightVip = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fx.product().exec("DELETE FROM VIP_Data");
        pos::VipCard card{"8001", "张三", "110101199001011234", "男", "5551234", "13900000000", "北路1号 ",
                          "1990-01-01", "100000", "2026-03-01", "常客"};
        pos::VipRegister(fx.product()).add(card);
        testkit::openWindow("VipForm");
        if (*c.elsewhere) fx.product().exec(c.elsewhere);
        fx.messages().clear();
        fx.messages().answerYes();
        testkit::click(testkit::control("VipForm", "cmddel"));
        EXPECT_EQ(fx.messages().texts().contains(shell::kChangedElsewhere), c.warned)
            << fx.messages().texts().join('|').toStdString();
        EXPECT_EQ(fx.product().value("SELECT count(*) FROM VIP_Data").toInt(), c.cardsLeft);
        shell::unloadAllWindows();
    }
}

TEST_F(PosWindowsTest, PurchaseQueryGivesTheMainWindowBackHoweverItCloses)
{
    QWidget* main = testkit::openWindow("frmMain");
    for (bool closeBox : {false, true}) {
        testkit::openWindow("VipForm");
        testkit::click(testkit::control("VipForm", "cmdbuy"));
        ASSERT_TRUE(shell::findWindow("viprecord"));
        EXPECT_FALSE(main->isEnabled());
        EXPECT_EQ(testkit::text(testkit::control("viprecord", "lblHeji")), "零元整");
        if (closeBox) {
            testkit::closeWindow("viprecord");
        } else {
            fx.messages().answerYes();
            testkit::click(testkit::control("viprecord", "cmdexit"));
        }
        testkit::settle();
        EXPECT_FALSE(shell::findWindow("viprecord"));
        EXPECT_TRUE(main->isEnabled()) << closeBox;
    }
    testkit::click(testkit::control("VipForm", "cmdbuy"));
    testkit::click(testkit::control("viprecord", "printcmd"));
    EXPECT_EQ(fx.messages().last(), "没有可打印的单！");
}

} // namespace
