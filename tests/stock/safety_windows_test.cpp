// The safety-stock windows driven as a user drives them: the settings
// save's checks and writes as one table of cases, the alarm list holding
// the main window, and the query's failures.
#include "platform/db/database.h"
#include "shell/shellwindows.h"
#include "shell/windowregistry.h"
#include "stock/looksafekucuen.h"
#include "stock/stockwindows.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include "platform/report/control.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QTableView>

using namespace stock;

namespace {

// Drives the safety-stock windows through their own controls and reads the outcome back from
// message texts, table rows and widget states. SetUp registers the windows by name and seeds one
// counter, two distributors and a B1 setting for each distributor. A test then opens a window,
// fills its controls, queues an answer for a question it expects, and presses a button or toolbar
// key. Database failures are armed just before the press and disarmed before rows are read,
// because the window and the checks share one connection. TearDown unloads the windows, so none
// stays open for the next test.
class SafetyWindowsTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        shell::registerShellWindows();
        registerStockWindows();
        fx.main().run("INSERT INTO zhuangui_base (name) VALUES ('一柜')");
        fx.main().run("INSERT INTO saler_base (name) VALUES ('甲商'), ('乙商')");
        // Only the maximum is given. The other three quantities come from the column defaults and
        // read back as 0, which is why an untouched row appears as "甲商,B1,1,0,0,0" in the
        // expectations.
        fx.main().run("INSERT INTO setsafe_saler (name, barcode, maxkucuen) VALUES ('甲商', 'B1', 1), ('乙商', 'B1', 1)");
    }
    void TearDown() override { shell::unloadAllWindows(); }

    QObject* c(const char* name) { return testkit::control("set_safekucuen", name); }
    // Puts a whole settings table into one string, with commas between fields and a blank between
    // rows, so one comparison catches a changed, added or lost row. An empty table gives an empty
    // string. The sort by name puts 乙商 before 甲商, whatever the order of insertion.
    QString rows(const char* table)
    {
        QStringList out;
        for (const auto& r : fx.main().rows(QStringLiteral("SELECT name, barcode, maxkucuen, safekucuen, dateprv, indate "
                                                           "FROM %1 ORDER BY name, barcode")
                                                .arg(QLatin1String(table)))) {
            QStringList f;
            for (const auto& v : r) f << v.toString();
            out << f.join(',');
        }
        return out.join(' ');
    }
};

