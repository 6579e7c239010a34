// The line-query window over company purchases and counter deliveries:
// every member opens by name with its caption; N is checked before the run
// changes anything; the print holds only this window's shown rows.
#include "platform/db/database.h"
#include "queries/line_query_form.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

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

} // namespace
