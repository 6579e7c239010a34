// The counter sales combined query window over a few sales: its menu item,
// columns, messages, totals, party panel and print.
#include "documents/documentwindows.h"
#include "documents/zhuanguisalerquery.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/menus.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QTableView>

using namespace documents;

namespace {

const char* const kWindow = "zhuanguisalerquery";

class CounterSaleQueryTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        for (const char* name : {"东区专柜", "西区专柜", "南店"})
            db.run("INSERT INTO zhuangui_base (name) VALUES (?)", {QString::fromUtf8(name)});
        const struct {
            const char* number;
            const char* date;
            const char* counter;
            QVariant flag;
        } heads[] = {{"ZGXS00001", "2026-03-01", "1", QVariant()},
                     {"ZGXS00002", "2026-03-05", "2", QStringLiteral("是")},
                     {"ZGXS00002_1", "2026-03-05", "2", QStringLiteral("冲")},
                     {"ZGXS00004", "2026-03-10", "3", QVariant()}};
        for (const auto& h : heads)
            db.run("INSERT INTO zhuangui_head_sale (table1, date, id, flag) VALUES (?, ?, ?, ?)",
                   {h.number, h.date, h.counter, h.flag});
        // Lines sold under their list price: x_price 80 of 100.
        const struct {
            const char* no1;
            const char* barcode;
            const char* colour;
            const char* name;
            double qty, money;
        } lines[] = {{"1", "A001", "红", "外套", 2, 160},    {"1", "B002", "蓝", "长裤", 1, 80},
                     {"2", "A002", "红", "外套", 3, 240},    {"3", "A002", "红", "外套", -3, -240},
                     {"4", "C003", "", "外套", 1, 0.004}, {"4", "D004", "", "外套", 1, 0.004}};
        for (const auto& l : lines)
            db.run("INSERT INTO zhuangui_body_sale (no1, barcode, idname, m_sehao, m_huohao, price, x_price, discount, "
                   "amount1, summoneny) VALUES (?, ?, '', ?, ?, 100, ?, ?, ?, ?)",
                   {l.no1, l.barcode, QString::fromUtf8(l.colour), QString::fromUtf8(l.name), l.money / l.qty,
                    l.money / l.qty / 100, l.qty, l.money});
    }

    QString text(const char* box) { return testkit::text(testkit::control(kWindow, box)); }
    void run() { testkit::click(testkit::toolbarKey(kWindow, "Toolbar2", "sql")); }
    QString panel()
    {
        QStringList out;
        for (const char* box : {"zhuanguiidtxt", "zhuanguinametxt", "zhuanguiteletxt", "zhuanguiaddrtxt"}) out << text(box);
        return out.join(u'/');
    }
};

TEST_F(CounterSaleQueryTest, MenuOpensTheWindowWithListAndChargedPrice)
{
    registerDocumentWindows();
    QStringList captions;
    for (const shell::MenuEntry& e : shell::mainMenuEntries())
        if (e.window == kWindow) captions << e.caption;
    EXPECT_EQ(captions, QStringList{"专柜销售综合查询"});
    auto* w = qobject_cast<zhuanguisalerquery*>(testkit::openWindow(kWindow));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "专柜销售查询");
    auto* grid = qobject_cast<QTableView*>(testkit::control(kWindow, "DBGrid1"));
    run();
    ASSERT_EQ(grid->model()->columnCount(), 17);
    QStringList columns;
    for (int c : {11, 12, 13, 16}) columns << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(columns, QStringList({"原价", "现价", "扣率", "购买日期"}));
    EXPECT_EQ(grid->model()->index(0, 12).data().toString(), "￥80.00");
    shell::unloadAllWindows();
}

TEST_F(CounterSaleQueryTest, MessagesTotalsPanelAndPrint)
{
    registerDocumentWindows();
    ASSERT_TRUE(testkit::openWindow(kWindow));
    EXPECT_EQ(text("amountlab"), "0");
    EXPECT_EQ(text("MonenyLab"), "￥0.00");
    fx.main().exec("UPDATE zhuangui_base SET tele = '021-1', address = '东街1号' WHERE zhuangui_id = 1");
    testkit::set(testkit::control(kWindow, "barcodecom"), "A00");
    run();
    EXPECT_TRUE(fx.messages().texts().isEmpty()); // lines found: no message
    EXPECT_EQ(text("amountlab"), "2");
    EXPECT_EQ(text("MonenyLab"), "￥160.00");
    EXPECT_EQ(panel(), "1/东区专柜/021-1/东街1号");
    auto* grid = qobject_cast<QTableView*>(testkit::control(kWindow, "DBGrid1"));
    grid->setCurrentIndex(grid->model()->index(2, 0));
    EXPECT_EQ(panel(), "2/西区专柜//");

    // The print carries the list price beside the charged amount, and the
    // criteria of the run, not the boxes as changed since.
    testkit::set(testkit::control(kWindow, "barcodecom"), "B");
    testkit::click(testkit::toolbarKey(kWindow, "Toolbar2", "print"));
    EXPECT_EQ(fx.main().value("SELECT fax_out || '/' || Num || '/' || Moneny FROM report_head").toString(),
              "A00/2/￥160.00");
    EXPECT_EQ(fx.main().value("SELECT price || '/' || summoneny FROM report_body WHERE barcode = 'A001'").toString(),
              "100.0/160.0");
    EXPECT_TRUE(report::lastReport().reportFile.endsWith("sql_sale.rpt"));
    EXPECT_TRUE(report::lastReport().text.contains("A001"));

    // Heads but no line: "查询结束！", an empty grid at zero.
    testkit::set(testkit::control(kWindow, "barcodecom"), "Z");
    run();
    EXPECT_EQ(fx.messages().last(), "查询结束！");
    EXPECT_EQ(text("MonenyLab"), "￥0.00");
    EXPECT_EQ(panel(), "///");
    // No head: its own message; the totals still describe the empty grid.
    testkit::set(testkit::control(kWindow, "barcodecom"), "");
    testkit::set(testkit::control(kWindow, "nocom"), "ZGXS99999");
    run();
    EXPECT_EQ(fx.messages().last(), "没有查询记录！");
    EXPECT_EQ(text("amountlab"), "0");
    EXPECT_EQ(panel(), "///");
    testkit::click(testkit::toolbarKey(kWindow, "Toolbar2", "print"));
    EXPECT_EQ(fx.messages().last(), "没有可打印的单！");

    // 清空 empties the criteria boxes and keeps the posted-state choice and the result.
    testkit::set(testkit::control(kWindow, "nocom"), "");
    testkit::set(testkit::control(kWindow, "jizhangtxt"), "已记帐");
    run();
    EXPECT_EQ(testkit::gridRows(grid), 2);
    testkit::set(testkit::control(kWindow, "sehaocom"), "红");
    testkit::click(testkit::toolbarKey(kWindow, "Toolbar2", "null"));
    EXPECT_EQ(text("sehaocom"), "");
    EXPECT_EQ(text("jizhangtxt"), "已记帐");
    EXPECT_EQ(testkit::gridRows(grid), 2);
    EXPECT_EQ(text("amountlab"), "0");
    shell::unloadAllWindows();
}

} // namespace
