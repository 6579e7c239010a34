// The trend chart window offscreen: every member opens with its texts and
// keys; the chart's model after a run, "next" and "tie"; chart types before
// and after a run; titles at draw time; the barcode panel; a missing party.
#include "platform/db/database.h"
#include "queries/trend_chart_form.h"
#include "shell/clock.h"
#include "shell/menus.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPieSeries>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolBar>

using namespace queries;
using testkit::child;

namespace {

// Seeds sixty weekly sales for two parties and drives the windows through their named boxes and
// buttons; results are read back from the points model, the state and the chart.
class TrendChartFormTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        registerTrendChartWindows();
        auto& db = fx.main();
        db.run("INSERT INTO zhuangui_base (name) VALUES ('甲柜'), ('乙柜')");
        // One counter sale a week for a year: week k back from 2024-03-06 sums k + 1.
        for (int k = 0; k < 60; ++k) {
            // Even weeks go to 甲柜 (key 1) and odd weeks to 乙柜 (key 2), so a chart of one party
            // alternates between a value and zero. Sixty weeks are more than the 52 of a year, so
            // the yearly span is filled to its last point.
            const QString date = QDate(2024, 3, 6).addDays(-7 * k).toString(Qt::ISODate);
            const auto no1 = db.run("INSERT INTO zhuangui_head_sale (date, id) VALUES (?, ?)", {date, k % 2 ? "2" : "1"})
                                 .lastInsertId.toString();
            db.run("INSERT INTO zhuangui_body_sale (no1, barcode, summoneny, amount1) VALUES (?, 'A1', ?, 1)", {no1, k + 1});
            // The B2 line adds 1000 to each head, so totals over both barcodes read 1001 + k while
            // A1 alone reads k + 1. In pieces a head holds 1 + 2 = 3.
            db.run("INSERT INTO zhuangui_body_sale (no1, barcode, summoneny, amount1) VALUES (?, 'B2', 1000, 2)", {no1});
        }
        fx.addArticle("A1", "衬衫");
        fx.addArticle("B2", "裤子");
    }
    void TearDown() override
    {
        // The windows and the fixed day belong to the shell, outside the fixture, so both are
        // undone here to keep one test from reaching into the next.
        shell::unloadAllWindows();
        shell::setToday({});
    }

    trend_chart_form* open(const char* window)
    {
        // The day is fixed before the window opens and equals the date of the newest sale, so week
        // 0 is the first point. The cast gives null for a window that did not open or is of
        // another class, hence the ASSERT_TRUE in the callers.
        shell::setToday(QDate(2024, 3, 6));
        return qobject_cast<trend_chart_form*>(shell::openWindow(QString::fromLatin1(window)));
    }
    static void choose(QComboBox* box, const QString& text)
    {
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // signal is sent by hand. A text the box lacks gives index -1 and clears the choice.
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
    }
    static QStringList labels(trend_chart_form* w)
    {
        QStringList out;
        for (int r = 0; r < w->pointsModel()->rowCount(); ++r) out << w->pointsModel()->item(r, 0)->text();
        return out;
    }
    static QList<double> values(trend_chart_form* w)
    {
        QList<double> out;
        for (int r = 0; r < w->pointsModel()->rowCount(); ++r)
            out << w->pointsModel()->item(r, 1)->data(Qt::DisplayRole).toDouble();
        return out;
    }
    QStringList messages() { return fx.messages().texts(); }
};

