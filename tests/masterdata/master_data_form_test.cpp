// The four master-data windows through their controls, one case table for
// what every member shares and the members' own differences.
#include "masterdata/master_data_form.h"
#include "masterdata/windows.h"

#include "platform/db/database.h"
#include "shell/module1.h"
#include "testkit/fixture.h"
#include "shell/windowregistry.h"
#include "ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

using namespace masterdata;
using testkit::control;
using testkit::set;

namespace {
struct Member {
    const char* name;
    const MasterDataMember& (*member)();
};

const Member kListMembers[] = {
    {"supplier", supplierMember},
    {"distributor", salerMember},
    {"counter", counterMember},
};

class MasterDataFormTest : public testkit::TovalinTest {
protected:
    QString win;
    void SetUp() override { registerMasterDataWindows(); }

    void open(const QString& name)
    {
        if (shell::findWindow(name)) testkit::closeWindow(name);
        win = name;
        testkit::openWindow(name);
    }
    QObject* box(const char* name) { return control(win, QString::fromLatin1(name)); }
    QLineEdit* edit(const char* name) { return ui::widget<QLineEdit>(win, QString::fromLatin1(name)); }
    bool click(const char* k) { return ui::click(win, QStringLiteral("Toolbar2"), QString::fromLatin1(k)); }
    // Adds one party through the window; counters take the proposed number.
    void addParty(const QString& name)
    {
        ASSERT_TRUE(click("add"));
        set(box("TxtName"), name);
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
        open(d.formName);
        EXPECT_EQ(testkit::text(control(win, {})), d.caption);
        EXPECT_EQ(ui::key(win, "Toolbar2", "print")->isVisible(), d.printShown);

        // Delete on an empty table, then a blank name refused with the entry state kept.
        fx.messages().clear();
        EXPECT_TRUE(click("del"));
        EXPECT_EQ(fx.messages().last(), QStringLiteral("没有可以删除的记录"));
        ASSERT_TRUE(click("add"));
        set(box("TxtName"), "   ");
        set(box("txtmemo"), "备注");
        EXPECT_TRUE(click("save"));
        EXPECT_EQ(fx.messages().last(), d.blankNameMessage);
        EXPECT_TRUE(edit("TxtName")->isEnabled());
        EXPECT_EQ(testkit::text(box("txtmemo")), QStringLiteral("备注"));
        EXPECT_EQ(count(d.table), 0);
        EXPECT_TRUE(click("cancel"));

        // The telephone and fax filters.
        ASSERT_TRUE(click("add"));
        set(box("txttele"), "01a0-1234567890123456789");
        EXPECT_EQ(testkit::text(box("txttele")), QStringLiteral("010-12345678901234"));
        set(box("txtfax"), "0 2x0-123456789012");
        EXPECT_EQ(testkit::text(box("txtfax")), QStringLiteral("020-123456789"));
        // What an input method commits is filtered too; its full-width digits are digits.
        set(box("txtfax"), "０２０电话");
        EXPECT_EQ(testkit::text(box("txtfax")), QStringLiteral("020"));
        edit("txttele")->setFocus();
        edit("txttele")->setSelection(0, 3);
        QTest::keyClick(edit("txttele"), Qt::Key_A); // the selection goes although the letter is dropped
        EXPECT_EQ(edit("txttele")->text(), QStringLiteral("-12345678901234"));
        edit("txttele")->end(false);
        QTest::keyClick(edit("txttele"), Qt::Key_Backspace);
        EXPECT_EQ(edit("txttele")->text().size(), 14);
        // Enter walks the boxes.
        testkit::pressKey(box("TxtName"), "Enter");
        EXPECT_TRUE(edit("txttele")->hasFocus());
        testkit::pressKey(box("txtfax"), "Enter");
        EXPECT_TRUE(edit("txtaddress")->hasFocus());
        EXPECT_TRUE(click("cancel"));

        // Without the right the whole toolbar is off.
        module1().*(d.right) = false;
        open(d.formName);
        EXPECT_FALSE(ui::widget<QToolBar>(win, "Toolbar2")->isEnabled());
        EXPECT_FALSE(click("add"));
        module1().*(d.right) = true;
        testkit::closeWindow(win);
    }
}

TEST_F(MasterDataFormTest, CurrentRowAfterSaveAndDelete)
{
    struct Case {
        Member m;
        int rowAfterAdd;    // from 1; the counter makes its last row current
        int rowAfterDelete; // after deleting the middle one of three rows
        bool boxesEnabledAfterSave;
    } cases[] = {
        {kListMembers[0], 1, 1, true},
        {kListMembers[1], 1, 1, false},
        {kListMembers[2], 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m.name);
        const MasterDataMember& d = c.m.member();
        open(d.formName);
        for (const char* name : {"一", "二", "三"}) addParty(QString::fromUtf8(name));
        EXPECT_EQ(count(d.table), 3);
        EXPECT_EQ(ui::currentRow(win), c.rowAfterAdd);
        EXPECT_EQ(edit("TxtName")->isEnabled(), c.boxesEnabledAfterSave);
        EXPECT_TRUE(edit("TxtName")->text().isEmpty());
        EXPECT_FALSE(ui::key(win, "Toolbar2", "save")->isEnabled());

        testkit::selectRow(box("DBGrid1"), 2);
        fx.messages().answerYes();
        EXPECT_TRUE(click("del"));
        EXPECT_EQ(fx.messages().last(), d.deleteQuestion);
        EXPECT_EQ(testkit::gridRows(box("DBGrid1")), 2);
        EXPECT_EQ(ui::currentRow(win), c.rowAfterDelete);
        // Deleting the last row: the counter goes back to the first row.
        testkit::selectRow(box("DBGrid1"), 2);
        fx.messages().answerYes();
        EXPECT_TRUE(click("del"));
        EXPECT_EQ(ui::currentRow(win), 1);
        testkit::closeWindow(win);
        fx.main().exec("DELETE FROM " + d.table);
    }
}

TEST_F(MasterDataFormTest, SuppliersMayShareANameAndAnEditIsSaved)
{
    open("supplier_base_form");
    addParty("同名");
    addParty("同名");
    EXPECT_EQ(count("supplier_base"), 2);
    testkit::selectRow(box("DBGrid1"), 2);
    ASSERT_TRUE(click("edit"));
    EXPECT_EQ(testkit::text(box("TxtName")), QStringLiteral("同名"));
    set(box("TxtName"), " 新名 ");
    ASSERT_TRUE(click("save"));
    EXPECT_EQ(fx.main().value("SELECT name FROM supplier_base ORDER BY supplier_id DESC").toString(), QStringLiteral(" 新名 "));
    EXPECT_EQ(testkit::gridCell(box("DBGrid1"), 2, 1), QStringLiteral(" 新名 "));
}

// Another program holds the set's write lock past the wait: the clerk is
// told that and to try again, not to check an entry that is right. A row
// another program deleted while the window edited it is not answered as saved.
TEST_F(MasterDataFormTest, ABusySetAndARowDeletedElsewhereAreSaidAsSuch)
{
    open("supplier_base_form");
    fx.shortBusyWait();
    {
        db::Database other(fx.main().path());
        db::Transaction holding(other);
        other.run("DELETE FROM supplier_base WHERE 0");
        ASSERT_TRUE(click("add"));
        set(box("TxtName"), "华丰");
        ASSERT_TRUE(click("save"));
    }
    EXPECT_EQ(fx.messages().last(), kWriteFailed + u'\n' + db::kBusyLine);
    EXPECT_EQ(count("supplier_base"), 0);
    ASSERT_TRUE(click("save")); // the entry stayed open: now it is stored
    EXPECT_EQ(count("supplier_base"), 1);

    testkit::selectRow(box("DBGrid1"), 1);
    ASSERT_TRUE(click("edit"));
    set(box("TxtName"), "新名");
    fx.main().run("DELETE FROM supplier_base");
    ASSERT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), kWriteFailed);
    EXPECT_EQ(count("supplier_base"), 0);
    EXPECT_EQ(testkit::gridRows(box("DBGrid1")), 0);
}