TEST_F(SafetyWindowsTest, SaveChecksAndWritesPerHolder)
{
    // Cases run in order on one database: each sees what the ones before wrote.
    const QString distributors = "乙商,B1,1,0,0,0 甲商,B1,7,6,5,4 甲商,B2,7,6,5,4 甲商,B3,7,6,5,4";
    // The expected messages also fix the order of the checks. A missing holder is reported before
    // an empty maximum. A missing barcode first brings "请选择条码！" without ending the save: with a
    // maximum typed "条码未选！" follows, with none "最大库存不能为空！" comes instead. The question is put only
    // after the boxes have passed. A company save for all barcodes is stored with "0" as both name
    // and barcode.
    const struct {
        const char* kind;   // option of the holder kind
        const char* holder; // typed into the holder box
        QStringList barcodes; // empty: all barcodes
        QStringList boxes;    // max, safe, lead time, purchase days
        bool yes;
        QStringList messages;
        const char* table;
        QString rows; // the table afterwards
    } cases[] = {
        {"Optiongs", "", {}, {"100", "5", "10", "20"}, true, {"确定吗？", "保存完毕！"}, "setsafe_company",
         "0,0,100,5,10,20"},
        // One overwrite, two inserts; the other distributor's row stays.
        {"Optionjxs", " 甲商 ", {"B1", "B2", "B3"}, {"7", "6", "5", "4"}, true, {"确定吗？", "保存完毕！"},
         "setsafe_saler", distributors},
        {"Optionzg", "", {}, {"", "5", "10", "20"}, true, {"专柜未选！"}, "setsafe_zhuangui", ""},
        {"Optionzg", "二柜", {}, {"1", "5", "10", "20"}, true, {"专柜未选！"}, "setsafe_zhuangui", ""},
        {"Optionjxs", "甲商", {""}, {"1", "2", "3", "4"}, true, {"请选择条码！", "条码未选！"}, "setsafe_saler",
         distributors},
        {"Optionjxs", "甲商", {""}, {"", "2", "3", "4"}, true, {"请选择条码！", "最大库存不能为空！"}, "setsafe_saler",
         distributors},
        {"Optionzg", "一柜", {}, {"1", "2", "", "4"}, true, {"提前进货天数未输！"}, "setsafe_zhuangui", ""},
        {"Optionzg", "一柜", {}, {"1", "2", "3", "4"}, false, {"确定吗？"}, "setsafe_zhuangui", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.holder + " " + k.boxes.join(',').toStdString());
        testkit::openWindow("set_safekucuen");
        testkit::set(c(k.kind), "1");
        if (QString(k.kind) == "Optionzg") testkit::set(c("Combozg"), QString::fromUtf8(k.holder));
        if (QString(k.kind) == "Optionjxs") testkit::set(c("Combojxs"), QString::fromUtf8(k.holder));
        // With no barcodes Optionsingle stays unset and the save is for all barcodes. A list
        // holding one empty string does choose single barcodes but adds none, which makes the case
        // of a choice without a selection.
        if (!k.barcodes.isEmpty()) {
            testkit::set(c("Optionsingle"), "1");
            for (const QString& b : k.barcodes) {
                if (b.isEmpty()) continue; // an empty list
                testkit::set(c("barcodecom"), b);
                testkit::click(c("cmdNext"));
            }
        }
        const char* boxes[] = {"maxkucuen", "safekucuen", "dateprvtxt", "indatetxt"};
        for (int i = 0; i < 4; ++i) testkit::set(c(boxes[i]), k.boxes.at(i));
        // Cleared only after the controls are filled, so the comparison below holds just what
        // Command1 itself says.
        fx.messages().clear();
        // An answer is queued only where the question is due. In the last case it is No: the
        // question is then the only message and the table stays empty.
        if (k.messages.contains("确定吗？")) fx.messages().answer(k.yes ? msgbox::Answer::Yes : msgbox::Answer::No);
        testkit::click(c("Command1"));
        EXPECT_EQ(fx.messages().texts().join('|').toStdString(), k.messages.join('|').toStdString());
        EXPECT_EQ(rows(k.table).toStdString(), k.rows.toStdString());
        // The next case opens a fresh window, so no option, box or barcode list carries over; only
        // the database does.
        shell::unloadAllWindows();
    }
}

TEST_F(SafetyWindowsTest, FailedSaveWritesNothingOfIt)
{
    testkit::openWindow("set_safekucuen");
    testkit::set(c("Optionjxs"), "1");
    testkit::set(c("Combojxs"), "甲商");
    testkit::set(c("Optionsingle"), "1");
    // None of these barcodes has a row yet, so any part of the save that stayed behind would show
    // up as an extra row.
    for (const char* b : {"B2", "B3", "B4"}) {
        testkit::set(c("barcodecom"), b);
        testkit::click(c("cmdNext"));
    }
    for (const char* box : {"maxkucuen", "safekucuen", "dateprvtxt", "indatetxt"}) testkit::set(c(box), "3");
    fx.messages().answerYes();
    // Armed after the window is filled, so that opening it and adding barcodes do not use up the
    // count. The failure then falls inside the save, and -1 switches it off before rows() needs
    // the connection.
    fx.main().failAfter(4);
    testkit::click(c("Command1"));
    fx.main().failAfter(-1);
    EXPECT_EQ(fx.messages().last(), QStringLiteral("保存出错，请检查设置！\n") + db::kOtherLine);
    EXPECT_EQ(rows("setsafe_saler"), "乙商,B1,1,0,0,0 甲商,B1,1,0,0,0");
    // The chosen barcodes survive the failure, so the user can press save again without picking
    // them anew.
    EXPECT_EQ(qobject_cast<QListWidget*>(c("List1"))->count(), 3);
}

