// Every registered document member against the account set it works on:
// the tables and columns it names exist, the tables copied into one another
// share one column list, its print slots are those of its template, its
// import row agrees with it, and its menu item opens it. A descriptor that
// drifts from the schema fails here rather than at a user's confirmation.
#include "documents/delivery.h"
#include "documents/documentwindows.h"
#include "documents/import_kinds.h"
#include "documents/layouts.h"
#include "documents/members.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "platform/report/template.h"
#include "shell/menus.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <algorithm>
#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QMetaObject>
#include <QSet>
#include <QWidget>
#include <functional>
#include <utility>

using namespace documents;

namespace {

QSet<QString> folded(const QStringList& names)
{
    QSet<QString> out;
    for (const QString& n : names) out << n.toCaseFolded();
    return out;
}

void needColumns(db::Database& main, const QString& table, const QStringList& columns, QStringList& faults)
{
    if (!main.tableExists(table)) {
        faults << QStringLiteral("no table %1").arg(table);
        return;
    }
    const QSet<QString> have = folded(main.columns(table));
    for (const QString& c : columns) // an absent party role names no column ("")
        if (!c.isEmpty() && !have.contains(c.toCaseFolded())) faults << QStringLiteral("%1: no column %2").arg(table, c);
}

QStringList fields(const QList<GridColumn>& grid)
{
    QStringList out;
    for (const GridColumn& c : grid) out << c.field;
    return out;
}

// The report_head slots a template prints.
QSet<QString> templateSlots(const report::Template& t)
{
    QSet<QString> out;
    for (const auto* rows : {&t.headRows, &t.totalRows})
        for (const report::ItemRow& row : *rows)
            for (const report::Item& i : row)
                if (i.kind == report::Item::Kind::Head) out << i.column.toCaseFolded();
    if (!t.nameColumn.isEmpty()) out << t.nameColumn.toCaseFolded();
    return out;
}

// The stock table of a book and its layout.
std::pair<QString, QStringList> stockTable(Book b)
{
    switch (b) {
    case Book::Company: return {"company_kc_body", layout::kCompanyStock};
    case Book::Counter: return {"zhuangui_kc_body", layout::kCounterStock};
    case Book::Distributor: return {"saler_kc_body", layout::kCounterStock};
    }
    return {};
}

// The faults of one member against the schema, its template and its import
// row; empty when it conforms.
QStringList memberFaults(db::Database& main, const QString& programFolder, const DocumentFormMember& m)
{
    QStringList faults;
    // Heads: what the service reads and writes, and the head grid.
    needColumns(main, m.headTable,
                QStringList{"no1", "table1", m.dateColumn, m.party.headColumn, "name", "flag", "w_moneny", "f_moneny",
                            "memo"} + fields(m.headGrid),
                faults);
    // Lines: the layout, the merge key, the price model's columns and the grid.
    QStringList lineNeeds = m.lineColumns + m.mergeKey + fields(m.lineGrid) << m.party.lineColumn;
    if (m.lineDiscount()) lineNeeds << "discount";
    if (m.price == PriceModel::ListAndCharged) lineNeeds << "x_price";
    needColumns(main, m.lineTable, lineNeeds, faults);
    // Whole-row copies: the line, posted-line and scratch tables hold the
    // layout's columns in its order, and the stock table of each leg's book
    // the stock layout of that book.
    for (const QString& t : {m.lineTable, m.postedLineTable, m.reversalScratch}) {
        if (t.isEmpty() || !main.tableExists(t)) continue;
        if (main.columns(t) != m.lineColumns) faults << QStringLiteral("%1: columns differ from the line layout").arg(t);
    }
    for (const StockLeg& leg : m.legs) {
        const auto [table, columns] = stockTable(leg.book);
        if (main.columns(table) != columns) faults << QStringLiteral("%1: columns differ from the stock layout").arg(table);
    }
    if (m.party.present()) needColumns(main, m.party.table, {m.party.key, m.party.name}, faults);
    // A kind that holds pending quantities reads its unposted lines as its
    // lines less their posted copies.
    for (const StockLeg& leg : m.legs)
        if (leg.pendingSign && m.postedLineTable.isEmpty()) faults << "pending leg without posted lines";

    // Print: every slot the member fills is a column of report_head that the
    // template prints, and the template prints nothing the member leaves empty.
    QSet<QString> filled;
    for (const auto& slot : m.printHeader) filled << slot.first.toCaseFolded();
    needColumns(main, "report_head", QStringList(filled.begin(), filled.end()), faults);
    try {
        const QSet<QString> printed =
            templateSlots(report::loadTemplate(report::templateFile(programFolder, m.reportTemplate)));
        for (const QString& s : filled - printed) faults << QStringLiteral("%1: slot %2 not printed").arg(m.reportTemplate, s);
        for (const QString& s : printed - filled) faults << QStringLiteral("%1: slot %2 not filled").arg(m.reportTemplate, s);
    } catch (const std::exception&) {
        faults << QStringLiteral("no template %1").arg(m.reportTemplate);
    }

    // Import: the member's row writes its lines into its table.
    if (!m.import.kind.isEmpty()) {
        const ImportKind* k = findImportKind(m.import.kind);
        if (!k || k->finish != ImportFinish::DocumentLines || !k->document || &k->document() != &m ||
            k->lineTable != m.lineTable || k->window != m.window)
            faults << QStringLiteral("import row %1 disagrees").arg(m.import.kind);
        needColumns(main, m.import.tempTable, {"barcode", "memo", "amount"}, faults);
    }
    return faults;
}

// Opens each member's window in turn, checks it and closes it again;
// `shown` holds every member's expected value by window name.
void forEachMemberWindow(const QMap<QString, QString>& shown,
                         const std::function<void(QWidget*, const QString&)>& check)
{
    ASSERT_EQ(shown.size(), documentMembers().size());
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        QWidget* w = shell::openWindow(m.window);
        ASSERT_NE(w, nullptr);
        check(w, shown.value(m.window));
        shell::unloadAllWindows();
    }
}

