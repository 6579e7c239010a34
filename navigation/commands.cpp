/*
 * Describes the navigation panel as data and derives its pop-up menus and rights from the shell's
 * main-menu entries. The tables refer to each other by plain names: depending on its action, a
 * button's target is a window, a page or a pop-up menu, so a name changed in one place must be
 * changed wherever it is used. The menus are assembled once, on the first call of popupMenus(),
 * partly by walking runs of neighbouring main-menu entries, so the order of those entries matters
 * here. mainEntryFor() ties a window to its entry, which yields finance captions and button gates.
 */
#include "navigation/commands.h"

#include <QHash>
#include <tuple>

namespace navigation {

using shell::Kind;
using shell::MenuEntry;

// A name serves both as the frame's object name and as its key in the panel's page map, through
// which buttons and labels find their parent. Frame_ziliao holds buttons too but is not listed:
// showPage() walks this list to hide and show, so the strip stays in view.
const std::vector<Page>& pages()
{
    static const std::vector<Page> list{
        {"Frame_Huanying", "系统界面"},     {"Frame_jinhuo", "进货管理"},         {"Frame_Xiaoshou", "销售管理"},
        {"Frame_Tuihuo", "退货管理"},       {"Frame_diaohuo", "调货管理"},        {"Frame_kucun", "库存管理"},
        {"Frame_Caiwu", "财务管理"},        {"Frame_chuanshu", "数据传输"},       {"Frame_jibenziliao_0", "基本资料"},
        {"Frame_jibenziliao_1", "其它资料"}, {"Frame_jibenziliao_3", "历史纪录"}, {"Frame_jibenziliao_4", "关于窗口"},
        {"Frame_jibenziliao_5", "帮助系统"},
    };
    return list;
}

// The digit after "Pellkey" is parsed as the button's number, which decides its gate, and the tab
// order looks the names up by number. A new name must keep that form.
const std::vector<GroupButton>& groupButtons()
{
    static const std::vector<GroupButton> list{
        {"Pellkey1", "进货管理", "Frame_jinhuo", 360},   {"Pellkey2", "销售管理", "Frame_Xiaoshou", 1095},
        {"Pellkey3", "退货管理", "Frame_Tuihuo", 1830},  {"Pellkey4", "调货管理", "Frame_diaohuo", 2560},
        {"Pellkey5", "库存管理", "Frame_kucun", 3300},   {"Pellkey6", "数据传输", "Frame_chuanshu", 4770},
        {"Pellkey7", "财务管理", "Frame_Caiwu", 4035},
    };
    return list;
}

// The click handlers keep a reference to their row, not a copy, so the rows must stay in place for
// the whole run; the static const list guarantees that. A pop-up target must equal a menu name
// from buildMenus(), because the panel looks the menu up by it and gets a null pointer for an
// unknown name.
const std::vector<Button>& buttons()
{
    using A = Action;
    static const std::vector<Button> list{
        // Purchases
        {"Toolbar_gongsijinhuo", "公司进货", "company", "公司进货", "Frame_jinhuo", 2100, 750, 795, A::PopupA, "公司进货mnu"},
        {"Toolbar_jingxiaoshangjinhuo", "经销商进货", "saler", "经销商进货", "Frame_jinhuo", 4710, 795, 1005, A::PopupA, "经销商进货mnu"},
        {"Toolbar_zhuanguijinhuo", "专柜进货", "zhuangui", "专柜进货", "Frame_jinhuo", 2100, 2730, 795, A::PopupA, "专柜进货mnu"},
        // Sales
        {"Toolbar_yuangouxiaoshou", "  员购购货", "员购购货", "员购购货", "Frame_Xiaoshou", 1230, 2505, 1005, A::PopupA, "员购购货mnu"},
        {"Toolbar_jingxiaoshangxiaoshou", "经销商销售", "经销商销售", "经销商销售", "Frame_Xiaoshou", 4545, 2520, 1005, A::PopupA, "经销商销售mnu"},
        {"Toolbar_zhuanguixiaoshou", "  专柜销售", "专柜销售", "专柜销售", "Frame_Xiaoshou", 2835, 2505, 1005, A::PopupA, "专柜销售mnu"},
        // Returns
        {"Toolbar1", "公司退货", "公司退货", "公司退货", "Frame_Tuihuo", 1050, 360, 915, A::Open, "company_back_form"},
        {"Toolbar2", "退货查询", "公司退货查询", "公司退货查询", "Frame_Tuihuo", 990, 1725, 915, A::PopupA, "公司退货查询mnu"},
        {"Toolbar3", "图形分析", "公司退货图形分析", "公司退货图形分析", "Frame_Tuihuo", 1020, 3105, 915, A::Open, "company_back_graph_form"},
        {"Toolbar5", "专柜退货", "专柜退货", "专柜退货", "Frame_Tuihuo", 2955, 345, 915, A::Open, "zhuangui_back_form"},
        {"Toolbar6", "退货查询", "专柜退货查询", "专柜退货查询", "Frame_Tuihuo", 2940, 1725, 915, A::PopupA, "专柜退货查询mnu"},
        {"Toolbar7", "图形分析", "专柜退货图形分析", "专柜退货图形分析", "Frame_Tuihuo", 2940, 3105, 915, A::Open, "zhuangui_back_graph_form"},
        {"Toolbar8", "经销商退货", "经销商退货", "经销商退货", "Frame_Tuihuo", 4800, 330, 915, A::Open, "supplier_back_form"},
        {"Toolbar9", "退货查询", "经销商退货查询", "经销商退货查询", "Frame_Tuihuo", 4920, 1710, 915, A::PopupA, "经销商退货查询mnu"},
        {"Toolbar10", "图形分析", "经销商退货图形分析", "经销商退货图形分析", "Frame_Tuihuo", 4935, 3075, 915, A::Open, "saler_back_graph_form"},
        // Transfers
        {"Toolbar_zhuanguidiaohuo", "专柜调货", "专柜调货", "专柜调货", "Frame_diaohuo", 1575, 450, 915, A::Open, "zhuangui_diaohuo"},
        {"Toolbar_zhuanguidiaohuosort", "调货查询", "专柜调货查询", "专柜调货查询", "Frame_diaohuo", 1575, 1800, 915, A::PopupB, "专柜调货查询mnu"},
        {"Toolbar_zhuanguidiaohuotuxing", "图形分析", "专柜调货图形分析", "专柜调货图形分析", "Frame_diaohuo", 1575, 3150, 915, A::Open, "zhuangui_diaohuogrp"},
        {"Toolbar_jingxiaoshangdiaohuo", "经销商调货", "经销商调货", "经销商调货", "Frame_diaohuo", 4500, 345, 915, A::Open, "saler_diaohuo"},
        {"Toolbar_jingxiaoshangdiaohuotuxing", "图形分析", "经销商调货图形分析", "经销商调货图形分析", "Frame_diaohuo", 4575, 3090, 915, A::Open, "saler_diaohuogrp"},
        {"Toolbar_jingxiaoshangdiaohuosort", "调货查询", "经销商调货查询", "经销商调货查询", "Frame_diaohuo", 4560, 1770, 915, A::PopupB, "经销商调货查询mnu"},
        {"Toolbar_diaohuocankao", "调货参考", "专柜调货参考表", "专柜调货参考表", "Frame_diaohuo", 525, 1800, 810, A::Open, "reference"},
        // Stock
        {"Toolbar_gongsikucun", "公司库存", "公司库存", "公司库存", "Frame_kucun", 1425, 525, 990, A::Open, "company_kc_form"},
        {"Toolbar_zhuanguikucun", "专柜库存", "专柜库存", "专柜库存", "Frame_kucun", 1425, 1740, 990, A::Open, "zhuangui_kc_form"},
        {"Toolbar_gongsiqichuchaxun", "期初值查询", "公司期初库存查询", "公司期初库存查询", "Frame_kucun", 4230, 495, 990, A::Open, "company_in_kc_query"},
        {"Toolbar_jingxiaoshangkucun", "经销商库存", "经销商库存", "经销商库存", "Frame_kucun", 1365, 3000, 990, A::Open, "saler_kc_form"},
        {"Toolbar_zhuanguiqichuchaxun", "期初值查询", "专柜期初库存查询", "专柜期初库存查询", "Frame_kucun", 4230, 1695, 990, A::Open, "zhuangui_init_kc_query"},
        {"Toolbar_jingxiaoshangqichuchaxun", "期初值查询", "经销商期初库存查询", "经销商期初库存查询", "Frame_kucun", 4305, 2925, 990, A::Open, "saler_init_kc_query"},
        // Data transfer
        {"Toolbar_shujuchuanshu", "数据传输模块...", "请单击...", "请单击...", "Frame_chuanshu", 2310, 750, 1335, A::Open, "shujuchuanshu"},
        // Finance
        {"Toolbar_gongsishou", "公司应收款", "公司应收款", "公司应收款", "Frame_Caiwu", 1155, 390, 1110, A::PopupA, "公司应收款mnu"},
        {"Toolbar_jingxiaoshangfu", "经销商应付款", "经销商应付款", "经销商应付款", "Frame_Caiwu", 1035, 1755, 1110, A::Open, "saler_yfk_company"},
        {"Toolbar_zhuanguifu", "专柜应付款", "专柜应付款", "专柜应付款", "Frame_Caiwu", 1155, 2895, 1110, A::Open, "zhuangui_yfk_company"},
        {"Toolbar_gongsishoufu", "应收应付查询", "应收应付查询", "应收应付查询", "Frame_Caiwu", 3285, 405, 1110, A::PopupA, "公司应收应付款mnu"},
        {"Toolbar_jingxiaoshangshoufu", "应收应付查询", "应收应付查询", "应收应付查询", "Frame_Caiwu", 3270, 1665, 1110, A::PopupA, "经销商应收应付款mnu"},
        {"Toolbar_zhuanguishoufu", "应收应付查询", "应收应付查询", "应收应付查询", "Frame_Caiwu", 3270, 2925, 1110, A::PopupA, "专柜应收应付款mnu"},
        {"Toolbar_jingxiaoshangshou", "经销商应收款", "经销商应收款", "经销商应收款", "Frame_Caiwu", 5430, 1665, 1110, A::Open, "saler_ysk_saler"},
        {"Toolbar_zhuanguishou", "专柜应收款", "专柜应收款", "专柜应收款", "Frame_Caiwu", 5505, 2910, 1110, A::Open, "zhuangui_ysk_saler"},
        {"Toolbar_gongsifu", "公司应付款", "公司应付款", "公司应付款", "Frame_Caiwu", 5430, 450, 1005, A::Open, "company_in_cwnew"},
        // The strip
        {"Toolbar_jibenziliao", "基本资料", "基本资料", "基本资料", "Frame_ziliao", 525, 450, 825, A::ShowPage, "Frame_jibenziliao_0"},
        {"Toolbar_qitoziliao", "其它资料", "其它资料", "其它资料", "Frame_ziliao", 1890, 450, 825, A::ShowPage, "Frame_jibenziliao_1"},
        {"Toolbar_history", "历史纪录", "历史纪录查询", "历史纪录查询", "Frame_ziliao", 3255, 450, 825, A::ShowPage, "Frame_jibenziliao_3"},
        {"Toolbar_windows", " 窗  口 ", "  窗  口 ", "  窗  口 ", "Frame_ziliao", 4515, 450, 825, A::ShowPage, "Frame_jibenziliao_4"},
        {"Toolbar_help", "帮助系统", "帮助系统", "帮助系统", "Frame_ziliao", 5775, 450, 825, A::ShowPage, "Frame_jibenziliao_5"},
        // Master data
        {"Toolbar_gongsiziliao", "公司资料", "公司资料", "公司资料", "Frame_jibenziliao_0", 2520, 675, 885, A::Open, "company_base"},
        {"Toolbar_gongsiqichu", "期初值设置", "公司期初库存设置", "公司期初库存设置", "Frame_jibenziliao_0", 5040, 600, 990, A::Open, "company_in_kc"},
        {"Toolbar_jingxiaoshangziliao", "经销商资料", "经销商资料", "经销商资料", "Frame_jibenziliao_0", 2415, 3000, 990, A::Open, "saler_base_form"},
        {"Toolbar_zhuanguiqichu", "期初值设置", "专柜期初库存设置", "专柜期初库存设置", "Frame_jibenziliao_0", 5145, 1725, 990, A::Open, "zhuangui_init_kc"},
        {"Toolbar_jingxiaoshangqichu", "期初值设置", "经销商期初库存设置", "经销商期初库存设置", "Frame_jibenziliao_0", 5145, 2910, 990, A::Open, "saler_init_kc"},
        {"Toolbar_gongyingshangziliao", "供应商资料", "供应商资料", "供应商资料", "Frame_jibenziliao_0", 735, 1575, 990, A::Open, "supplier_base_form"},
        {"Toolbar_zhuanguiziliao", "专柜资料", "专柜资料", "专柜资料", "Frame_jibenziliao_0", 2520, 1800, 990, A::Open, "zhuangui_base_form"},
        // Other data: the toolbar array
        {"Toolbar16_0", "条码价格", "条码价格对照表", "条码价格对照表", "Frame_jibenziliao_1", 2310, 1050, 795, A::Open, "Barcode_Price"},
        {"Toolbar16_1", "系统设置", "系统设置", "系统设置", "Frame_jibenziliao_1", 4410, 975, 795, A::Open, "config"},
        {"Toolbar16_2", "清空数据库", "清空数据库", "清空数据库", "Frame_jibenziliao_1", 1785, 2475, 945, A::Open, "ClearDataForm"},
        {"Toolbar16_3", "VIP用户", "VIP用户管理", "VIP用户管理", "Frame_jibenziliao_1", 3465, 2475, 690, A::Open, "VipForm"},
        {"Toolbar16_4", "打印吊牌", "打印吊牌", "打印吊牌", "Frame_jibenziliao_1", 4800, 2490, 795, A::PrintTags, "PrintForm"},
        // History, windows, help
        {"Toolbar11", "请单击...", "请单击...", "请单击...", "Frame_jibenziliao_3", 4410, 2475, 915, A::PopupB, "历史纪录查询mnu"},
        {"Toolbar4", "请单击...", "请单击...", "请单击...", "Frame_jibenziliao_4", 4200, 2475, 900, A::PopupC, "窗口mnu"},
        {"Toolbar12", "目录...", "目录...", "目录...", "Frame_jibenziliao_5", 1725, 1560, 810, A::Help, {}},
        {"Toolbar13", "关于...", "关于我们...", "关于我们...", "Frame_jibenziliao_5", 2460, 2610, 705, A::About, {}},
        {"Toolbar14", "搜索...", "搜索帮助主题", "搜索帮助主题", "Frame_jibenziliao_5", 3840, 1515, 810, A::Help, {}},
        {"Toolbar_zhushou", "系统助手", "系统助手", "系统助手", "Frame_jibenziliao_5", 4530, 2580, 810, A::PopupB, "系统助手mnu"},
    };
    return list;
}

// The first matching entry wins, and menu heads are passed over because only Window and Dependent
// entries open something. The result points into the shell's list and is not owned by the caller.
const MenuEntry* mainEntryFor(const QString& window)
{
    for (const MenuEntry& e : shell::mainMenuEntries())
        if ((e.kind == Kind::Window || e.kind == Kind::Dependent) && e.window == window) return &e;
    return nullptr;
}

shell::Gate buttonGate(const Button& button)
{
    // Pages, help and pop-up menus carry no gate at the button; the window items inside a pop-up
    // are checked one by one when they are chosen.
    if (button.action != Action::Open && button.action != Action::PrintTags) return shell::Gate::None;
    const MenuEntry* e = mainEntryFor(button.target);
    return e ? e->gate : shell::Gate::None;
}

// The number is the digit of the Pellkey name, so 7 stands for Pellkey7, whose page is
// Frame_Caiwu.
shell::Gate groupButtonGate(int number)
{
    if (number != 7) return shell::Gate::None;
    // The finance page is reached only through its group button, which the
    // finance menu's right gates.
    for (const MenuEntry& e : shell::mainMenuEntries())
        if (e.kind == Kind::Menu && e.objectName == QLatin1String("mnuCaiwu")) return e.gate;
    return shell::Gate::None;
}

namespace {

// Where the panel's menus differ from the main menus: item names (they are
// identifiers of the panel's own) and one caption.
const QHash<QString, QString>& panelItemNames()
{
    // Keyed by window name, not by caption. An entry here overrides the name that queryItemName()
    // would otherwise compose from the kind and the caption.
    static const QHash<QString, QString> names{
        {"company_in_name", "按名称查询"},       {"company_in_supplier", "按供应商查询"},
        {"company_in_sehao", "专柜按色号查询"},  {"company_in_chima", "专柜按尺码查询"},
        {"company_in_barcode", "专柜按条码查询"}, {"company_in_barcodes", "公司进货多条码组合查询"},
        {"zhuangui_in_name", "安名称查询"},      {"zhuangui_in_zhuangui", "按专柜查询"},
        {"zhuangui_in_chima", "按尺码查询"},     {"zhuangui_in_sehao", "按色号查询"},
        {"zhuangui_in_barcode", "按条码查询"},   {"saler_in_name", "经销商按名称查询"},
        {"saler_in_saler", "按经销商查询"},      {"saler_in_chima", "经销商按尺码查询"},
        {"saler_in_sehao", "经销商按色号查询"},  {"saler_in_barcode", "经销商按条码查询"},
    };
    return names;
}

// Also keyed by window. A window without an entry keeps its main-menu caption, so a caption
// changed in the main menus normally shows up in the panel as well.
const QHash<QString, QString>& panelCaptions()
{
    static const QHash<QString, QString> captions{{"saler_sort", "经销商进货排序统计"},
                                                  {"company_in_barcodes", "多条码查询"}};
    return captions;
}

// Tells kindMenu() where to start reading and how much to take. With a submenu name the result has
// documents, a submenu of queries and the entry after it; without one it is a flat list of
// queries.
struct KindMenu {
    QString name, caption;
    QString document;  // the main menu's document window of the kind
    QString submenu;   // empty: the menu holds the query items only
};

// A query item's panel name: the kind's name and the caption, the
// combined query named after its submenu.
QString queryItemName(const QString& kind, const MenuEntry& e)
{
    // The table is asked first, so its names win even where the caption would fit the rules below.
    if (const auto it = panelItemNames().find(e.window); it != panelItemNames().end()) return *it;
    // With the kind 公司退货, a caption 公司退货综合查询 gives the name 公司退货查询, while any other caption that
    // already begins with 公司退货 is taken unchanged, so the kind is not doubled.
    if (e.caption.startsWith(kind)) return e.caption.endsWith(QStringLiteral("综合查询")) ? kind + "查询" : e.caption;
    // A caption without the kind gets it as a prefix: 按名称查询 under 公司退货 becomes 公司退货按名称查询. This
    // keeps equal captions of different kinds apart in the panel's action map, which is keyed by
    // name.
    return kind + e.caption;
}

MenuItem windowItem(const QString& name, const MenuEntry& e, int level)
{
    // The window is kept as the target and as the key for the caption, so a renamed item still
    // opens the same main-menu entry.
    return {name, panelCaptions().value(e.window, e.caption), e.window, level};
}

// Reads one document kind off the main menus: its document item, extras,
// query submenu and chart, in the main menus' order.
PopupMenu kindMenu(const KindMenu& k)
{
    PopupMenu menu{k.name, k.caption, {}};
    const auto& all = shell::mainMenuEntries();
    // One index moves forward through the whole function: to the document, past its run of
    // windows, into the query submenu and beyond it. Each step relies on where the step before has
    // stopped.
    size_t i = 0;
    while (i < all.size() && !(all[i].kind == Kind::Window && all[i].window == k.document)) ++i;
    // An unknown document gives a menu without items rather than no menu, so the positions and
    // names that buildMenus() relies on stay intact.
    if (i == all.size()) return menu;
    // The kind is the document's caption in the main menu, not the panel's menu caption. The two
    // can differ: the menu 公司退货查询 is read from the entry of company_back_form.
    const QString kind = all[i].caption;
    const bool full = !k.submenu.isEmpty();
    // The run of windows has to be walked even when nothing is taken from it, because the query
    // submenu is found at its end.
    for (; i < all.size() && all[i].kind == Kind::Window; ++i)
        if (full) menu.items.push_back(windowItem(all[i].caption, all[i], 0));
    // Without a submenu head right after the run there are no queries to read, and the menu ends
    // with what it has so far.
    if (i == all.size() || all[i].kind != Kind::Menu) return menu;
    // The head must come before its level 1 items: the panel attaches those to the submenu it
    // created last within the same menu.
    if (full) menu.items.push_back({k.submenu, all[i].caption, {}, 0, true});
    // Starts one past the head and stops at the first entry that is not a window. In a flat menu
    // the queries get level 0, as there is no submenu to hold them.
    for (++i; i < all.size() && all[i].kind == Kind::Window; ++i)
        menu.items.push_back(windowItem(queryItemName(kind, all[i]), all[i], full ? 1 : 0));
    // Index i now rests on the entry that ended the query run, so the window after the submenu is
    // at i + 1. Only one such entry is taken, and the size test comes first to keep the access in
    // range.
    if (full && i + 1 < all.size() && all[i + 1].kind == Kind::Window)
        menu.items.push_back(windowItem(all[i + 1].caption, all[i + 1], 0));
    return menu;
}

// The order of the calls fixes the order of the result, and one step below finds its menu by
// counting from the end.
std::vector<PopupMenu> buildMenus()
{
    std::vector<PopupMenu> menus;
    for (const KindMenu& k : std::initializer_list<KindMenu>{
             {"公司进货mnu", "公司进货", "cycg_input_form", "公司进货查询1"},
             {"专柜进货mnu", "专柜进货", "zhuangui_form", "专柜进货查询1111"},
             {"经销商进货mnu", "经销商进货", "saler_form", "经销商进货查询121"}})
        menus.push_back(kindMenu(k));

    // Some item names differ only in their trailing digits and must stay distinct: the panel keeps
    // the actions of all menus in one map by name, where a second insert replaces the first.
    const std::vector<std::tuple<const char*, const char*, std::vector<std::pair<const char*, const char*>>>> finance{
        {"公司应收款mnu", "公司应收款",
         {{"应收员购款", "company_ysk_customer"}, {"应收专柜款", "company_ysk_zhuangui"}, {"应收经销商款", "company_ysk_saler"}}},
        {"公司应收应付款mnu", "公司应付应收款查询",
         {{"进货应付款明细查询统计111", "company_ysk_cwquery"},
          {"应收专柜款明细查询统计", "company_ysk_zhuangui_company"},
          {"应收员购款明细查询统计", "company_ysk_work_company"},
          {"应收经销商款明细查询统计", "company_ysk_saler_company"}}},
        {"专柜应收应付款mnu", "专柜应付应收款查询",
         {{"进货应付款明细查询统计", "zhuangui_yfk_company_company"}, {"销售应收款明细查询统计", "zhuangui_ysk_saler_company"}}},
        {"经销商应收应付款mnu", "经销商应付应收款查询",
         {{"进货应付款明细查询统计1111", "saler_yfk_company_company"},
          {"销售应收款明细查询统计8888", "saler_ysk_saler_company"}}},
    };
    for (const auto& [name, caption, items] : finance) {
        PopupMenu menu{name, caption, {}};
        for (const auto& [item, window] : items) {
            // Only the caption comes from the entry here; the right is looked up again when the
            // item is chosen. A window without an entry gets an empty caption.
            const MenuEntry* e = mainEntryFor(window);
            // The menu names the party, so the item drops it from the main caption.
            QString text = e ? e->caption : QString();
            // Only captions containing 明细 are shortened, so a plain one keeps its party. A caption
            // 公司进货应付款明细 would become 进货应付款明细. The length is taken from the decoded QString, 2
            // characters for 公司, because the UTF-8 literal counts 6 bytes.
            for (const char* party : {"公司", "专柜", "经销商"})
                if (text.startsWith(QString::fromUtf8(party)) && text.contains("明细")) text.remove(0, QString::fromUtf8(party).size());
            menu.items.push_back({item, text, window});
        }
        menus.push_back(menu);
    }

    for (const KindMenu& k : std::initializer_list<KindMenu>{
             {"员购购货mnu", "员购购货", "worker_form", "员购查询21312"},
             {"专柜销售mnu", "专柜销售", "zhuanguisaler", "专柜销售查询123"},
             {"经销商销售mnu", "经销商销售", "saler_saleform", "经销商销售查询222"},
             {"公司退货查询mnu", "公司退货查询", "company_back_form", {}},
             {"专柜退货查询mnu", "专柜退货查询", "zhuangui_back_form", {}},
             {"经销商退货查询mnu", "经销商退货查询", "supplier_back_form", {}},
             {"专柜调货查询mnu", "专柜调货查询", "zhuangui_diaohuo", {}},
             {"经销商调货查询mnu", "经销商调货查询", "saler_diaohuo", {}}})
        menus.push_back(kindMenu(k));
    // At this point there are 3 purchase, 4 finance and 8 further menus, 15 in all, so 15 - 5 = 10
    // is the index of 公司退货查询mnu. Adding a menu before this line but after that one, or moving this
    // step below the next push_back, would make the count hit another menu.
    for (MenuItem& item : menus[menus.size() - 5].items)
        if (item.window == QLatin1String("company_back_chima")) item.hidden = true;

    menus.push_back({"历史纪录查询mnu", "历史纪录查询",
                     {{"历史纪录跟踪查询", "历史纪录跟踪查询", "history_query_new"},
                      {"历史记录多条码查询", "历史纪录按多条码跟踪查询", "history_query_allcode"}}});
    // These items have no window, so the generic handler skips them. The panel connects them by
    // exactly these names, as it does for the assistant's items below.
    menus.push_back({"窗口mnu", "窗口", {{"mnuViewToolbar", "工具栏", {}}, {"mnuViewStatusBar", "状态栏", {}}}});
    menus.push_back({"系统助手mnu", "系统助手",
                     {{"显示助手", "显示助手", {}}, {"隐藏助手", "隐藏助手", {}}, {"设置助手", "设置助手", {}}}});
    return menus;
}

} // namespace

const std::vector<PopupMenu>& popupMenus()
{
    // The static is filled on the first call, so captions are copied from the main-menu entries at
    // that moment and later calls return the same list.
    static const std::vector<PopupMenu> menus = buildMenus();
    return menus;
}

} // namespace navigation
