// The query windows' keys as each window gives them: the toolbar's four keys
// in order with caption and tip (members differ in the clear key, and a
// ranking runs with 统计), and the transfer panels' first label. One table
// over every line-query, multi-barcode and ranking member.
#include "queries/line_query_form.h"
#include "queries/multi_barcode_query_form.h"
#include "queries/ranking_form.h"
#include "queries/trend_chart_form.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>

using namespace queries;
using testkit::child;

namespace {

// Fixture for tests that open real windows by name through the shell. The order is fixed: the
// registrations fill the window registry, a test then opens and closes its windows one by one, and
// the unload clears up after it.
class QueryMemberKeysTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        registerLineQueryWindows();
        registerMultiBarcodeWindows();
        registerRankingWindows();
        registerTrendChartWindows();
    }
    // GoogleTest calls this even when a test body returned early at a failed ASSERT, so a window
    // whose own close() was never reached is still followed by the unload.
    void TearDown() override { shell::unloadAllWindows(); }
};

// key=caption/tip for each key of a toolbar, in its order.
QString keysOf(QWidget* w, const char* toolbar)
{
    QStringList keys;
    // QToolBar's actions() gives the keys in the order they were added, so the joined text checks
    // order as well as wording. When an action has no tip, Qt's toolTip() falls back to its
    // caption, which is why a key without one reads like exit=返回/返回.
    for (QAction* a : child<QToolBar>(w, toolbar)->actions())
        keys << a->objectName() + '=' + a->text() + '/' + a->toolTip();
    return keys.join(' ');
}

} // namespace