class MemberConformanceTest : public testkit::TovalinTest {
protected:
    void TearDown() override { shell::unloadAllWindows(); }
};

TEST_F(MemberConformanceTest, EveryMemberAgreesWithSchemaTemplateAndImport)
{
    ASSERT_FALSE(documentMembers().isEmpty());
    for (MemberOf member : documentMembers())
        EXPECT_EQ(memberFaults(fx.main(), fx.programFolder(), member()), QStringList()) << member().window.toStdString();
}

// What each member's line grid shows of one stored line: each figure column
// in the format its window gives it, and as stored where it gives none.
TEST_F(MemberConformanceTest, LineGridsShowEachFigureInItsFormat)
{
    const QList<QPair<QString, QVariant>> stored{{"price", 1500.0},  {"x_price", 1200.0},
                                                 {"discount", 0.8},  {"amount1", 1500.0},
                                                 {"summoneny", 1800000.0}};
    const QMap<QString, QString> shown{
        {"cycg_input_form", "price ￥1500.00 | amount1 1500 | summoneny ￥1,800,000.00"},
        {"zhuangui_form", "price ￥1500.00 | discount 80.00% | amount1 1500 | summoneny ￥1,800,000.00"},
        {"saler_form", "price ￥1500.00 | discount 0.8 | amount1 1500 | summoneny ￥1800000.00"},
        {"zhuanguisaler",
         "price ￥1,500.00 | x_price ￥1,200.00 | discount 80.00% | amount1 1,500 | summoneny ￥1,800,000.00"},
        {"saler_saleform", "price 1,500.00 | x_price 1,200.00 | discount 80.00% | amount1 1500 | summoneny 1,800,000.00"},
        {"worker_form",
         "price ￥1,500.00 | x_price ￥1,200.00 | discount 80.00% | amount1 1,500 | summoneny ￥1,800,000.00"},
        {"company_back_form", "amount1 1500 | price ￥1,500.00 | summoneny ￥1,800,000.00"},
        {"zhuangui_back_form", "amount1 1500 | price ￥1,500.00 | summoneny ￥1,800,000.00"},
        {"supplier_back_form", "amount1 1500 | price ￥1,500.00 | summoneny ￥1,800,000.00"},
        {"zhuangui_diaohuo", "price ￥1,500.00 | amount1 1500 | summoneny ￥1,800,000.00"},
        {"saler_diaohuo", "price ￥1,500.00 | amount1 1500 | summoneny ￥1,800,000.00"},
    };
    ASSERT_EQ(shown.size(), documentMembers().size());
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        QStringList cells;
        for (const GridColumn& c : m.lineGrid)
            for (const auto& [field, value] : stored)
                if (c.field == field) cells << field + u' ' + cellText(value, c.format);
        EXPECT_EQ(cells.join(" | "), shown.value(m.window)) << m.window.toStdString();
    }
}