TEST_F(SafetyWindowsTest, AlarmListHoldsTheMainWindowUntilItGoes)
{
    QWidget* frmMain = testkit::openWindow("frmMain");
    // B9 is inserted first, yet the grid check below expects B10 on top, as an order by barcode
    // text gives ("1" comes before "9").
    fx.main().run("INSERT INTO safequery (name, barcode) VALUES ('甲商', 'B9'), ('甲商', 'B10')");
    const struct {
        HolderKind kind;
        bool hidden;
        QString caption;
    } cases[] = {{HolderKind::Company, true, ""}, {HolderKind::Counter, false, "专柜"}, {HolderKind::Distributor, false, "经销商"}};
    for (const auto& k : cases) {
        looksafekucuen* list = openAlarmList(k.kind);
        ASSERT_TRUE(list);
        EXPECT_FALSE(frmMain->isEnabled());
        auto* grid = testkit::child<QTableView>(list, "DBGrid1");
        EXPECT_EQ(grid->isColumnHidden(0), k.hidden);
        if (!k.hidden) {
            EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), k.caption);
        }
        // The column is counted among the visible ones: with the name column hidden the barcode is
        // column 1, otherwise column 2.
        EXPECT_EQ(testkit::gridCell(grid, 1, k.hidden ? 1 : 2), "B10");
        testkit::click(testkit::toolbarKey("looksafekucuen", "Toolbar1", "exit"));
        testkit::settle();
        EXPECT_TRUE(frmMain->isEnabled());
    }
    // Whichever way the list goes away, the main window takes input again.
    openAlarmList(HolderKind::Company);
    // Deleting the window goes round its exit key, so the main window has to be released by the
    // list's destruction and not only by the key's handler.
    delete shell::findWindow("looksafekucuen");
    EXPECT_TRUE(frmMain->isEnabled());
}

TEST_F(SafetyWindowsTest, AlarmListPrintReportsAMissingTemplate)
{
    openAlarmList(HolderKind::Company);
    const QString installed = report::installedTemplateFolder();
    report::setInstalledTemplateFolder(fx.programFolder() + "/nowhere");
    testkit::click(testkit::toolbarKey("looksafekucuen", "Toolbar1", "print"));
    // The template folder is a setting of the whole program. It is put back before the
    // expectation, so later tests find it as it was.
    report::setInstalledTemplateFolder(installed);
    EXPECT_TRUE(fx.messages().last().contains("looksafekucuen.rpt"));
}

TEST_F(SafetyWindowsTest, FailedQueryAndDeleteShowTheError)
{
    testkit::openWindow("safesetquery");
    // Fails the first statement after this point. The window is already open, so the failure hits
    // the query and not the opening.
    fx.main().failAfter(0);
    testkit::click(testkit::toolbarKey("safesetquery", "Toolbar1", "sql"));
    fx.main().failAfter(-1);
    ASSERT_FALSE(fx.messages().texts().isEmpty());
    EXPECT_NE(fx.messages().last(), "查询结束！");
}

// A query leaves its first row current, as a record set does: 修改(&E)
// takes that row's settings and 删除, answered Yes, deletes it.
TEST_F(SafetyWindowsTest, AQueryStandsOnItsFirstRowForModifyAndDelete)
{
    // Gives 甲商 a second row. A0 sorts before the seeded B1 although it is inserted later, so
    // finding A0 current shows that the query stands on the first row by barcode.
    fx.main().run("INSERT INTO setsafe_saler (name, barcode, maxkucuen, safekucuen, dateprv, indate) "
                  "VALUES ('甲商', 'A0', 9, 8, 7, 6)");
    testkit::openWindow("safesetquery");
    auto q = [](const char* name) { return testkit::control("safesetquery", name); };
    testkit::click(q("Option3"));
    testkit::set(q("Comboname"), "甲商");
    testkit::click(testkit::toolbarKey("safesetquery", "Toolbar1", "sql"));
    // One button serves both steps: its caption turns from "修改(&E)" to "确定(&Y)" while the row is
    // being edited, and back once confirmed.
    testkit::click(q("Command1"));
    EXPECT_EQ(testkit::text(q("Command1")), "确定(&Y)");
    EXPECT_EQ(testkit::text(q("Labelbarcode")), "A0");
    QStringList boxes;
    for (const char* box : {"maxtxt", "safetxt", "datetxt", "indatetxt"}) boxes << testkit::text(q(box));
    EXPECT_EQ(boxes, QStringList({"9", "8", "7", "6"}));
    testkit::click(q("Command1")); // confirmed unchanged: browse again
    EXPECT_EQ(testkit::text(q("Command1")), "修改(&E)");

    // Queried again so that the deletion too starts from the row a query leaves current, not from
    // one the edit left behind.
    testkit::click(testkit::toolbarKey("safesetquery", "Toolbar1", "sql"));
    fx.messages().answerYes();
    testkit::click(q("Command2"));
    EXPECT_EQ(fx.messages().last(), "确定要删除吗？");
    // Just A0 is gone; the B1 rows of both distributors remain.
    EXPECT_EQ(rows("setsafe_saler"), "乙商,B1,1,0,0,0 甲商,B1,1,0,0,0");
    EXPECT_FALSE(fx.messages().texts().contains("修改出错，请检查设置！"));
}

} // namespace
