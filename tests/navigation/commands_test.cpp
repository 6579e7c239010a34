// The panel's command tables against the main menus, without widgets: the
// panel offers exactly the main menus' windows, each at its own place.
#include "navigation/commands.h"

#include <QSet>
#include <gtest/gtest.h>
#include <map>

using namespace navigation;

namespace {

// Returns a pointer into the table itself, so it relies on popupMenus() handing out a reference to
// a table that outlives the call. Null when no menu has the name.
const PopupMenu* findMenu(const QString& name)
{
    for (const PopupMenu& m : popupMenus())
        if (m.name == name) return &m;
    return nullptr;
}

// Null stands for an unknown menu as well as for an unknown item. The first item of that name
// wins, which is unambiguous because the first test below demands unique names within a menu.
const MenuItem* findItem(const QString& menu, const QString& item)
{
    const PopupMenu* m = findMenu(menu);
    if (!m) return nullptr;
    for (const MenuItem& i : m->items)
        if (i.name == item) return &i;
    return nullptr;
}

} // namespace

TEST(NavigationCommands, ButtonsAndMenusAreCompleteAndReachEveryWindowThroughTheMainMenus)
{
    // operator[] starts a missing action at 0, so an action no button uses reads as 0 in the
    // counts below instead of failing the lookup.
    std::map<Action, int> actions;
    QSet<QString> toolbars;
    for (const Button& b : buttons()) {
        ++actions[b.action];
        toolbars.insert(b.toolbar);
        if (b.action == Action::Open || b.action == Action::PrintTags) {
            EXPECT_NE(mainEntryFor(b.target), nullptr) << qPrintable(b.toolbar) << " opens no main-menu window";
        }
        // The range test relies on PopupA, PopupB and PopupC standing in this order in Action. For
        // these buttons the target is a menu name, not a window.
        if (b.action >= Action::PopupA && b.action <= Action::PopupC) {
            EXPECT_NE(findMenu(b.target), nullptr) << qPrintable(b.toolbar);
        }
    }
    EXPECT_EQ(buttons().size(), 61u);
    // The set drops duplicates, so 61 names for 61 buttons means no two buttons share a toolbar.
    EXPECT_EQ(toolbars.size(), 61);
    EXPECT_EQ(actions[Action::Open], 34); // 30 plain openers, Toolbar16 0, 1, 3 and clear data (2)
    EXPECT_EQ(actions[Action::PopupA], 13);
    EXPECT_EQ(actions[Action::PopupB], 4);
    EXPECT_EQ(actions[Action::PopupC], 1);
    // The five counts add up to 34 + 13 + 4 + 1 + 5 = 57; the other 4 of the 61 buttons have
    // actions that are not counted here.
    EXPECT_EQ(actions[Action::ShowPage], 5);

    // The pairs stand in the table's own order, since they are compared by index. The number
    // counts the items of level 0 only, not those nested below them. The 18 menus equal the 13 + 4
    // + 1 pop-up buttons above.
    const std::vector<std::pair<QString, int>> firstLevel{
        {"公司进货mnu", 3},       {"专柜进货mnu", 3},       {"经销商进货mnu", 3},     {"公司应收款mnu", 3},
        {"公司应收应付款mnu", 4}, {"专柜应收应付款mnu", 2}, {"经销商应收应付款mnu", 2}, {"员购购货mnu", 3},
        {"专柜销售mnu", 6},       {"经销商销售mnu", 3},     {"公司退货查询mnu", 9},   {"专柜退货查询mnu", 9},
        {"经销商退货查询mnu", 9}, {"专柜调货查询mnu", 9},   {"经销商调货查询mnu", 9}, {"历史纪录查询mnu", 2},
        {"窗口mnu", 2},           {"系统助手mnu", 3}};
    // Stops the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(popupMenus().size(), firstLevel.size());
    int windows = 0, submenus = 0;
    for (size_t i = 0; i < firstLevel.size(); ++i) {
        const PopupMenu& m = popupMenus()[i];
        EXPECT_EQ(m.name, firstLevel[i].first);
        int top = 0;
        QSet<QString> names;
        for (const MenuItem& item : m.items) {
            top += item.level == 0;
            submenus += item.submenu;
            EXPECT_FALSE(names.contains(item.name)) << qPrintable(item.name);
            names.insert(item.name);
            // An item without a window still counts towards the level and the unique names, but
            // has no main-menu entry to look for.
            if (item.window.isEmpty()) continue;
            ++windows;
            EXPECT_NE(mainEntryFor(item.window), nullptr) << qPrintable(item.name);
        }
        EXPECT_EQ(top, firstLevel[i].second) << qPrintable(m.name);
    }
    EXPECT_EQ(windows, 126);
    EXPECT_EQ(submenus, 6);
}