TEST_F(TrendChartFormTest, EveryMemberOpensWithItsTextsAndKeys)
{
    for (const auto& m : trendMembers()) {
        auto* w = qobject_cast<trend_chart_form*>(shell::openWindow(m.window));
        ASSERT_TRUE(w) << m.window.toStdString();
        EXPECT_EQ(w->windowTitle(), m.caption);
        EXPECT_EQ(w->chart()->title(), "统计图");
        EXPECT_EQ(child<QComboBox>(w, "Combo2")->currentText(), "时间段");
        EXPECT_EQ(child<QComboBox>(w, "Combo2")->count(), m.tenSpans ? 10 : 6);
        if (m.party == TrendParty::None) {
            EXPECT_FALSE(w->findChild<QComboBox*>("Combo1"));
        } else {
            auto* c1 = child<QComboBox>(w, "Combo1");
            EXPECT_EQ(c1->currentText(), m.partyBoxText);
            EXPECT_EQ(c1->itemText(0), m.allItem);
        }
        EXPECT_FALSE(child<QGroupBox>(w, "Frame2")->isVisible());
        EXPECT_EQ(child<QPushButton>(w, "Command2")->text(), m.okCaption);
        // Names and texts are joined in bar order and action order, so a moved, renamed or dropped
        // button changes the string and fails the comparison.
        QStringList captions;
        for (const char* bar : {"toolbar", "Toolbar1", "Toolbar2"})
            for (QAction* a : child<QToolBar>(w, bar)->actions()) captions << a->objectName() + '=' + a->text();
        EXPECT_EQ(captions.join(' '), "graph=直方图 line=折线图 tie=圆图 liti=柱形 exit=返回 pre=前一个 next=下一个 "
                                      "small=缩小 big=放大 money=金额 number=销量 day=日线 first=周线 later=月线 "
                                      "year=年线 barcode=条码 sum=总量 refresh=更新");
        // Money is the measure at opening, and its button is disabled as the one in force. The
        // period buttons do not work that way: weeks are the opening period, as the run titles
        // below show, yet first stays enabled.
        EXPECT_FALSE(w->button("money")->isEnabled());
        EXPECT_TRUE(w->button("first")->isEnabled());
        w->close();
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

// Every member against the schema and the menus: its chart table and the
// tables and columns its kind names exist; the menu item with its caption opens it.
TEST_F(TrendChartFormTest, EveryMemberMatchesTheSchemaAndItsMenuItem)
{
    auto& db = fx.main();
    for (const auto& m : trendMembers()) {
        const std::string w = m.window.toStdString();
        EXPECT_EQ(db.columns(m.chartTable), (QStringList{"price", "number", "date", "row_"})) << w;
        const auto& k = *m.kind;
        // The date column is matched without regard to case; the other names here must match
        // exactly.
        EXPECT_TRUE(db.columns(k.headTable).contains(k.dateColumn, Qt::CaseInsensitive)) << w;
        for (const char* c : {"no1", "barcode", "summoneny", "amount1"})
            EXPECT_TRUE(db.columns(k.lineTable).contains(QLatin1String(c))) << w << ' ' << c;
        if (m.party != TrendParty::None) {
            EXPECT_TRUE(db.columns(k.headTable).contains(k.party.headColumn)) << w;
            EXPECT_TRUE(db.columns(k.party.table).contains(k.party.key)) << w;
        }
        const auto& entries = shell::mainMenuEntries();
        const auto item = std::find_if(entries.begin(), entries.end(),
                                       [&](const shell::MenuEntry& e) { return e.objectName == "mnu_" + m.window; });
        ASSERT_NE(item, entries.end()) << w;
        EXPECT_EQ(item->caption, m.caption);
        EXPECT_EQ(item->window, m.window);
    }
}

TEST_F(TrendChartFormTest, ChartModelAfterRunNextAndTie)
{
    auto* w = open("zhuangui_salerGraph");
    ASSERT_TRUE(w);
    w->button("graph")->trigger(); // before any run: the message, the type stays
    EXPECT_EQ(messages(), QStringList{"无数据，请选择专柜！"});
    EXPECT_EQ(w->state().chartType, ChartType::Line);

    choose(child<QComboBox>(w, "Combo1"), "所有专柜");
    // 52 weeks newest first, window 8 from point 1: nine points.
    QStringList want;
    for (int k = 0; k < 9; ++k) want << QDate(2024, 3, 6).addDays(-7 * k).toString(Qt::ISODate);
    EXPECT_EQ(labels(w), want);
    EXPECT_EQ(values(w).mid(0, 3), (QList<double>{1001, 1002, 1003}));
    // The word 直方图 comes from the early click on graph: that click was refused and left the type
    // at Line, yet its word was kept and shows up with the first run.
    EXPECT_EQ(w->chart()->title(), "一年 所有专柜 总量 周线统计直方图");

    w->button("next")->trigger();
    // A step moves by 8 points while nine are shown, so the last point of one page is the first of
    // the next: week 8, with 1000 + 9 = 1009.
    EXPECT_EQ(labels(w).first(), QDate(2024, 3, 6).addDays(-7 * 8).toString(Qt::ISODate));
    EXPECT_EQ(values(w).first(), 1009);
    EXPECT_EQ(w->pointsModel()->rowCount(), 9);
    for (int i = 0; i < 10; ++i) w->button("next")->trigger();
    // Ten more steps would run far past the end. The first point stops at 52 - 8 = 44, so points
    // 44 to 52 are shown and the last is week 51, with 1000 + 52 = 1052.
    EXPECT_EQ(w->state().firstPoint, 44);
    EXPECT_EQ(values(w).last(), 1052);

    w->button("tie")->trigger();
    EXPECT_EQ(w->state().chartType, ChartType::Pie);
    // This member recomposes its title at every drawing.
    EXPECT_EQ(w->chart()->title(), "一年 所有专柜 总量 周线统计圆饼图");
    auto* pie = qobject_cast<QPieSeries*>(w->chart()->series().value(0));
    ASSERT_TRUE(pie);
    ASSERT_EQ(pie->count(), 9);
    EXPECT_EQ(pie->slices().first()->label(), labels(w).first());
    EXPECT_DOUBLE_EQ(pie->slices().first()->value(), values(w).first());
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(TrendChartFormTest, MeasurePeriodAndTheRunTitle)
{
    auto* w = open("zhuangui_salerGraph");
    ASSERT_TRUE(w);
    auto* c1 = child<QComboBox>(w, "Combo1");
    choose(c1, "乙柜");
    w->button("number")->trigger();
    EXPECT_FALSE(w->button("number")->isEnabled());
    EXPECT_TRUE(w->button("money")->isEnabled());
    // Week 0 belongs to 甲柜, so it is 0 for this party; week 1 is its own and counts 1 + 2 = 3
    // pieces. The number click has already rerun the query with the new measure.
    EXPECT_EQ(values(w).mid(0, 2), (QList<double>{0, 3}));
    w->button("later")->trigger();
    choose(child<QComboBox>(w, "Combo2"), "一季度");
    EXPECT_EQ(labels(w), (QStringList{"2024-03", "2024-02", "2024-01"}));
    EXPECT_EQ(w->chart()->title(), "一季度 乙柜 总量 月线统计折线图");
}

TEST_F(TrendChartFormTest, ChartTypeWordWaitsForTheNextRunInMostMembers)
{
    // SetUp fills the sale tables, while this member reads others, so it gets a head and a line of
    // its own. The line's no1 relies on the head being the first row of an empty table.
    fx.main().run("INSERT INTO zhuangui_head (buydate, id) VALUES ('2024-03-05', '1')");
    fx.main().run("INSERT INTO zhuangui_body (no1, barcode, summoneny, amount1) VALUES ('1', 'A1', 5, 1)");
    auto* w = open("zhuangui_Graph");
    ASSERT_TRUE(w);
    choose(child<QComboBox>(w, "Combo1"), "所有专柜");
    EXPECT_EQ(w->chart()->title(), "一年 所有专柜 总量 周线统计折线图");
    w->button("graph")->trigger();
    EXPECT_EQ(w->state().chartType, ChartType::Bar);
    EXPECT_EQ(w->chart()->title(), "一年 所有专柜 总量 周线统计折线图");
    w->button("liti")->trigger();
    EXPECT_EQ(w->state().chartType, ChartType::Bar3d);
    // Another activation shows a line again, keeping the word.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    EXPECT_EQ(w->state().chartType, ChartType::Line);
    w->button("sum")->trigger();
    // The word is that of the last type clicked, 柱形图, even though the activation put the type back
    // to Line.
    EXPECT_EQ(w->chart()->title(), "一年 所有专柜 总量 周线统计柱形图");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(TrendChartFormTest, CompanyReturnsKeepTheTableAndResetTheTitleOnActivation)
{
    // The row is put straight into the chart table before the window opens, so seeing it later
    // proves that opening did not empty the table.
    fx.main().run("INSERT INTO company_temp_report_back (price, date, row_) VALUES (7, '2024-03', 1)");
    auto* w = open("company_back_graph_form");
    ASSERT_TRUE(w);
    w->button("next")->trigger();
    EXPECT_EQ(labels(w), QStringList{"2024-03"});
    EXPECT_EQ(w->chart()->title(), "统计图");
    choose(child<QComboBox>(w, "Combo1"), "退货总量");
    EXPECT_EQ(w->chart()->title(), "一年 退货总量 总量 周线统计折线图");
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    // The activation dropped the run's title, and this redraw shows it: paging does not compose a
    // new one in this member.
    w->button("pre")->trigger();
    EXPECT_EQ(w->chart()->title(), "统计图");
}

TEST_F(TrendChartFormTest, DistributorReturnsOpenWithTheScopeWordOfAmounts)
{
    auto* w = open("saler_back_graph_form");
    ASSERT_TRUE(w);
    choose(child<QComboBox>(w, "Combo1"), "所有经销商");
    // The scope word starts as 总额 here, where the members in the tests above start with 总量; a
    // click on sum changes it to 总量.
    EXPECT_EQ(w->chart()->title(), "一年 所有经销商 总额 周线统计折线图");
    w->button("sum")->trigger();
    EXPECT_EQ(w->chart()->title(), "一年 所有经销商 总量 周线统计折线图");
}

TEST_F(TrendChartFormTest, BarcodePanel)
{
    auto* w = open("zhuangui_salerGraph");
    ASSERT_TRUE(w);
    choose(child<QComboBox>(w, "Combo1"), "所有专柜");
    w->button("barcode")->trigger();
    auto* list = child<QListWidget>(w, "List1");
    auto* panel = child<QGroupBox>(w, "Frame2");
    EXPECT_TRUE(panel->isVisible());
    // The panel hides the chart under it: drawn in the window, it looks
    // inside its border as drawn alone, no grid line through it.
    const QRect at(panel->mapTo(w, QPoint(0, 0)), panel->size());
    // Both images are brought to one pixel format so that equal colours compare equal. The grab
    // starts at the panel's corner, so the same x and y mean the same spot in both.
    const QImage inWindow = w->grab(at).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage alone = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = panel->contentsRect();
    int other = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) other += inWindow.pixel(x, y) != alone.pixel(x, y);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(child<QToolBar>(w, "Toolbar2")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(w, "Combo1")->isEnabled());
    ASSERT_EQ(list->count(), 2);
    // OK with nothing chosen acts as cancel: the scope in force stays, no run.
    child<QPushButton>(w, "Command2")->click();
    EXPECT_FALSE(child<QGroupBox>(w, "Frame2")->isVisible());
    EXPECT_TRUE(child<QToolBar>(w, "Toolbar2")->isEnabled());
    EXPECT_EQ(w->state().scope, 1);

    w->button("barcode")->trigger();
    list->setCurrentRow(0);
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), "衬衫");
    child<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(w->state().scopeText, "衬衫");
    // The 1000 of each B2 line is gone, which leaves k + 1 for week k.
    EXPECT_EQ(values(w).mid(0, 2), (QList<double>{1, 2}));
    EXPECT_EQ(w->chart()->title(), "一年 所有专柜 衬衫 周线统计折线图");

    // Reopened: the list is refilled with no item chosen; the name of the
    // last click stays.
    w->button("barcode")->trigger();
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), "衬衫");
    child<QPushButton>(w, "Command3")->click();
    EXPECT_EQ(w->state().scopeBarcode, "A1");
    // Cancelling kept A1 in force; sum lifts that filter, and week 0 is 1 + 1000 again.
    w->button("sum")->trigger();
    EXPECT_EQ(values(w).first(), 1001);
}

TEST_F(TrendChartFormTest, APartyTextThatNamesNoPartyClearsTheChart)
{
    auto* w = open("zhuangui_salerGraph");
    ASSERT_TRUE(w);
    choose(child<QComboBox>(w, "Combo1"), "甲柜");
    // Every other week has no sale for 甲柜, but a period without sales still gives a point of 0, so
    // nine remain.
    EXPECT_EQ(w->pointsModel()->rowCount(), 9);
    child<QComboBox>(w, "Combo1")->setEditText("丁柜");
    choose(child<QComboBox>(w, "Combo2"), "一年");
    EXPECT_EQ(w->pointsModel()->rowCount(), 0);
    EXPECT_FALSE(w->state().hasData);
    EXPECT_TRUE(messages().isEmpty());
    // The chart table is emptied as well as the model, and no message is shown, unlike the click
    // with no party chosen.
    EXPECT_EQ(fx.main().value("SELECT count(*) FROM zhuangui_temp_report_sale").toInt(), 0);
}

} // namespace