TEST_F(MasterDataFormTest, CounterNumbers)
{
    open("zhuangui_base_form");
    ASSERT_TRUE(click("add"));
    EXPECT_EQ(testkit::text(box("ComNo")), QStringLiteral("0001"));
    EXPECT_TRUE(click("cancel"));
    fx.main().exec("INSERT INTO zhuangui_base (zhuanguiNo, name) VALUES ('0003', '甲'), ('0012', '乙')");
    open("zhuangui_base_form");
    ASSERT_TRUE(click("add"));
    auto* no = ui::widget<QComboBox>(win, "ComNo");
    EXPECT_EQ(no->currentText(), QStringLiteral("0013"));
    ASSERT_EQ(no->count(), 2);
    EXPECT_EQ(no->itemText(0), QStringLiteral("0012"));
    EXPECT_EQ(no->itemText(1), QStringLiteral("0003"));

    // Digits only, four at most.
    set(box("ComNo"), "1a 2-345");
    EXPECT_EQ(no->currentText(), QStringLiteral("1234"));

    fx.messages().clear();
    set(box("ComNo"), "12");
    set(box("TxtName"), "丙");
    EXPECT_TRUE(click("save"));
    ASSERT_EQ(fx.messages().shown().size(), 1u);
    EXPECT_EQ(fx.messages().shown()[0].text, QStringLiteral("专柜号码是由4位阿拉伯数字组成，您输入的号码少于4位！"));
    EXPECT_EQ(fx.messages().shown()[0].title, QStringLiteral("Qirvan"));
    EXPECT_EQ(count("zhuangui_base"), 2);
    set(box("ComNo"), "0012");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("该专柜的信息已存在，不能保存！"));
    EXPECT_EQ(fx.messages().shown().back().title, QStringLiteral("Qirvan"));
    EXPECT_EQ(testkit::text(box("TxtName")), QStringLiteral("丙")); // the typed texts stay
    set(box("ComNo"), "0013");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(count("zhuangui_base"), 3);

    // An edit onto another counter's number is refused as well.
    testkit::selectRow(box("DBGrid1"), 1); // 0003 甲
    ASSERT_TRUE(click("edit"));
    EXPECT_EQ(no->currentText(), QStringLiteral("0003"));
    set(box("ComNo"), "0012");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("该专柜的信息已存在，不能保存！"));
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM zhuangui_base WHERE zhuanguiNo = '0012'").toInt(), 1);
    set(box("ComNo"), "0004");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(testkit::gridCell(box("DBGrid1"), 1, 1), QStringLiteral("0004"));
    EXPECT_EQ(ui::currentRow(win), 1);

    // Double-clicking the telephone box selects it, so a digit replaces it.
    ASSERT_TRUE(click("edit"));
    set(box("txttele"), "123");
    QTest::mouseDClick(edit("txttele"), Qt::LeftButton);
    QTest::keyClick(edit("txttele"), Qt::Key_9);
    EXPECT_EQ(edit("txttele")->text(), QStringLiteral("9"));
}