// The captions of the head fields each window shows: serial number, date,
// the parties by role, the remark.
TEST_F(MemberConformanceTest, HeadCaptionsAreEachWindowsOwn)
{
    registerDocumentWindows();
    const QMap<QString, QString> shown{
        {"cycg_input_form", "流水号: | 进货日期 | 供应商"},
        {"zhuangui_form", "流水号： | 进货日期 | 专柜编号"},
        {"zhuanguisaler", "流水号： | 销售日期 | 专柜编号"},
        {"saler_form", "流水号： | 进货日期 | 经销商"},
        {"worker_form", "流水号： | 购买日期 | 备注"},
        {"company_back_form", "流水号： | 退货时间 | 供应商"},
        {"saler_saleform", "流水号： | 进货日期 | 经销商"},
        {"zhuangui_back_form", "流水号： | 退货时间 | 退货专柜"},
        {"zhuangui_diaohuo", "流水号： | 调货时间： | 调出专柜 | 调入专柜"},
        {"saler_diaohuo", "流水号： | 调货时间： | 调出经销商 | 调入经销商"},
        {"supplier_back_form", "流水号： | 退货时间 | 经销商"},
    };
    ASSERT_EQ(shown.size(), documentMembers().size());
    for (MemberOf member : documentMembers()) {
        const QString window = member().window;
        QWidget* w = shell::openWindow(window);
        ASSERT_NE(w, nullptr);
        QStringList captions;
        for (const char* name : {"Label1_0", "Label1_1", "Label1_3", "Label1_4", "Label3"})
            if (const auto* l = w->findChild<QLabel*>(name); l && !l->isHidden()) captions << l->text();
        EXPECT_EQ(captions.join(" | "), shown.value(window)) << window.toStdString();
        shell::unloadAllWindows();
    }
}

// The caption over the price box and the list price label PriceLab as the
// window opens: the price box holds the charged price (现价) where the list
// price stands beside it.
TEST_F(MemberConformanceTest, PriceBoxCaptionAndListPriceLabel)
{
    registerDocumentWindows();
    const QMap<QString, QString> shown{
        {"cycg_input_form", "单价"},         {"zhuangui_form", "价格"},          {"saler_form", "价格"},
        {"company_back_form", "单价"},       {"zhuangui_back_form", "单价"},     {"supplier_back_form", "单价"},
        {"zhuanguisaler", "现价 | ￥0.00"}, {"saler_saleform", "现价 | ￥0.00"}, {"worker_form", "现价 | ￥0.00"},
        {"zhuangui_diaohuo", "现价 | "},     {"saler_diaohuo", "现价 | "},
    };
    forEachMemberWindow(shown, [](QWidget* w, const QString& expected) {
        auto* price = w->findChild<QWidget*>("pricetxt");
        auto* boxes = qobject_cast<QGridLayout*>(price->parentWidget()->layout());
        ASSERT_NE(boxes, nullptr);
        int row = 0, column = 0, rows = 0, columns = 0;
        boxes->getItemPosition(boxes->indexOf(price), &row, &column, &rows, &columns);
        const auto* caption = qobject_cast<QLabel*>(boxes->itemAtPosition(row - 1, column)->widget());
        EXPECT_EQ(caption->objectName(), "pricetxt_caption");
        QString text = caption->text();
        if (const auto* list = w->findChild<QLabel*>("PriceLab")) text += " | " + list->text();
        EXPECT_EQ(text, expected);
    });
}