// The places where the panel's names or order differ from the main menus:
// each item still opens what its place and caption say.
TEST(NavigationCommands, ItemsOpenTheWindowOfTheirPlaceWhateverTheirName)
{
    struct Case {
        const char *menu, *item, *caption, *window;
    };
    // The second column is the key for findItem(); caption and window are what it must yield. The
    // first row looks up 专柜按色号查询 in the company's menu and expects company_in_sehao.
    const Case cases[]{
        {"公司进货mnu", "专柜按色号查询", "按色号查询", "company_in_sehao"},
        {"公司进货mnu", "专柜按尺码查询", "按尺码查询", "company_in_chima"},
        {"公司进货mnu", "专柜按条码查询", "按条码查询", "company_in_barcode"},
        {"公司进货mnu", "公司进货多条码组合查询", "多条码查询", "company_in_barcodes"},
        {"公司进货mnu", "公司进货查询", "公司进货综合查询", "query_form"},
        {"专柜进货mnu", "安名称查询", "按名称查询", "zhuangui_in_name"},
        {"经销商进货mnu", "经销商进货排行统计", "经销商进货排序统计", "saler_sort"},
        {"专柜销售mnu", "专柜销售利润查询", "专柜销售利润查询", "zhuangui_moneny"},
        {"员购购货mnu", "员购多条码组合查询", "多条码组合查询", "work_barcodes"},
        {"公司退货查询mnu", "公司退货按尺码查询", "按尺码查询", "company_back_chima"},
        {"专柜调货查询mnu", "专柜调货查询", "专柜调货综合查询", "zhuangui_diaohuo_query"},
        {"公司应收应付款mnu", "进货应付款明细查询统计111", "进货应付款明细查询统计", "company_ysk_cwquery"},
        {"经销商应收应付款mnu", "销售应收款明细查询统计8888", "销售应收款明细查询统计", "saler_ysk_saler_company"},
        {"历史纪录查询mnu", "历史记录多条码查询", "历史纪录按多条码跟踪查询", "history_query_allcode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const MenuItem* item = findItem(c.menu, c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(item->window, QString::fromUtf8(c.window));
    }
    // Company purchases list colour before size; the return and transfer
    // menus hold their query items only, without document or chart.
    const auto& purchase = findMenu("公司进货mnu")->items;
    // Positions count from 0 through the flat item list, whatever the level of the items, so an
    // item inserted earlier shifts them.
    EXPECT_EQ(purchase[4].window, "company_in_sehao");
    EXPECT_EQ(purchase[5].window, "company_in_chima");
    EXPECT_EQ(findMenu("公司退货查询mnu")->items.front().window, "company_back_name");
    EXPECT_EQ(findMenu("经销商调货查询mnu")->items.back().window, "saler_diaohuosort");
    // A hidden item stays in the table and keeps its window: the cases above still resolve this
    // one to company_back_chima.
    EXPECT_TRUE(findItem("公司退货查询mnu", "公司退货按尺码查询")->hidden);
}

TEST(NavigationCommands, ChartButtonsOpenTheReturnAndTransferChartsNamedByTheirKey)
{
    const std::vector<std::pair<QString, QString>> charts{
        {"Toolbar3", "company_back_graph_form"},          {"Toolbar7", "zhuangui_back_graph_form"},
        {"Toolbar10", "saler_back_graph_form"},           {"Toolbar_zhuanguidiaohuotuxing", "zhuangui_diaohuogrp"},
        {"Toolbar_jingxiaoshangdiaohuotuxing", "saler_diaohuogrp"}};
    int seen = 0;
    for (const Button& b : buttons()) {
        if (b.caption != QStringLiteral("图形分析")) continue;
        ++seen;
        const auto it = std::find_if(charts.begin(), charts.end(), [&](const auto& c) { return c.first == b.toolbar; });
        // Must stop the test here, as it->second is read next.
        ASSERT_NE(it, charts.end()) << qPrintable(b.toolbar);
        EXPECT_EQ(b.target, it->second);
        const shell::MenuEntry* main = mainEntryFor(b.target);
        ASSERT_NE(main, nullptr);
        // The face of these buttons reads 图形分析 on all of them, so key and tooltip carry the main
        // menu's caption to tell them apart.
        EXPECT_EQ(b.key, main->caption);
        EXPECT_EQ(b.tooltip, main->caption);
    }
    // Without this count the test would pass if no button matched the caption.
    EXPECT_EQ(seen, 5);
}
