// Every line-query member as a window on one line of its kind: the names of
// its controls, a run on its criterion, and the print's header slots.
#include "platform/db/database.h"
#include "queries/line_query_form.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>

using namespace queries;

namespace {

// SetUp gives every kind exactly one head and one line, and the test then opens each member, types
// a criterion that matches this line, runs and prints. The seeded values, typedFor() and the
// expected header therefore have to change together.
class LineQueryMembersFormTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        registerLineQueryWindows();
        auto& db = fx.main();
        for (const char* base : {"supplier_base", "zhuangui_base", "saler_base"})
            db.run(QStringLiteral("INSERT INTO %1 (name) VALUES ('甲')").arg(base));
        // Several members share a kind. Seeding once per head table keeps one line per kind; a
        // second one would print as "A1,A1" and double the quantity and the total.
        QSet<QString> kinds;
        for (const auto& m : lineQueryMembers()) {
            const auto& k = *m.source->kind;
            if (kinds.contains(k.headTable)) continue;
            kinds << k.headTable;
            // The two lists grow side by side and must stay equal in length. N1 is the document
            // number typed for the number and name criterion, and the date lies inside the typed
            // range of 2026-03-01 to 2026-03-31.
            QString cols = "table1, " + k.dateColumn, marks = "'N1', '2026-03-01'";
            // Transfer heads keep the sending party by name.
            if (k.party.present()) cols += ", " + k.party.headColumn, marks += k.party1.present() ? ", '甲'" : ", '1'";
            db.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(k.headTable, cols, marks));
            // no1 '1' is the first head of the kind's table. The barcode and segments match what
            // typedFor() types; a1 and m are typed in lower case against A1 and M, so the match
            // has to ignore case.
            db.run(QStringLiteral("INSERT INTO %1 (no1, barcode, m_chima, m_sehao, m_huohao, price, amount1, summoneny) "
                                  "VALUES ('1', 'A1', 'M', '红', '衬衫', 10, 1, 10)")
                       .arg(k.lineTable));
        }
    }
    void TearDown() override { shell::unloadAllWindows(); }
};

// The criterion controls of the members whose names differ by kind.
const QHash<QString, QStringList>& namedControls()
{
    // Built on the first call and kept for the whole program, so the returned reference stays
    // valid.
    static const QHash<QString, QStringList> names{
        {"company_in_supplier", {"idcom"}},        {"zhuangui_in_zhuangui", {"zhuanguicom"}},
        {"saler_in_saler", {"salercom"}},          {"zhuangui_out_zhuangui", {"zhuanguicom"}},
        {"company_in_month", {"datecom", "dateto"}}, {"zhuangui_in_month", {"datecom", "tocom"}},
        {"saler_in_month", {"datecom", "tocom"}},  {"work_month", {"datecom", "dateto"}},
        {"zhuangui_out_month", {"datecom", "dateto"}},
        {"saler_out_saler", {"salercom"}},         {"saler_out_month", {"datecom", "dateto"}},
        {"company_back_supplier", {"Suppliercom"}}, {"company_back_month", {"datecom", "dateto"}},
        {"zhuangui_back_zhuangui", {"zhuanguicom"}}, {"zhuangui_back_month", {"datecom", "dateto"}},
        {"saler_back_saler", {"salercom"}},        {"saler_back_month", {"datecom", "dateto"}},
        {"zhuangui_diaohuo_zhuangui", {"zhuanguicom", "zhuanguicom1"}},
        {"zhuangui_diaohuo_month", {"datecom", "tocom"}},
        {"saler_diaohuo_saler", {"zhuanguicom", "zhuanguicom1"}},
        {"saler_diaohuo_month", {"datecom", "tocom"}}};
    return names;
}

