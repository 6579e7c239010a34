/*
 * Produces the main window's menu bar as one flat, ordered list of entries, and answers whether a
 * right opens an entry. Nesting is expressed only by position: a menu entry opens a level and an
 * end entry closes it, so order and pairing carry the structure. The purchase, sales, return and
 * transfer menus are expanded from a compact table by a common pattern, while the menus before and
 * after them are written out entry by entry. The list is assembled once, on first request, and
 * holds gates rather than their results; those are worked out separately from the shared Module1
 * record.
 */
#include "shell/menus.h"

#include "shell/module1.h"

#include <QList>
#include <QStringList>

namespace shell {

// Reads the rights as they stand in m at the moment of the call, so the answer is only meaningful
// once the user's rights have been filled in. Being administrator opens just the three gates that
// test gIsAdmin; Baselook, Viplook, Link and Cwlook need their own right even then.
bool gateOpen(Gate gate, const Module1& m)
{
    switch (gate) {
    case Gate::None: return true;
    case Gate::Baselook: return m.gRightBaselook;
    case Gate::PricelookOrAdmin: return m.gRightPricelook || m.gIsAdmin;
    case Gate::SystemlookOrAdmin: return m.gRightSystemlook || m.gIsAdmin;
    case Gate::Admin: return m.gIsAdmin;
    case Gate::Viplook: return m.gRightViplook;
    case Gate::Link: return m.gRightLink;
    case Gate::Cwlook: return m.gRightCwlook;
    }
    // Reached only by a value with no case above, for instance a new Gate not yet handled here: it
    // stays closed rather than open.
    return false;
}

namespace {

// One document kind of the business menus: its document window, the line
// queries of its query submenu, its combined query, ranking and chart.
struct DocumentKind {
    QString name;        // "公司进货"; captions are formed from it
    QString document;    // the document window
    QStringList extras;  // further items after the document: caption, window, caption, window ...
    QString prefix;      // the line queries are <prefix>_name, <prefix>_<party>, ...
    // The suffix is joined to the prefix, so "company_in" with "supplier" opens
    // company_in_supplier.
    QString partyCaption, partySuffix; // "" when the kind has no party item
    QString multiCaption;
    // Complete window names, used as they stand and not joined to the prefix.
    QString combined, ranking, chart;
    // Last and defaulted, so that a row of the table can leave it out; only 公司进货 sets it.
    bool colourBeforeSize = false;
};

struct BusinessMenu {
    QString caption, objectName;
    QList<DocumentKind> kinds;
};

// Rows are filled by position, so a new field in the middle of DocumentKind would shift the
// strings after it into the wrong fields without a compile error wherever the types still agree.
// Menus and kinds appear on screen in the order given here.
const QList<BusinessMenu>& businessMenus()
{
    static const QList<BusinessMenu> menus{
        {"进货管理[&J]", "mnuJinhuo",
         {{"公司进货", "cycg_input_form", {}, "company_in", "按供应商查询", "supplier", "多条码组合查询", "query_form",
           "company_sort", "Company_Graph_form", true},
          {"专柜进货", "zhuangui_form", {}, "zhuangui_in", "按专柜查询", "zhuangui", "多条码组合查询", "zhuangui_query",
           "zhuangui_sort", "zhuangui_Graph"},
          {"经销商进货", "saler_form", {}, "saler_in", "按经销商查询", "saler", "多条码组合查询", "sale_query",
           "saler_sort", "Saler_Graph_form"}}},
        {"销售管理[&X]", "mnuXiaoshou",
         {{"员购", "worker_form", {}, "work", "", "", "多条码组合查询", "work_query", "work_sort", "Work_Graph_Form"},
          {"专柜销售", "zhuanguisaler",
           {"专柜销售数据接收", "zhuangui_link_posdata", "专柜销售利润统计", "zhuangui_moneny_tongji",
            "专柜销售利润查询", "zhuangui_moneny"},
           "zhuangui_out", "按专柜查询", "zhuangui", "按多条码查询", "zhuanguisalerquery", "zhuangui_salesort",
           "zhuangui_salerGraph"},
          {"经销商销售", "saler_saleform", {}, "saler_out", "按经销商查询", "saler", "按多条码查询",
           "quersaler_saleform", "saler_salesort", "saler_saleGraph"}}},
        {"退货管理[&T]", "mnuTuihuo",
         {{"公司退货", "company_back_form", {}, "company_back", "按供应商查询", "supplier", "按多条码查询",
           "company_query_form", "company_backsort", "company_back_graph_form"},
          {"专柜退货", "zhuangui_back_form", {}, "zhuangui_back", "按专柜查询", "zhuangui", "按多条码查询",
           "zhuangui_back_query_form", "zhuangui_backsort", "zhuangui_back_graph_form"},
          {"经销商退货", "supplier_back_form", {}, "saler_back", "按经销商查询", "saler", "按多条码查询",
           "saler_back_query_form", "saler_backsort", "saler_back_graph_form"}}},
        {"调货管理[&D]", "mnuDiaohuo",
         {{"专柜调货", "zhuangui_diaohuo", {"专柜调货参考表", "reference"}, "zhuangui_diaohuo", "按专柜查询",
           "zhuangui", "按多条码查询", "zhuangui_diaohuo_query", "zhuangui_diaohuosort", "zhuangui_diaohuogrp"},
          {"经销商调货", "saler_diaohuo", {"经销商换货", "saler_huanhuo"}, "saler_diaohuo", "按经销商查询", "saler",
           "按多条码查询", "saler_diaohuo_query", "saler_diaohuosort", "saler_diaohuogrp"}}},
    };
    return menus;
}

// The object name follows from the window name, so two entries for the same window made through
// these helpers would get the same object name.
QString itemName(const QString& window) { return QStringLiteral("mnu_") + window; }

MenuEntry item(const QString& caption, const QString& window, Gate gate = Gate::None)
{
    return {Kind::Window, caption, itemName(window), window, gate};
}
MenuEntry dependent(const QString& caption, const QString& window, Gate gate = Gate::None)
{
    return {Kind::Dependent, caption, itemName(window), window, gate};
}
// Here the name is the key of the handler to run, so it is passed through without the mnu_ prefix;
// renaming it breaks the link to the handler. The window stays empty and the gate is None.
MenuEntry command(const QString& caption, const QString& name, const QString& shortcut = {})
{
    return {Kind::Command, caption, name, {}, Gate::None, shortcut};
}
MenuEntry menu(const QString& caption, const QString& name, Gate gate = Gate::None)
{
    return {Kind::Menu, caption, name, {}, gate};
}
MenuEntry endMenu() { return {Kind::EndMenu, {}, {}, {}}; }
MenuEntry separator() { return {Kind::Separator, {}, {}, {}}; }

// Expands one kind into its document item, any extras, a query submenu and the chart item. For
// 公司进货 the submenu opens company_in_name, company_in_supplier, company_in_sehao, company_in_chima,
// company_in_barcode, company_in_barcodes and company_in_month, then query_form and company_sort.
void appendKind(std::vector<MenuEntry>& out, const DocumentKind& k)
{
    out.push_back(item(k.name, k.document));
    // Walks caption and window in pairs: the six strings of 专柜销售 give three items, at i = 0, 2 and
    // 4. The i + 1 test keeps a caption without a window from reading past the end.
    for (int i = 0; i + 1 < k.extras.size(); i += 2) out.push_back(item(k.extras[i], k.extras[i + 1]));
    // The _menu ending keeps the submenu's name apart from the document's item where prefix and
    // window are equal: zhuangui_diaohuo gives mnu_zhuangui_diaohuo and mnu_zhuangui_diaohuo_menu.
    out.push_back(menu(k.name + "查询", "mnu_" + k.prefix + "_menu"));
    const QString p = k.prefix + "_";
    out.push_back(item("按名称查询", p + "name"));
    if (!k.partyCaption.isEmpty()) out.push_back(item(k.partyCaption, p + k.partySuffix));
    if (k.colourBeforeSize) {
        out.push_back(item("按色号查询", p + "sehao"));
        out.push_back(item("按尺码查询", p + "chima"));
    } else {
        out.push_back(item("按尺码查询", p + "chima"));
        out.push_back(item("按色号查询", p + "sehao"));
    }
    out.push_back(item("按条码查询", p + "barcode"));
    out.push_back(item(k.multiCaption, p + "barcodes"));
    out.push_back(item("按日期查询", p + "month"));
    out.push_back(item(k.name + "综合查询", k.combined));
    out.push_back(item(k.name + "排行统计", k.ranking));
    // Closes the query submenu before the chart is added, which makes the chart a neighbour of the
    // document item instead of a query.
    out.push_back(endMenu());
    out.push_back(item(k.name + "图形分析", k.chart));
}

std::vector<MenuEntry> build()
{
    std::vector<MenuEntry> e{
        menu("系统[&S]", "mnuSystem"),
        item("系统设置", "config", Gate::SystemlookOrAdmin),
        dependent("清空数据库", "ClearDataForm", Gate::Admin),
        separator(),
        dependent("设置助手", "setagent"),
        command("显示助手", "显示助手"),
        command("隐藏助手", "隐藏助手"),
        separator(),
        command("退出系统", "mnuFileExit"),
        endMenu(),

        menu("基本资料[&B]", "mnuBase"),
        item("供应商资料", "supplier_base_form", Gate::Baselook),
        item("经销商资料", "saler_base_form", Gate::Baselook),
        item("专柜资料", "zhuangui_base_form", Gate::Baselook),
        item("公司资料", "company_base", Gate::Baselook),
        separator(),
        item("条码价格表", "Barcode_Price", Gate::PricelookOrAdmin),
        {Kind::Window, "打印吊牌", "打印吊牌", "PrintForm"},
        separator(),
        item("vip用户", "VipForm", Gate::Viplook),
        item("数据传输(条码价格对照表)", "shujuchuanshu", Gate::Link),
        endMenu(),
    };

    for (const BusinessMenu& b : businessMenus()) {
        e.push_back(menu(b.caption, b.objectName));
        for (int i = 0; i < b.kinds.size(); ++i) {
            // Separators go between kinds only, so a menu neither starts nor ends with one.
            if (i > 0) e.push_back(separator());
            appendKind(e, b.kinds[i]);
        }
        // Closes the business menu itself; appendKind has already closed its own submenu.
        e.push_back(endMenu());
    }

    // Kept apart from the first block because the business menus must come between them. In 财务管理
    // the gate sits on the menu alone and its items carry none, so an item moved to another menu
    // would lose that protection.
    const std::vector<MenuEntry> rest{
        menu("库存管理", "mnuKucun"),
        item("公司库存", "company_kc_form"),
        item("专柜库存", "zhuangui_kc_form"),
        item("经销商库存", "saler_kc_form"),
        separator(),
        item("公司库存期初值", "company_in_kc", Gate::Admin),
        item("专柜库存期初值", "zhuangui_init_kc", Gate::Admin),
        item("经销商库存期初值", "saler_init_kc", Gate::Admin),
        separator(),
        item("公司期初库存统计", "company_in_kc_query"),
        item("专柜期初库存统计", "zhuangui_init_kc_query"),
        item("经销商期初库存查询", "saler_init_kc_query"),
        separator(),
        dependent("设置安全库存", "set_safekucuen"),
        item("历史纪录跟踪查询", "history_query_new"),
        item("历史记录按多条码跟踪查询 ", "history_query_allcode"),
        endMenu(),

        menu("财务管理[&C]", "mnuCaiwu", Gate::Cwlook),
        item("专柜应付款", "zhuangui_yfk_company"),
        item("专柜应收款", "zhuangui_ysk_saler"),
        separator(),
        item("经销商应付款", "saler_yfk_company"),
        item("经销商应收款", "saler_ysk_saler"),
        separator(),
        item("公司进货应付款", "company_in_cwnew"),
        item("应收员购款", "company_ysk_customer"),
        item("应收专柜款", "company_ysk_zhuangui"),
        item("应收经销商款", "company_ysk_saler"),
        separator(),
        item("公司进货应付款明细查询统计", "company_ysk_cwquery"),
        item("公司应收专柜款明细查询统计", "company_ysk_zhuangui_company"),
        item("公司应收员购款明细查询统计", "company_ysk_work_company"),
        item("公司应收经销商款明细查询统计", "company_ysk_saler_company"),
        item("专柜进货应付款明细查询统计", "zhuangui_yfk_company_company"),
        item("专柜销售应收款明细查询统计", "zhuangui_ysk_saler_company"),
        item("经销商进货应付款明细查询统计", "saler_yfk_company_company"),
        item("经销商销售应收款明细查询统计", "saler_ysk_saler_company"),
        endMenu(),

        menu("窗口[&W]", "mnuWindow"),
        command("工具栏", "mnuViewToolbar"),
        command("状态栏", "mnuViewStatusBar"),
        endMenu(),

        menu("帮助[&H]", "mnuHelp"),
        command("目录", "mnuHelpContents"),
        {Kind::Window, "导航系统", "导航系统", "daohang", Gate::None, "F4"},
        command("关于", "mnuHelpAbout"),
        endMenu(),
    };
    e.insert(e.end(), rest.begin(), rest.end());
    return e;
}

} // namespace

const std::vector<MenuEntry>& mainMenuEntries()
{
    // Built on the first call and unchanged afterwards, so references to entries stay valid and a
    // later change of rights does not alter the list.
    static const std::vector<MenuEntry> entries = build();
    return entries;
}

} // namespace shell
