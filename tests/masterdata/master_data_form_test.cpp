// The four master-data windows through their controls, one case table for
// what every member shares and the members' own differences.
#include "masterdata/master_data_form.h"

#include "platform/db/database.h"
#include "shell/module1.h"
#include "testkit/fixture.h"
#include "ui.h"

#include <QPointer>
#include <QToolBar>

using namespace masterdata;

namespace {
using Factory = MasterDataForm* (*)(QWidget*);

struct Member {
    const char* name;
    Factory open;
    const MasterDataMember& (*member)();
};

const Member kListMembers[] = {
    {"supplier", supplier_base_form, supplierMember},
    {"distributor", saler_base_form, salerMember},
    {"counter", zhuangui_base_form, counterMember},
};

class MasterDataFormTest : public testkit::TovalinTest {
protected:
    QPointer<MasterDataForm> w;
    void TearDown() override { delete w; }

    MasterDataForm* open(Factory f)
    {
        delete w;
        w = f(nullptr);
        ui::show(w);
        return w;
    }
    QLineEdit* box(const char* name) { return ui::find<QLineEdit>(w, QString::fromLatin1(name)); }
    bool click(const char* k) { return ui::click(w, QStringLiteral("Toolbar2"), QString::fromLatin1(k)); }
    // Adds one party through the window; counters take the proposed number.
    void addParty(const QString& name)
    {
        ASSERT_TRUE(click("add"));
        ui::type(box("TxtName"), name);
        ASSERT_TRUE(click("save"));
    }
    int count(const QString& table) { return fx.main().value("SELECT COUNT(*) FROM " + table).toInt(); }
};
} // namespace

TEST_F(MasterDataFormTest, SharedBehaviourOfEveryListMember)
{
    for (const Member& m : kListMembers) {
        SCOPED_TRACE(m.name);
        const MasterDataMember& d = m.member();
        open(m.open);
        EXPECT_EQ(w->windowTitle(), d.caption);
        EXPECT_EQ(ui::key(w, "Toolbar2", "print")->isVisible(), d.printShown);

        // Delete on an empty table, then a blank name refused with the entry state kept.
        fx.messages().clear();
        EXPECT_TRUE(click("del"));
        EXPECT_EQ(fx.messages().last(), QStringLiteral("没有可以删除的记录"));
        ASSERT_TRUE(click("add"));
        ui::type(box("TxtName"), "   ");
        ui::type(box("txtmemo"), "备注");
        EXPECT_TRUE(click("save"));
        EXPECT_EQ(fx.messages().last(), d.blankNameMessage);
        EXPECT_TRUE(box("TxtName")->isEnabled());
        EXPECT_EQ(box("txtmemo")->text(), QStringLiteral("备注"));
        EXPECT_EQ(count(d.table), 0);
        EXPECT_TRUE(click("cancel"));

        // The telephone and fax filters.
        ASSERT_TRUE(click("add"));
        ui::type(box("txttele"), "01a0-1234567890123456789");
        EXPECT_EQ(box("txttele")->text(), QStringLiteral("010-12345678901234"));
        ui::type(box("txtfax"), "0 2x0-123456789012");
        EXPECT_EQ(box("txtfax")->text(), QStringLiteral("020-123456789"));
        box("txttele")->setSelection(0, 3);
        QTest::keyClick(box("txttele"), Qt::Key_A); // the selection goes although the letter is dropped
        EXPECT_EQ(box("txttele")->text(), QStringLiteral("-12345678901234"));
        box("txttele")->end(false);
        QTest::keyClick(box("txttele"), Qt::Key_Backspace);
        EXPECT_EQ(box("txttele")->text().size(), 14);
        // Enter walks the boxes.
        ui::enter(box("TxtName"));
        EXPECT_TRUE(box("txttele")->hasFocus());
        ui::enter(box("txtfax"));
        EXPECT_TRUE(box("txtaddress")->hasFocus());
        EXPECT_TRUE(click("cancel"));
        w->close();

        // Without the right the whole toolbar is off.
        module1().*(d.right) = false;
        open(m.open);
        EXPECT_FALSE(ui::find<QToolBar>(w, "Toolbar2")->isEnabled());
        EXPECT_FALSE(click("add"));
        module1().*(d.right) = true;
    }
}

TEST_F(MasterDataFormTest, CurrentRowAfterSaveAndDelete)
{
    struct Case {
        Member m;
        int rowAfterAdd;    // -1: the last row
        int rowAfterDelete; // after deleting the middle of three rows
        bool boxesEnabledAfterSave;
    } cases[] = {
        {kListMembers[0], 0, 0, true},
        {kListMembers[1], 0, 0, false},
        {kListMembers[2], -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m.name);
        open(c.m.open);
        for (const char* name : {"一", "二", "三"}) addParty(QString::fromUtf8(name));
        const MasterDataMember& d = c.m.member();
        EXPECT_EQ(count(d.table), 3);
        EXPECT_EQ(ui::currentRow(w), c.rowAfterAdd < 0 ? 2 : c.rowAfterAdd);
        EXPECT_EQ(box("TxtName")->isEnabled(), c.boxesEnabledAfterSave);
        EXPECT_TRUE(box("TxtName")->text().isEmpty());
        EXPECT_FALSE(ui::key(w, "Toolbar2", "save")->isEnabled());

        ui::select(w, 1);
        fx.messages().answerYes();
        EXPECT_TRUE(click("del"));
        EXPECT_EQ(fx.messages().last(), d.deleteQuestion);
        EXPECT_EQ(ui::rows(w), 2);
        EXPECT_EQ(ui::currentRow(w), c.rowAfterDelete);
        // Deleting the last row: the counter goes back to the first row.
        ui::select(w, 1);
        fx.messages().answerYes();
        EXPECT_TRUE(click("del"));
        EXPECT_EQ(ui::currentRow(w), 0);
        w->close();
        fx.main().exec("DELETE FROM " + d.table);
    }
}

