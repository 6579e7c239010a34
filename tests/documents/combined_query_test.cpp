// The purchase combined query: each kind's rounding of the totals, and the
// window's totals, print and long results over a small set of documents.
// The criteria of every member are one table in query_criteria_test.cpp.
#include "documents/combined_query.h"
#include "documents/purchase.h"
#include "documents/counter_transfer.h"
#include "documents/distributor_transfer.h"
#include "documents/documentwindows.h"
#include "documents/query_form.h"
#include "documents/query_kinds.h"
#include "documents/zhuangui_query.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "shell/windowregistry.h"
#include "testkit/documents.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QTableView>

using namespace documents;

namespace {

class CombinedQueryTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        testkit::addSupplierDocuments(fx.main(), purchaseKind(), {"甲服饰", "乙服饰", "丙_公司"},
                                      {{"GSJH00001", "2026-03-01", "1", QVariant()},
                                       {"GSJH00002", "2026-03-05", "2", QStringLiteral("是")},
                                       {"GSJH00003", "2026-03-10", "1", QStringLiteral("冲")},
                                       {"GSJH00004", "2026-03-10", "", QVariant()}},
                                      {{"1", "A001", "红", 10, 2},
                                       {"1", "B002", "蓝", 5, 1},
                                       {"2", "A002", "红", 10, 3},
                                       {"3", "A001", "红", 10, -2},
                                       {"4", "C003", "", 1, 1}});
    }
};

// The totals read each work row as the grid shows it: a text amount by its
// leading number; the delivery query rounds each line's money to cents, the
// purchase query sums it as it stands.
TEST_F(CombinedQueryTest, TotalsFollowEachKindsRoundingRule)
{
    const struct {
        const char* what;
        const QueryKind& kind;
        const char *quantity, *money;
    } cases[] = {{"purchase", purchaseQueryKind(), "7", "￥3.85"}, {"delivery", deliveryQueryKind(), "7", "￥3.86"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString insert = QStringLiteral("INSERT INTO %1 (amount1, summoneny) VALUES (?, ?)").arg(c.kind.source.workTable);
        fx.main().run(QStringLiteral("DELETE FROM %1").arg(c.kind.source.workTable));
        const QVariantList amounts{QStringLiteral("2件"), 1.0, QStringLiteral(" 4 "), QVariant()};
        const QVariantList money{0.125, 0.125, QStringLiteral("3.6元"), QVariant()};
        for (qsizetype i = 0; i < amounts.size(); ++i) fx.main().run(insert, {amounts[i], money[i]});
        const Totals t = CombinedQueryService(fx.main(), c.kind).totals();
        EXPECT_EQ(t.quantityText, c.quantity);
        EXPECT_EQ(t.moneyText, c.money);
    }
}

// Every member's copy, grid, panel and print name columns its tables have:
// the work table takes the kind's lines with this member's stamps.
TEST_F(CombinedQueryTest, EveryMemberNamesColumnsOfItsTables)
{
    const QueryKind* kinds[]{&purchaseQueryKind(),        &deliveryQueryKind(),          &companyReturnQueryKind(),
                             &counterSaleQueryKind(),     &distributorDeliveryQueryKind(), &distributorSaleQueryKind(),
                             &counterReturnQueryKind(),   &distributorReturnQueryKind(), &employeePurchaseQueryKind(),
                             &counterTransferQueryKind(), &distributorTransferQueryKind()};
    auto missing = [this](const QString& table, const QStringList& wanted) {
        const QStringList have = fx.main().columns(table);
        QStringList out;
        for (const QString& c : wanted)
            if (!have.contains(c, Qt::CaseInsensitive)) out << table + u'.' + c;
        return out;
    };
    for (const QueryKind* k : kinds) {
        const KindSource& s = k->source;
        QStringList shown, headSlots;
        for (const auto& c : s.grid) shown << c.field;
        for (const auto& slot : k->printHeader) headSlots << slot.first;
        QStringList absent = missing(s.kind->lineTable, s.kind->lineColumns) + missing(s.workTable, s.workColumns());
        absent += missing(s.workTable, shown);
        if (s.partyMode != PartyStamp::None) absent += missing(s.kind->headTable, {s.kind->party.headColumn});
        if (s.panel.present()) {
            absent += missing(s.panel.table, s.panel.fields);
            absent += missing(s.workTable, s.panel.hasReceiving() ? QStringList{s.panel.workKey, s.panel.receivingWork}
                                                                  : QStringList{s.panel.workKey});
        }
        if (!k->reportTemplate.isEmpty()) absent += missing(QStringLiteral("report_head"), headSlots);
        EXPECT_EQ(absent, QStringList()) << k->window.toStdString();
    }
}

class QueryWindowTest : public CombinedQueryTest {
protected:
    void SetUp() override
    {
        CombinedQueryTest::SetUp();
        registerDocumentWindows();
        w = qobject_cast<query_form*>(testkit::openWindow("query_form"));
        ASSERT_TRUE(w);
    }
    void TearDown() override { shell::unloadAllWindows(); }
    void set(const char* control, const QString& text) { testkit::set(testkit::control("query_form", control), text); }
    QString text(const char* control) { return testkit::text(testkit::control("query_form", control)); }
    void click(const char* key) { testkit::click(testkit::toolbarKey("query_form", "Toolbar2", key)); }

    query_form* w = nullptr;
};

// A run that finds no head leaves the criteria the print shows as the last
// run that found heads left them.
TEST_F(QueryWindowTest, ARunWithoutHeadsKeepsTheStoredCriteria)
{
    set("barcodecom", "A00");
    click("sql");
    set("namecom", "无此");
    click("sql");
    EXPECT_EQ(fx.messages().last(), "没有查询记录！");
    EXPECT_EQ(w->storedCriteria().barcode, "A00");
}

TEST_F(QueryWindowTest, AResultOfThousandsOfLinesOpensOnItsFirstChunkWithTotalsOverAll)
{
    // 3,000 more lines in one document: the grid holds one chunk of them,
    // while the totals, counted in SQL, cover every line found.
    fx.main().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                   "INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) "
                   "SELECT '1', printf('D%05d', i), 2, 1, 2 FROM n");
    set("barcodecom", "D");
    click("sql");
    auto* grid = qobject_cast<QTableView*>(testkit::control("query_form", "DBGrid1"));
    ASSERT_TRUE(grid);
    auto* model = qobject_cast<db::QueryModel*>(grid->model());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->rowCount(), db::QueryModel::kChunk);
    EXPECT_EQ(model->totalRows(), 3000);
    EXPECT_EQ(text("amountlab"), "3,000");
    EXPECT_EQ(text("MonenyLab"), "￥6,000.00");
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "D00001");
    // Reading the whole grid, as a user scrolling to its end would, fetches the rest.
    EXPECT_EQ(testkit::gridRows(grid), 3000);
    EXPECT_EQ(testkit::gridCell(grid, 3000, 1), "D03000");
}

} // namespace