// The entry line as the clerk reads it, left to right: each caption over
// its box, the list price PriceLab in the row of the boxes under "原价".
TEST_F(MemberConformanceTest, EntryLineReadsLeftToRight)
{
    registerDocumentWindows();
    const QString sales = "条码 | 原价 | 现价 | 扣率 | 数量";
    const QMap<QString, QString> shown{
        {"cycg_input_form", "条码 | 单价 | 数量"},       {"zhuangui_form", "条码 | 价格 | 扣率 | 数量"},
        {"saler_form", "条码 | 价格 | 扣率 | 数量"},     {"company_back_form", "条码 | 单价 | 数量 | 备注"},
        {"zhuangui_back_form", "条码 | 单价 | 数量 | 备注"},    {"supplier_back_form", "条码 | 单价 | 数量 | 备注"},
        {"zhuanguisaler", sales},                        {"saler_saleform", sales},
        {"worker_form", sales},                          {"zhuangui_diaohuo", sales},
        {"saler_diaohuo", sales},
    };
    forEachMemberWindow(shown, [](QWidget* w, const QString& expected) {
        testkit::settle();
        auto* frame = w->findChild<QWidget*>("pricetxt")->parentWidget();
        QList<QLabel*> captions;
        for (QLabel* l : frame->findChildren<QLabel*>())
            if (l->objectName().endsWith("_caption") && !l->isHidden()) captions << l;
        std::sort(captions.begin(), captions.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        QStringList texts;
        for (QLabel* l : captions) {
            texts << l->text();
            // The box (or PriceLab) the caption names stands right under it.
            const QString boxName = l->objectName().chopped(QStringLiteral("_caption").size());
            auto* box = frame->findChild<QWidget*>(boxName);
            ASSERT_NE(box, nullptr) << boxName.toStdString();
            EXPECT_EQ(box->x(), l->x()) << boxName.toStdString();
            EXPECT_GT(box->y(), l->y()) << boxName.toStdString();
            EXPECT_EQ(box->geometry().center().y(), frame->findChild<QWidget*>("barcodetxt")->geometry().center().y())
                << boxName.toStdString() << " stands outside the row of the boxes";
        }
        EXPECT_EQ(texts.join(" | ").toStdString(), expected.toStdString());
    });
}

// 刷新 lists every head again, whichever list option is chosen, and leaves
// the chosen option chosen.
TEST_F(MemberConformanceTest, RefreshListsEveryHeadAndKeepsTheChosenOption)
{
    registerDocumentWindows();
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        fx.main().run(QStringLiteral("INSERT INTO %1 (table1, flag) VALUES ('P1', '是'), ('E1', NULL)").arg(m.headTable));
        shell::openWindow(m.window);
        testkit::click(testkit::control(m.window, "Option5")); // 未记帐
        QObject* heads = testkit::control(m.window, m.controls.headGrid);
        EXPECT_EQ(testkit::gridRows(heads), 1);
        testkit::click(testkit::toolbarKey(m.window, "toolbar", "reflash"));
        EXPECT_EQ(testkit::gridRows(heads), 2);
        EXPECT_TRUE(testkit::isChecked(testkit::control(m.window, "Option5")));
        shell::unloadAllWindows();
    }
}

TEST_F(MemberConformanceTest, ABrokenDescriptorIsFound)
{
    DocumentFormMember broken = deliveryKind();
    broken.lineColumns << "no_such_column";
    broken.headGrid << GridColumn{"no_such_head", "?"};
    broken.printHeader << qMakePair(QStringLiteral("Tel_in"), PrintSource::CompanyTel);
    fx.main().exec("ALTER TABLE zhuangui_kc_body ADD COLUMN stray TEXT");
    const QStringList faults = memberFaults(fx.main(), fx.programFolder(), broken);
    EXPECT_TRUE(faults.contains("zhuangui_head: no column no_such_head")) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults.contains("zhuangui_body: no column no_such_column"));
    EXPECT_TRUE(faults.contains("zhuangui_body_kc: columns differ from the line layout"));
    EXPECT_TRUE(faults.contains("zhuangui_kc_body: columns differ from the stock layout"));
    EXPECT_TRUE(faults.contains("inzhuangui.rpt: slot tel_in not printed"));
    // The copy is no registered member: its import row is the original's.
    EXPECT_TRUE(faults.contains("import row zhuanguiin disagrees"));
}

TEST_F(MemberConformanceTest, EachMembersMenuItemOpensItsWindow)
{
    registerDocumentWindows();
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        bool inMenu = false;
        for (const shell::MenuEntry& e : shell::mainMenuEntries())
            inMenu = inMenu || (e.window == m.window && e.objectName == "mnu_" + m.window);
        EXPECT_TRUE(inMenu);
        QWidget* w = shell::openWindow(m.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), m.window);
        EXPECT_EQ(w->windowTitle(), m.caption);
        // The import calls the window back through this slot.
        EXPECT_GE(w->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(
                      (m.import.callback + "()").toLatin1().constData())),
                  0);
    }
}

} // namespace
