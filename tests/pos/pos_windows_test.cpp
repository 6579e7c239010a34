// The till link and VIP windows driven as a user drives them: the import
// window's messages, the price-record window's load and keys, the VIP
// register's gated bar and checks, and the purchase query giving the main
// window back however it closes.
#include "app/programwindows.h"
#include "platform/db/database.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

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
