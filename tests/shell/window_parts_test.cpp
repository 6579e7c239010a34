// The small parts windows share, each once over the windows that use it:
// the barcode list of a query, the criterion box, the guarded step.
#include "platform/db/database.h"
#include "program_test.h"
#include "shell/entry_boxes.h"
#include "shell/guarded.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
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
            if (s.typed && !*s.message) EXPECT_EQ(box->currentText(), QString());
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

TEST_F(WindowPartsTest, AGuardedStepShowsADatabaseFailureAndHandsTheCursorBack)
{
    const struct {
        const char* name;
        std::function<void()> step;
        bool done;
        QString message;
    } cases[] = {
        {"done", [] {}, true, ""},
        {"locked", [] { throw db::DbError("database is locked"); }, false, "database is locked"},
        {"other failure", [] { throw std::runtime_error("磁盘已满"); }, false, "磁盘已满"},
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
        if (!c.done) EXPECT_EQ(fx.messages().shown().back().icon, msgbox::Icon::Critical);
        EXPECT_FALSE(waitCursorUnderBox);
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    fx.messages().whileUp = nullptr;
}

} // namespace