// Opens each window from the table and compares the whole text of its toolbar at once, so a
// missing, extra or moved key fails just as a wrong caption does.
TEST_F(QueryMemberKeysTest, EveryQueryMemberShowsItsOwnToolbarCaptionsAndTips)
{
    // A key without a tip of its own shows its caption as the tip.
    const char *clear = "清空", *tip = "清空查询条件";
    // Expected wording of one window. Spaces count: some rows have 清空 or 清空查询记录 with a trailing
    // blank, and trimming them here would make the comparison fail.
    struct Row {
        const char *window, *run, *clear, *tip;
    };
    const Row rows[]{
        // line queries
        {"company_in_name", "查询", clear, tip}, {"company_in_supplier", "查询", clear, tip},
        {"company_in_chima", "查询", clear, tip}, {"company_in_sehao", "查询", clear, tip},
        {"company_in_barcode", "查询", clear, tip}, {"company_in_month", "查询", clear, tip},
        {"zhuangui_in_name", "查询", clear, tip}, {"zhuangui_in_zhuangui", "查询", clear, tip},
        {"zhuangui_in_chima", "查询", clear, tip}, {"zhuangui_in_sehao", "查询", clear, tip},
        {"zhuangui_in_barcode", "查询", clear, tip}, {"zhuangui_in_month", "查询", clear, tip},
        {"saler_in_name", "查询", clear, tip}, {"saler_in_saler", "查询", clear, tip},
        {"saler_in_chima", "查询", clear, tip}, {"saler_in_sehao", "查询", clear, tip},
        {"saler_in_barcode", "查询", clear, tip}, {"saler_in_month", "查询", clear, tip},
        {"work_name", "查询", clear, tip}, {"work_chima", "查询", clear, tip},
        {"work_sehao", "查询", clear, tip}, {"work_barcode", "查询", clear, tip},
        {"work_month", "查询", clear, tip},
        {"zhuangui_out_name", "查询", clear, tip}, {"zhuangui_out_zhuangui", "查询", clear, tip},
        {"zhuangui_out_chima", "查询", clear, tip}, {"zhuangui_out_sehao", "查询", clear, tip},
        {"zhuangui_out_barcode", "查询", clear, "清空查询记录 "}, {"zhuangui_out_month", "查询", clear, tip},
        {"saler_out_name", "查询", clear, tip}, {"saler_out_saler", "查询", clear, tip},
        {"saler_out_chima", "查询", clear, tip}, {"saler_out_sehao", "查询", clear, tip},
        {"saler_out_barcode", "查询", clear, tip}, {"saler_out_month", "查询", clear, tip},
        {"company_back_name", "查询", clear, tip}, {"company_back_supplier", "查询", clear, tip},
        {"company_back_chima", "查询", clear, tip}, {"company_back_sehao", "查询", clear, tip},
        {"company_back_barcode", "查询", clear, "清空查询条件内容"}, {"company_back_month", "查询", clear, tip},
        {"zhuangui_back_name", "查询", clear, tip}, {"zhuangui_back_zhuangui", "查询", clear, tip},
        {"zhuangui_back_chima", "查询", clear, "清空查询记录"}, {"zhuangui_back_sehao", "查询", clear, tip},
        {"zhuangui_back_barcode", "查询", clear, tip}, {"zhuangui_back_month", "查询", clear, tip},
        {"saler_back_name", "查询", clear, tip}, {"saler_back_saler", "查询", clear, tip},
        {"saler_back_chima", "查询", clear, tip}, {"saler_back_sehao", "查询", clear, tip},
        {"saler_back_barcode", "查询", clear, tip}, {"saler_back_month", "查询", clear, tip},
        {"zhuangui_diaohuo_name", "查询", clear, tip}, {"zhuangui_diaohuo_zhuangui", "查询", clear, tip},
        {"zhuangui_diaohuo_chima", "查询", clear, tip}, {"zhuangui_diaohuo_sehao", "查询", clear, tip},
        {"zhuangui_diaohuo_barcode", "查询", "清空 ", "查询条件清空"}, {"zhuangui_diaohuo_month", "查询", clear, tip},
        {"saler_diaohuo_name", "查询", clear, tip}, {"saler_diaohuo_saler", "查询", clear, tip},
        {"saler_diaohuo_chima", "查询", clear, tip}, {"saler_diaohuo_sehao", "查询", clear, tip},
        {"saler_diaohuo_barcode", "查询", clear, tip}, {"saler_diaohuo_month", "查询", clear, tip},
        // multi-barcode queries
        {"company_in_barcodes", "查询", clear, tip}, {"zhuangui_in_barcodes", "查询", clear, tip},
        {"saler_in_barcodes", "查询", clear, tip}, {"work_barcodes", "查询", clear, tip},
        {"zhuangui_out_barcodes", "查询", clear, "清空查询记录 "}, {"saler_out_barcodes", "查询", clear, tip},
        {"company_back_barcodes", "查询", clear, "清空查询条件内容"}, {"zhuangui_back_barcodes", "查询", clear, tip},
        {"saler_back_barcodes", "查询", clear, tip}, {"zhuangui_diaohuo_barcodes", "查询", "清空 ", tip},
        {"saler_diaohuo_barcodes", "查询", clear, tip},
        // rankings
        {"company_sort", "统计", "清空 ", "清空"}, {"saler_sort", "统计", clear, clear},
        {"zhuangui_salesort", "统计", clear, "清空统计条件"}, {"saler_salesort", "统计", clear, tip},
        {"work_sort", "统计", clear, clear}, {"zhuangui_sort", "统计", clear, "清空统计条件"},
        {"company_backsort", "统计", clear, "清空统计条件"}, {"zhuangui_backsort", "统计", clear, "清空统计条件"},
        {"saler_backsort", "统计", clear, "清空统计条件"}, {"zhuangui_diaohuosort", "统计", clear, tip},
        {"saler_diaohuosort", "统计", clear, tip},
    };
    // Ties the table to the three member lists: a member added to one of them fails here until it
    // gets a row. Only the counts are compared, and the names are tested by opening each window
    // below.
    ASSERT_EQ(std::size(rows),
              size_t(lineQueryMembers().size() + multiBarcodeMembers().size() + rankingMembers().size()));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.window);
        QWidget* w = shell::openWindow(QString::fromUtf8(r.window));
        ASSERT_TRUE(w);
        // The run caption fills both halves of the first key, since no member has a tip of its own
        // there. For zhuangui_diaohuo_barcode the expected text starts with sql=查询/查询 null=清空
        // /查询条件清空, with the blank kept before the slash.
        EXPECT_EQ(keysOf(w, "Toolbar2"), QStringLiteral("sql=%1/%1 null=%2/%3 print=打印/打印 exit=返回/返回")
                                             .arg(QString::fromUtf8(r.run), QString::fromUtf8(r.clear),
                                                  QString::fromUtf8(r.tip)));
        w->close();
    }
}