TEST_F(MasterDataFormTest, CompanyRecord)
{
    open("company_base");
    EXPECT_EQ(ui::key(win, "Toolbar2", "save")->text(), QStringLiteral("添加"));
    EXPECT_TRUE(edit("TxtName")->isEnabled());
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("公司名不能为空！"));
    set(box("TxtName"), "  一号公司 ");
    set(box("txttele"), "010-1");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(count("company_base"), 1);
    EXPECT_EQ(module1().gCompanyName, QStringLiteral("一号公司"));
    EXPECT_FALSE(edit("TxtName")->isEnabled());

    ASSERT_TRUE(click("edit"));
    EXPECT_EQ(ui::key(win, "Toolbar2", "save")->text(), QStringLiteral("保存"));
    set(box("TxtName"), "二号公司");
    set(box("txttele"), "");
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(count("company_base"), 1);
    EXPECT_EQ(module1().gCompanyName, QStringLiteral("二号公司"));
    EXPECT_EQ(fx.main().value("SELECT tel FROM company_base").toString(), QStringLiteral("010-1"));
    EXPECT_EQ(module1().gCompanyTel, QStringLiteral("010-1"));

    // A change written elsewhere reaches the header when the window closes.
    fx.main().exec("UPDATE company_base SET name = '三号公司'");
    testkit::closeWindow("company_base");
    EXPECT_EQ(module1().gCompanyName, QStringLiteral("三号公司"));

    module1().gRightGs = false;
    open("company_base");
    EXPECT_FALSE(ui::widget<QToolBar>(win, "Toolbar2")->isEnabled());
    EXPECT_EQ(testkit::text(box("TxtName")), QStringLiteral("三号公司"));
}
