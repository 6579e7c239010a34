// The small parts windows share, each once over the windows that use it:
// the barcode list of a query, the criterion box, the guarded step, the
// box of a database failure.
#include "masterdata/member.h"
#include "platform/db/database.h"
#include "program_test.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/guarded.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QListWidget>
#include <QTableView>
#include <QTest>

namespace {

class WindowPartsTest : public ProgramTest {};

// What the user does to a barcode list, and what the list holds after it.
struct ListStep {
    const char* typed;  // typed into the barcode box, then ">"; null: "<" on the entry `removes`
    const char* removes; // the entry chosen before "<" (null: none chosen)
    const char* message;
    const char* listed;  // the entries, joined by commas
};

TEST_F(WindowPartsTest, EveryBarcodeListTakesABarcodeOnceAndGivesUpTheChosenOne)
{
    const ListStep steps[] = {
        {"", nullptr, "请选择条码", ""},
        {" B1 ", nullptr, "", "B1"},
        {"B1", nullptr, "此条码已经重复", "B1"},
        {"B2", nullptr, "", "B1,B2"},
        {" B2", nullptr, "此条码已经重复", "B1,B2"},
        {nullptr, nullptr, "请先选择要删除的条码", "B1,B2"},
        {nullptr, "B1", "", "B2"},
    };
    // The windows, with what opens their list to the user.
    const std::pair<const char*, const char*> windows[] = {{"zhuangui_moneny", nullptr},
                                                           {"shujuchuanshu", nullptr},
                                                           {"set_safekucuen", "Optionsingle"},
                                                           {"safesetquery", nullptr},
                                                           {"history_query_allcode", nullptr}};
    for (const auto& [window, opener] : windows) {
        SCOPED_TRACE(window);
        testkit::openWindow(window);
        if (opener) testkit::click(testkit::control(window, opener));
        auto* box = qobject_cast<QComboBox*>(testkit::control(window, "barcodecom"));
        auto* list = qobject_cast<QListWidget*>(testkit::control(window, "List1"));
        ASSERT_TRUE(box && list);
        for (const ListStep& s : steps) {
            SCOPED_TRACE(s.typed ? s.typed : s.removes ? s.removes : "none chosen");
            fx.messages().clear();
            if (s.typed) {
                box->setEditText(QString::fromUtf8(s.typed));
                testkit::click(testkit::control(window, "cmdNext"));
            } else {
                list->clearSelection();
                if (s.removes) testkit::set(list, QString::fromUtf8(s.removes));
                testkit::click(testkit::control(window, "cmdPre"));
            }
            EXPECT_EQ(fx.messages().last().toStdString(), s.message);
            QStringList listed;
            for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
            EXPECT_EQ(listed.join(u',').toStdString(), s.listed);
            // A barcode taken leaves the box empty for the next; one refused stays.
            if (s.typed && !*s.message) {
                EXPECT_EQ(box->currentText(), QString());
            }
        }
        testkit::closeWindow(window);
    }
}

TEST_F(WindowPartsTest, ACriterionBoxKeepsThePartTypedAndItsList)
{
    QWidget window;
    QComboBox* box = shell::criterionBox("barcodecom", {"B100", "B200"}, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(box->currentText(), QString());
    // Inline completion would make "B1" the item "B100" and narrow the search.
    const char* const typed[] = {"B", "B1", "b2"};
    for (const char* t : typed) {
        box->setFocus();
        box->clearEditText();
        QTest::keyClicks(box, QString::fromLatin1(t));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->currentText().toStdString(), t);
        EXPECT_EQ(box->count(), 2) << "Enter adds no item";
    }
}

TEST_F(WindowPartsTest, AGuardedStepShowsAFailureAndHandsTheCursorBack)
{
    const struct {
        const char* name;
        std::function<void()> step;
        bool done;
        QString message;
    } cases[] = {
        {"done", [] {}, true, ""},
        {"a database failure", [] { throw db::DbError("database is locked [DELETE FROM t]", db::Cause::Busy); }, false,
         shell::kStepFailed + u'\n' + db::kBusyLine},
        {"a failure of ours, told as it is", [] { throw std::runtime_error("报表模板文件不存在"); }, false,
         "报表模板文件不存在"},
    };
    // The box comes up under the normal cursor, not the wait cursor of the step.
    bool waitCursorUnderBox = false;
    fx.messages().whileUp = [&] { waitCursorUnderBox = QApplication::overrideCursor() != nullptr; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.messages().clear();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        EXPECT_EQ(shell::guarded(c.step), c.done);
        EXPECT_EQ(fx.messages().last(), c.message);
        if (!c.done) {
            EXPECT_EQ(fx.messages().shown().back().icon, msgbox::Icon::Critical);
        }
        EXPECT_FALSE(waitCursorUnderBox);
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    fx.messages().whileUp = nullptr;
}

// Every window tells a database failure one way: its own text, then the
// cause in Chinese; SQLite's text and the statement only behind the box's
// details button and in the failure log beside the operation log. Each
// window here fails in a way of its own (the causes themselves are told
// apart in tests/platform).
TEST_F(WindowPartsTest, EveryWindowTellsADatabaseFailureByItsTextAndItsCause)
{
    auto c = [](const char* window, const char* name) { return testkit::control(window, name); };
    const struct {
        const char* window;
        std::function<void()> arrange; // before the window opens
        std::function<void()> act;     // the clerk's step that fails ({}: opening it)
        QString windowText;
        QString cause;
    } cases[] = {
        {"history_query_allcode",
         [this] {
             // An old set without the trace table: opening the window empties it.
             fx.main().run("DROP TABLE temp.history_query");
             fx.main().run("DROP TABLE main.history_query");
         },
         {}, shell::kStepFailed, db::kIncompleteLine},
        {"supplier_base_form",
         [this] {
             fx.main().run("CREATE TEMP TRIGGER refuse BEFORE INSERT ON supplier_base "
                           "BEGIN SELECT RAISE(ABORT, 'no new supplier'); END");
         },
         [c] {
             testkit::click(testkit::toolbarKey("supplier_base_form", "Toolbar2", "add"));
             testkit::set(c("supplier_base_form", "TxtName"), "华丰");
             testkit::click(testkit::toolbarKey("supplier_base_form", "Toolbar2", "save"));
         },
         masterdata::kWriteFailed, db::kRefusedLine},
        {"set_safekucuen", {},
         [this, c] {
             testkit::set(c("set_safekucuen", "Optionsingle"), "1");
             testkit::set(c("set_safekucuen", "barcodecom"), "B2");
             testkit::click(c("set_safekucuen", "cmdNext"));
             for (const char* box : {"maxkucuen", "safekucuen", "dateprvtxt", "indatetxt"})
                 testkit::set(c("set_safekucuen", box), "3");
             fx.messages().answerYes();
             fx.main().failAfter(0, db::Cause::DiskFull);
             testkit::click(c("set_safekucuen", "Command1"));
             fx.main().failAfter(-1);
         },
         QStringLiteral("保存出错，请检查设置！"), db::kDiskFull},
        // The price records' grid writes through Qt's own statement.
        {"shujuchuanshu", [this] { fx.addArticle("A1", "外套", "10"); },
         [this, c] {
             testkit::set(c("shujuchuanshu", "Comboname"), "外套");
             testkit::click(testkit::toolbarKey("shujuchuanshu", "Toolbar2", "sql"));
             fx.product().run("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Bar_Temp "
                              "BEGIN SELECT RAISE(ABORT, 'no discount change'); END");
             testkit::click(testkit::toolbarKey("shujuchuanshu", "Toolbar2", "edit"));
             auto* grid = qobject_cast<QTableView*>(c("shujuchuanshu", "DBGrid1"));
             grid->model()->setData(grid->model()->index(0, 4), "0.5");
             testkit::click(testkit::toolbarKey("shujuchuanshu", "Toolbar2", "save"));
             fx.product().run("DROP TRIGGER temp.refuse");
         },
         QStringLiteral("价格记录没有保存。"), db::kRefusedLine},
        // A query's failure is handed back and shown after the run.
        {"company_in_barcode", {},
         [this] {
             fx.main().failAfter(0, db::Cause::Damaged);
             testkit::click(testkit::toolbarKey("company_in_barcode", "Toolbar2", "sql"));
             fx.main().failAfter(-1);
         },
         db::kQueryFailed, db::kDamagedLine},
    };
    const QString log = QDir(fx.programFolder()).filePath(shell::kFailureLog);
    for (const auto& w : cases) {
        SCOPED_TRACE(w.window);
        if (w.arrange) w.arrange();
        fx.messages().clear();
        testkit::openWindow(w.window);
        if (w.act) w.act();
        ASSERT_FALSE(fx.messages().shown().empty());
        const msgbox::Shown& box = fx.messages().shown().back();
        EXPECT_EQ(box.text, w.windowText + u'\n' + w.cause);
        EXPECT_FALSE(box.text.contains(QRegularExpression(QStringLiteral("[A-Za-z\\[]")))) << box.text.toStdString();
        EXPECT_TRUE(box.details.contains(u'[')) << "the statement is in the details: " << box.details.toStdString();
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString last = QString::fromUtf8(f.readAll()).trimmed().split(u'\n').last();
        EXPECT_TRUE(last.contains(w.cause) && last.contains(box.details.simplified())) << last.toStdString();
        testkit::closeWindow(w.window);
    }
}

} // namespace
