// The date boxes that a picker button beside them fills, in every window
// that has one: the box takes the day the clerk picks in the picker's
// calendar, also the day the picker already shows, and nothing else; a
// wheel turn or an arrow key over the button neither turns the picker's
// hidden day (the calendar would open on another year) nor writes the box.
#include "app/programwindows.h"
#include "documents/members.h"
#include "finance/settlement_member.h"
#include "finance/statement_member.h"
#include "platform/db/database.h"
#include "queries/ranking_member.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <functional>
#include <vector>

namespace {

struct PickedBox {
    QString window;
    QString box, picker;
    // What the clerk does first to show the picker (nothing: it shows).
    std::function<void(const QString& window)> reveal;
};

std::function<void(const QString&)> toolbarKey(const char* toolbar, const char* key)
{
    return [toolbar, key](const QString& window) { testkit::click(testkit::toolbarKey(window, toolbar, key)); };
}
std::function<void(const QString&)> button(const char* name)
{
    return [name](const QString& window) { testkit::click(testkit::control(window, name)); };
}

std::vector<PickedBox> pickedBoxes()
{
    std::vector<PickedBox> rows;
    // The query frame of every document window.
    for (documents::MemberOf member : documents::documentMembers()) {
        const documents::DocumentFormMember& k = member();
        rows.push_back({k.window, k.queryFrame.dateBox, k.queryFrame.datePicker, toolbarKey("toolbar", "sql")});
    }
    // The combined queries: from and to.
    const struct {
        const char* window;
        const char *from, *fromPicker, *to, *toPicker;
    } combined[] = {
        {"query_form", "datecom", "datecom1", "tocom", "tocom1"},
        {"zhuangui_query", "datecom", "datecom1", "tocom", "tocom1"},
        {"zhuanguisalerquery", "datecom", "datecom1", "tocom", "tocom1"},
        {"sale_query", "datecom", "datecom1", "tocom", "tocom1"},
        {"work_query", "datecom", "datecom1", "tocom", "tocom1"},
        {"company_query_form", "backdatecom", "backdatecom1", "backtocombo", "backtocombo1"},
        {"quersaler_saleform", "datecom", "datecom1", "tocom", "tocom1"},
        {"zhuangui_back_query_form", "backdatecom", "backdatecom1", "backtocom", "backtocombo1"},
        {"saler_back_query_form", "backdatecom", "backdatecom1", "backtocombo", "backtocombo1"},
        {"zhuangui_diaohuo_query", "datecom", "datecom1", "tocom", "tocom1"},
        {"saler_diaohuo_query", "datecom", "datecom1", "tocom", "tocom1"},
    };
    for (const auto& c : combined) {
        rows.push_back({c.window, c.from, c.fromPicker, {}});
        rows.push_back({c.window, c.to, c.toPicker, {}});
    }
    for (const queries::RankingMember& m : queries::rankingMembers()) {
        const QString from = m.returnDates ? QStringLiteral("backdatecom") : QStringLiteral("datecom");
        const QString to = m.returnDates ? QStringLiteral("backtocombo") : QStringLiteral("tocom");
        rows.push_back({m.window, from, from + u'1', {}});
        rows.push_back({m.window, to, to + u'1', {}});
    }
    for (const finance::StatementMember* m : finance::statementMembers()) {
        rows.push_back({m->window, QStringLiteral("backdatecom"), QStringLiteral("backdatecom1"), {}});
        rows.push_back({m->window, QStringLiteral("prordatecom"), QStringLiteral("backtocombo1"), {}});
    }
    // A settlement window's query frame, and its payment entry on the
    // posted document the fixture gives each.
    for (const finance::SettlementMember* m : finance::settlementMembers()) {
        rows.push_back({m->window, QStringLiteral("txt_query_date"), QStringLiteral("datesqltxt1"), toolbarKey("Toolbar1", "sql")});
        rows.push_back({m->window, QStringLiteral("txt_date"), QStringLiteral("chdate"), toolbarKey("Toolbar1", "add")});
    }
    for (const char* range : {"", "_to"}) {
        const QString r = QLatin1String(range);
        rows.push_back({QStringLiteral("VipForm"), "birthtxt" + r, "birthdtp" + r, button("cmdsql")});
        rows.push_back({QStringLiteral("VipForm"), "datetxt" + r, "datedtp" + r, button("cmdsql")});
    }
    return rows;
}

class DatePickerTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        app::registerProgramWindows();
        // A posted, unsettled document for each settlement window to pay.
        for (const finance::SettlementMember* m : finance::settlementMembers())
            fx.main().run(QStringLiteral("INSERT OR IGNORE INTO %1 (table1, flag) VALUES (?, '是')").arg(m->kind->headTable),
                          {QString(m->kind->prefix + "00001")});
    }
    void TearDown() override { shell::unloadAllWindows(); }
};

void turn(QDateEdit* picker, int wheel, int key)
{
    const QPointF at = picker->rect().center();
    if (wheel) {
        QWheelEvent e(at, picker->mapToGlobal(at), {}, {0, wheel}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picker, &e);
    }
    if (key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(picker, &press);
    }
}

TEST_F(DatePickerTest, OnlyADayPickedInTheCalendarFillsTheBox)
{
    for (const PickedBox& row : pickedBoxes()) {
        SCOPED_TRACE((row.window + u' ' + row.picker).toStdString());
        testkit::openWindow(row.window);
        if (row.reveal) row.reveal(row.window);
        auto* picker = qobject_cast<QDateEdit*>(testkit::control(row.window, row.picker));
        auto* box = qobject_cast<QLineEdit*>(testkit::control(row.window, row.box));
        ASSERT_TRUE(picker && box);
        ASSERT_TRUE(picker->isVisibleTo(picker->window()) && picker->isEnabled());
        box->setText(QString());
        const QDate shown = picker->date();
        for (const auto& [wheel, key] : {std::pair{120, 0}, std::pair{-360, 0}, std::pair{0, int(Qt::Key_Up)},
                                          std::pair{0, int(Qt::Key_PageDown)}}) {
            turn(picker, wheel, key);
            EXPECT_EQ(picker->date(), shown) << wheel << " " << key;
        }
        EXPECT_EQ(box->text().toStdString(), "");
        QFocusEvent tabbedOn(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(picker, &tabbedOn);
        EXPECT_EQ(box->text().toStdString(), "");
        // The day it shows, picked: the box takes it.
        testkit::set(picker, shown.toString(Qt::ISODate));
        EXPECT_EQ(box->text().toStdString(), shown.toString(Qt::ISODate).toStdString());
        testkit::closeWindow(row.window);
    }
}

} // namespace
