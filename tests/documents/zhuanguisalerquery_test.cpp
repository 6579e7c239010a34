// The counter sales combined query window over a few sales: its menu item
// and the grid's list and charged price.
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

// Checks that the counter sales query can be reached from the main menu and that its grid keeps
// list price and charged price in separate columns. SetUp stores lines whose list price is 100
// throughout and whose charged price is derived from money and quantity, so a mix-up of the two
// columns shows in the cell that is read. This one name serves to match the menu entry, open the
// window and find its controls.
const char* const kWindow = "zhuanguisalerquery";

class CounterSaleQueryTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        auto& db = fx.main();
        // Numbered 1 to 3 by insertion, which is what the heads' counter values refer to.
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
        // The position of a head in this list is the no1 its lines use, so "3" is the reversal of
        // "2".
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
        // The charged price is money / qty and the discount that price over 100: 160 / 2 = 80 and
        // 0.8. For the reversal both signs cancel, -240 / -3 = 80. A quantity of zero would divide
        // by zero.
        for (const auto& l : lines)
            db.run("INSERT INTO zhuangui_body_sale (no1, barcode, idname, m_sehao, m_huohao, price, x_price, discount, "
                   "amount1, summoneny) VALUES (?, ?, '', ?, ?, 100, ?, ?, ?, ?)",
                   {l.no1, l.barcode, QString::fromUtf8(l.colour), QString::fromUtf8(l.name), l.money / l.qty,
                    l.money / l.qty / 100, l.qty, l.money});
    }

    // Needs the window to be open already, since it looks up the key on its toolbar.
    void run() { testkit::click(testkit::toolbarKey(kWindow, "Toolbar2", "sql")); }
};

TEST_F(CounterSaleQueryTest, MenuOpensTheWindowWithListAndChargedPrice)
{
    registerDocumentWindows();
    QStringList captions;
    // Collecting the captions of all matching entries lets the comparison fail both when the item
    // is missing and when it appears twice.
    for (const shell::MenuEntry& e : shell::mainMenuEntries())
        if (e.window == kWindow) captions << e.caption;
    EXPECT_EQ(captions, QStringList{"专柜销售综合查询"});
    auto* w = qobject_cast<zhuanguisalerquery*>(testkit::openWindow(kWindow));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "专柜销售查询");
    auto* grid = qobject_cast<QTableView*>(testkit::control(kWindow, "DBGrid1"));
    run();
    // An ASSERT, because the column numbers up to 16 used below make sense only with this layout.
    ASSERT_EQ(grid->model()->columnCount(), 17);
    QStringList columns;
    for (int c : {11, 12, 13, 16}) columns << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(columns, QStringList({"原价", "现价", "扣率", "购买日期"}));
    // Column 12 is the charged price; 100 here would mean that the list price had been put in its
    // place.
    EXPECT_EQ(grid->model()->index(0, 12).data().toString(), "￥80.00");
    shell::unloadAllWindows();
}

} // namespace