// The trend charts share the design's keys; none has a tip of its own.
TEST_F(QueryMemberKeysTest, EveryTrendMemberShowsTheDesignsKeys)
{
    // No table is needed here because the expected texts are the same for each member, so a new
    // trend member is covered as soon as it is in the list.
    for (const auto& m : trendMembers()) {
        SCOPED_TRACE(m.window.toStdString());
        QWidget* w = shell::openWindow(m.window);
        ASSERT_TRUE(w);
        EXPECT_EQ(keysOf(w, "toolbar"), "graph=直方图/直方图 line=折线图/折线图 tie=圆图/圆图 liti=柱形/柱形 exit=返回/返回");
        EXPECT_EQ(keysOf(w, "Toolbar1"), "pre=前一个/前一个 next=下一个/下一个 small=缩小/缩小 big=放大/放大");
        // In the chart windows Toolbar2 holds the measure and period keys, while in the query
        // windows the same object name belongs to the run, clear, print and exit keys.
        EXPECT_EQ(keysOf(w, "Toolbar2"), "money=金额/金额 number=销量/销量 day=日线/日线 first=周线/周线 later=月线/月线 "
                                         "year=年线/年线 barcode=条码/条码 sum=总量/总量 refresh=更新/更新");
        w->close();
    }
}

// The distributor-transfer windows name the sender's id 调出经销商, but for
// the pair query, whose criteria already say which distributor is which.
TEST_F(QueryMemberKeysTest, DistributorTransferPanelsLabelTheSender)
{
    // Window name and the label expected beside its first id box. The list is written by hand and
    // not compared with a member count, so a new distributor-transfer window needs its own row.
    const std::pair<const char*, const char*> rows[]{
        {"saler_diaohuo_name", "调出经销商"},  {"saler_diaohuo_saler", "经销商编号"},
        {"saler_diaohuo_chima", "调出经销商"}, {"saler_diaohuo_sehao", "调出经销商"},
        {"saler_diaohuo_barcode", "调出经销商"}, {"saler_diaohuo_month", "调出经销商"},
        {"saler_diaohuo_barcodes", "调出经销商"},
    };
    for (const auto& [window, label] : rows) {
        SCOPED_TRACE(window);
        QWidget* w = shell::openWindow(QString::fromUtf8(window));
        ASSERT_TRUE(w);
        // The sender's id box goes by this object name in the distributor windows too, so renaming
        // it in the forms breaks the lookup here.
        auto* id = child<QLineEdit>(w, "zhuanguiidtxt");
        // The label has no name to look up, so it is reached from the box through the form layout.
        // This needs the box to sit directly in the widget that carries the QFormLayout; in a
        // nested container the cast gives null and the test stops at the ASSERT.
        auto* form = qobject_cast<QFormLayout*>(id->parentWidget()->layout());
        ASSERT_TRUE(form);
        // labelForField gives a plain QWidget, or null for a field without a label, so the text is
        // read as a property and no cast to QLabel is needed.
        auto* caption = form->labelForField(id);
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->property("text").toString(), QString::fromUtf8(label));
        w->close();
    }
}
