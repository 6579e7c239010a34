// The icon of each OK box, as a user meets it in a fresh set: a box whose
// window names no icon for it shows none; the few that name one show it.
// One row per box and window, the query designs once over their members.
#include "documents/counter_sale.h"
#include "documents/counter_transfer.h"
#include "documents/distributor_transfer.h"
#include "documents/employee_purchase.h"
#include "documents/query_kinds.h"
#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "program_test.h"
#include "queries/line_query_member.h"
#include "queries/multi_barcode_member.h"
#include "queries/ranking_member.h"
#include "queries/trend_member.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <functional>
#include <map>

namespace {

using msgbox::Icon;

// A user's step that ends in a box: a toolbar key or a button of a window,
// after what the user did before it in the window opened.
struct Step {
    QString window, toolbar, key; // no toolbar: `key` names a button
    std::function<void()> before = {};
};

struct Box {
    Step step;
    QString text;
    Icon icon;
};

std::string iconName(Icon icon)
{
    switch (icon) {
    case Icon::None: return "none";
    case Icon::Information: return "information";
    case Icon::Question: return "question";
    case Icon::Warning: return "warning";
    case Icon::Critical: return "critical";
    }
    return "?";
}

class PlainBoxesTest : public ProgramTest {
protected:
    // A sale's entry confirmed without a quantity: a new document of the
    // party 甲 (where it has one), an article in 甲's stock looked up.
    Step saleWithoutQuantity(const documents::DocumentFormMember& k)
    {
        const QString barcode = k.prefix; // an article of its own
        fx.addArticle(barcode, "外套", "100.00", "40.00");
        const QString party = k.party.present() ? "1" : "";
        if (k.party.present())
            fx.main().run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1, '甲')").arg(k.party.table, k.party.key, k.party.name));
        fx.main().run(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                     "VALUES ('0', ?, ?, 40, 10, 400)")
                          .arg(documents::StockBook::stockTable(k.legs.front().book)),
                      {barcode, party});
        return {k.window, "Toolbar2", "ok", [this, &k, barcode] {
                    fx.messages().answerYes();
                    testkit::click(testkit::toolbarKey(k.window, "toolbar", "add"));
                    if (k.party.present()) testkit::set(testkit::control(k.window, k.controls.partyCombo), "1|甲");
                    testkit::set(testkit::control(k.window, "barcodetxt"), barcode);
                }};
    }

    // Takes each step in a window of its own and compares the one box it shows.
    void expectBoxes(const QList<Box>& boxes)
    {
        for (const Box& b : boxes) {
            SCOPED_TRACE(b.step.window.toStdString() + " " + b.step.key.toStdString());
            testkit::openWindow(b.step.window);
            if (b.step.before) b.step.before();
            fx.messages().clear();
            testkit::click(b.step.toolbar.isEmpty()
                               ? testkit::control(b.step.window, b.step.key)
                               : static_cast<QObject*>(testkit::toolbarKey(b.step.window, b.step.toolbar, b.step.key)));
            ASSERT_EQ(fx.messages().shown().size(), 1u) << fx.messages().texts().join('|').toStdString();
            const msgbox::Shown& shown = fx.messages().shown().front();
            EXPECT_EQ(shown.text, b.text);
            EXPECT_EQ(iconName(shown.icon), iconName(b.icon));
            EXPECT_EQ(shown.buttons, msgbox::Buttons::Ok);
            testkit::closeWindow(b.step.window);
        }
    }
};