QStringList controlsOf(const LineQueryMember& m)
{
    switch (m.criterion) {
    case Criterion::BarcodePrefix: return {"barcodecom"};
    case Criterion::Size: return {"chimacom"};
    case Criterion::Colour: return {"sehaocom"};
    case Criterion::NumberAndName: return {"nocom", "Huohaocom"};
    // Party, transfer and date criteria end here, as their control names depend on the window. A
    // window without an entry gives an empty list, which the test rejects before it goes on.
    default: return namedControls().value(m.window);
    }
}

// What the user types into each control, and what the print's slot then holds.
QStringList typedFor(Criterion c)
{
    // Each list must be as long as the one from controlsOf() and in the same order, since the test
    // reads both with one index. The default is the date range, first day and last day.
    switch (c) {
    case Criterion::BarcodePrefix: return {"a1"};
    case Criterion::Size: return {"m"};
    case Criterion::Colour: return {"红"};
    case Criterion::NumberAndName: return {"N1", "衬衫"};
    case Criterion::Party: return {"甲"};
    case Criterion::TransferParties: return {"甲", ""};
    default: return {"2026-03-01", "2026-03-31"};
    }
}

TEST_F(LineQueryMembersFormTest, EachMemberRunsItsCriterionAndPrintsItsSlots)
{
    const QStringList common{"labhead", "frmQuery", "sortcombo", "jizhangtxt", "Option1", "Option2",
                             "tongjishutxt", "UpDown1", "DBGrid1", "MonenyLab", "amountlab", "Toolbar2"};
    for (const auto& m : lineQueryMembers()) {
        SCOPED_TRACE(m.window.toStdString());
        // The check after printing searches all messages, so a leftover from the member before
        // would fail this one.
        fx.messages().clear();
        QWidget* w = shell::openWindow(m.window);
        ASSERT_TRUE(w);
        const QStringList controls = controlsOf(m);
        ASSERT_FALSE(controls.isEmpty());
        for (const QString& name : common + controls) EXPECT_TRUE(w->findChild<QWidget*>(name)) << name.toStdString();
        for (const QString& box : m.source->panel.boxes) EXPECT_TRUE(w->findChild<QLineEdit*>(box)) << box.toStdString();

        const QStringList typed = typedFor(m.criterion);
        QStringList printed;
        for (int i = 0; i < controls.size(); ++i) {
            // The control's type decides how the text goes in. A date is typed as ISO here but
            // expected in the print in the system's short format, so the expected text depends on
            // the locale of the machine.
            if (auto* d = w->findChild<QDateEdit*>(controls[i])) {
                const QDate date = QDate::fromString(typed[i], Qt::ISODate);
                d->setDate(date);
                printed << QLocale::system().toString(date, QLocale::ShortFormat);
            } else {
                w->findChild<QComboBox*>(controls[i])->setEditText(typed[i]);
                printed << typed[i];
            }
        }
        auto* form = qobject_cast<line_query_form*>(w);
        form->toolbarButton("sql")->trigger();
        form->toolbarButton("print")->trigger();
        EXPECT_FALSE(fx.messages().texts().contains("没有可打印的单！"));
        auto& db = fx.main();
        // group_concat joins all printed lines, so this proves both the right line and that there
        // is only one.
        EXPECT_EQ(db.value("SELECT group_concat(barcode) FROM report_body").toString(), "A1");
        const QStringList slotNames = printSlots(m.criterion);
        // The fields are selected in the order of the expected list: criterion slots, range text,
        // sort text, quantity, money. The slot of the sort text depends on the criterion, so it is
        // asked for and not written out.
        const auto head = db.rows(QStringLiteral("SELECT %1, Address_out, %2, Num, Moneny FROM report_head")
                                      .arg(slotNames.join(','), sortTextSlot(m.criterion)));
        ASSERT_EQ(head.size(), 1u);
        QStringList values;
        for (const auto& v : head[0]) values << v.toString();
        // 全部 and the sort text are what the window holds when nobody touches those controls; one
        // piece at 10 gives the last two values.
        EXPECT_EQ(values, printed + QStringList({"全部", "价格升序↑", "1", "￥10.00"}));
        w->close();
    }
}

} // namespace