TEST_F(MasterDataFormTest, SuppliersMayShareANameAndAnEditIsSaved)
{
    open(supplier_base_form);
    addParty("同名");
    addParty("同名");
    EXPECT_EQ(count("supplier_base"), 2);
    ui::select(w, 1);
    ASSERT_TRUE(click("edit"));
    EXPECT_EQ(box("TxtName")->text(), QStringLiteral("同名"));
    box("TxtName")->clear();
    ui::type(box("TxtName"), " 新名 ");
    ASSERT_TRUE(click("save"));
    EXPECT_EQ(fx.main().value("SELECT name FROM supplier_base ORDER BY supplier_id DESC").toString(), QStringLiteral(" 新名 "));
}

TEST_F(MasterDataFormTest, CounterNumbers)
{
    open(zhuangui_base_form);
    auto* no = ui::find<QComboBox>(w, "ComNo");
    ASSERT_TRUE(click("add"));
    EXPECT_EQ(no->currentText(), QStringLiteral("0001"));
    EXPECT_TRUE(click("cancel"));
    fx.main().exec("INSERT INTO zhuangui_base (zhuanguiNo, name) VALUES ('0003', '甲'), ('0012', '乙')");
    w->close();
    open(zhuangui_base_form);
    no = ui::find<QComboBox>(w, "ComNo");
    ASSERT_TRUE(click("add"));
    EXPECT_EQ(no->currentText(), QStringLiteral("0013"));
    ASSERT_EQ(no->count(), 2);
    EXPECT_EQ(no->itemText(0), QStringLiteral("0012"));
    EXPECT_EQ(no->itemText(1), QStringLiteral("0003"));

    // Digits only, four at most.
    no->setEditText(QString());
    ui::type(no, "1a 2-345");
    EXPECT_EQ(no->currentText(), QStringLiteral("1234"));

    fx.messages().clear();
    no->setEditText("12");
    ui::type(box("TxtName"), "丙");
    EXPECT_TRUE(click("save"));
    ASSERT_EQ(fx.messages().shown().size(), 1u);
    EXPECT_EQ(fx.messages().shown()[0].text, QStringLiteral("专柜号码是由4位阿拉伯数字组成，您输入的号码少于4位！"));
    EXPECT_EQ(fx.messages().shown()[0].title, QStringLiteral("Qirvan"));
    EXPECT_EQ(count("zhuangui_base"), 2);
    no->setEditText("0012");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("该专柜的信息已存在，不能保存！"));
    EXPECT_EQ(fx.messages().shown().back().title, QStringLiteral("Qirvan"));
    EXPECT_EQ(box("TxtName")->text(), QStringLiteral("丙")); // the typed texts stay
    no->setEditText("0013");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(count("zhuangui_base"), 3);

    // An edit onto another counter's number is refused as well.
    ui::select(w, 0); // 0003 甲
    ASSERT_TRUE(click("edit"));
    EXPECT_EQ(no->currentText(), QStringLiteral("0003"));
    no->setEditText("0012");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("该专柜的信息已存在，不能保存！"));
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM zhuangui_base WHERE zhuanguiNo = '0012'").toInt(), 1);
    no->setEditText("0004");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(ui::cell(w, 0, 0), QStringLiteral("0004"));
    EXPECT_EQ(ui::currentRow(w), 0);

    // Double-clicking the telephone box selects it, so a digit replaces it.
    ASSERT_TRUE(click("edit"));
    ui::type(box("txttele"), "123");
    QTest::mouseDClick(box("txttele"), Qt::LeftButton);
    QTest::keyClick(box("txttele"), Qt::Key_9);
    EXPECT_EQ(box("txttele")->text(), QStringLiteral("9"));
}

TEST_F(MasterDataFormTest, CompanyRecord)
{
    open(company_base);
    EXPECT_EQ(ui::key(w, "Toolbar2", "save")->text(), QStringLiteral("添加"));
    EXPECT_TRUE(box("TxtName")->isEnabled());
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("公司名不能为空！"));
    ui::type(box("TxtName"), "  一号公司 ");
    ui::type(box("txttele"), "010-1");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(count("company_base"), 1);
    EXPECT_EQ(module1().gCompanyName, QStringLiteral("一号公司"));
    EXPECT_FALSE(box("TxtName")->isEnabled());

    ASSERT_TRUE(click("edit"));
    EXPECT_EQ(ui::key(w, "Toolbar2", "save")->text(), QStringLiteral("保存"));
    box("TxtName")->clear();
    ui::type(box("TxtName"), "二号公司");
    box("txttele")->clear();
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(count("company_base"), 1);
    EXPECT_EQ(module1().gCompanyName, QStringLiteral("二号公司"));
    EXPECT_EQ(fx.main().value("SELECT tel FROM company_base").toString(), QStringLiteral("010-1"));
    EXPECT_EQ(module1().gCompanyTel, QStringLiteral("010-1"));

    module1().gRightGs = false;
    open(company_base);
    EXPECT_FALSE(ui::find<QToolBar>(w, "Toolbar2")->isEnabled());
    EXPECT_EQ(box("TxtName")->text(), QStringLiteral("二号公司"));
}