TEST_F(PlainBoxesTest, TheDocumentQueryFramesBoxesShowNoIcon)
{
    using namespace documents;
    const QueryKind* kinds[]{&purchaseQueryKind(),         &deliveryQueryKind(),          &companyReturnQueryKind(),
                             &counterSaleQueryKind(),      &distributorDeliveryQueryKind(), &distributorSaleQueryKind(),
                             &counterReturnQueryKind(),    &distributorReturnQueryKind(), &employeePurchaseQueryKind(),
                             &counterTransferQueryKind(),  &distributorTransferQueryKind()};
    QList<Box> boxes;
    for (const QueryKind* k : kinds) {
        boxes << Box{{k->window, "Toolbar2", "sql"}, k->noHeadMessage, Icon::None};
        if (!k->reportTemplate.isEmpty()) boxes << Box{{k->window, "Toolbar2", "print"}, "没有可打印的单！", Icon::None};
    }
    expectBoxes(boxes);

    // A head of the one party on file, without lines: the run ends with its own box.
    for (const char* base : {"supplier_base", "zhuangui_base", "saler_base"})
        fx.main().run(QStringLiteral("INSERT INTO %1 (name) VALUES ('甲')").arg(base));
    for (const QueryKind* k : kinds) {
        const DocumentKind& d = *k->source.kind;
        if (d.party.present())
            fx.main().run(QStringLiteral("INSERT INTO %1 (table1, %2) VALUES ('N1', ?)").arg(d.headTable, d.party.headColumn),
                          {d.party1.present() ? "甲" : "1"});
        else
            fx.main().run(QStringLiteral("INSERT INTO %1 (table1) VALUES ('N1')").arg(d.headTable));
    }
    boxes.clear();
    for (const QueryKind* k : kinds) boxes << Box{{k->window, "Toolbar2", "sql"}, "查询结束！", Icon::None};
    expectBoxes(boxes);
}

TEST_F(PlainBoxesTest, TheLineAndMultiBarcodeQueriesBoxesShowNoIconButTheBarcodeListsOwn)
{
    QList<Box> boxes;
    for (const queries::LineQueryMember& m : queries::lineQueryMembers())
        boxes << Box{{m.window, "Toolbar2", "sql"}, "没有查询记录！", Icon::None}
              << Box{{m.window, "Toolbar2", "print"}, "没有可打印的单！", Icon::None};
    for (const queries::MultiBarcodeMember& m : queries::multiBarcodeMembers())
        boxes << Box{{m.window, "Toolbar2", "sql"}, "没有查询记录！", Icon::None}
              << Box{{m.window, "Toolbar2", "print"}, "没有可打印的单！", Icon::None}
              << Box{{m.window, "", "cmdNext"}, "请选择条码", Icon::Information}
              << Box{{m.window, "", "cmdPre"}, "请先选择要删除的条码", Icon::Question};
    for (const queries::RankingMember& m : queries::rankingMembers())
        boxes << Box{{m.window, "Toolbar2", "print"}, "没有可打印的单！", Icon::None};
    expectBoxes(boxes);
}

TEST_F(PlainBoxesTest, TheOtherWindowsBoxesShowTheIconTheirWindowNames)
{
    QList<Box> boxes{
        {{"supplier_base_form", "Toolbar2", "del"}, "没有可以删除的记录", Icon::Information},
        {{"company_in_kc", "Toolbar2", "del"}, "没有可以删除的记录", Icon::Information},
        {{"VipForm", "", "cmdedit"}, "没有记录可以修改", Icon::Information},
        {{"safesetquery", "", "cmdNext"}, "请选择条码", Icon::Information},
    };
    for (const documents::DocumentFormMember* k :
         {&documents::counterSaleKind(), &documents::distributorSaleKind(), &documents::employeePurchaseKind()})
        boxes << Box{saleWithoutQuantity(*k), "请输入出货的数量", Icon::Warning};
    // The trend charts' box for a chart of no rows, as each window words it.
    const std::map<QString, QString> emptyChart{
        {"Company_Graph_form", "无数据，请选择供应商！"},
        {"zhuangui_Graph", "无数据,请选择专柜！"},
        {"Saler_Graph_form", "无数据，请选择经销商！"},
        {"zhuangui_salerGraph", "无数据，请选择专柜！"},
        {"Work_Graph_Form", "无数据，请选择时间段！"},
        {"saler_saleGraph", "无数据，请选择经销商！"},
        {"zhuangui_back_graph_form", "无数据，请选择专柜！"},
        {"company_back_graph_form", "无数据，请选择供应商！"},
        {"saler_back_graph_form", "无数据，请选择经销商！"},
        {"zhuangui_diaohuogrp", "无数据，请选择 专柜！"},
        {"saler_diaohuogrp", "无数据，请选择经销商！"},
    };
    QStringList trendWindows;
    for (const queries::TrendMember& m : queries::trendMembers()) trendWindows << m.window;
    QStringList listed;
    for (const auto& [window, text] : emptyChart) {
        listed << window;
        boxes << Box{{window, "Toolbar1", "next"}, text, Icon::Critical};
    }
    trendWindows.sort();
    listed.sort();
    EXPECT_EQ(listed, trendWindows) << "a trend window without its box here, or one here that is gone";
    expectBoxes(boxes);
}

} // namespace
