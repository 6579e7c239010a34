#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "testkit/fixture.h"

#include <QTableView>

using testkit::TovalinTest;

namespace {

void fillNumbers(db::Database& d, int n)
{
    d.execScript("CREATE TABLE nums (n INTEGER, party TEXT)");
    db::Transaction t(d);
    for (int i = 1; i <= n; ++i) d.run("INSERT INTO nums VALUES (?, ?)", {i, QStringLiteral("p%1").arg(i % 3)});
    t.commit();
}

} // namespace

// A grid over a large work table opens on one chunk and reads the rest only
// as the view asks; the count comes from SQL, not from the rows read.
TEST_F(TovalinTest, QueryModelFetchesInChunksAndKeepsTheOrder)
{
    auto& m = fx.main();
    fillNumbers(m, 1000);
    db::QueryModel model(m);
    model.setQuery({"n"}, {"number"}, "nums", {}, "n DESC", {"party"});

    EXPECT_EQ(model.totalRows(), 1000);
    EXPECT_EQ(model.rowCount(), db::QueryModel::kChunk);
    EXPECT_TRUE(model.canFetchMore());
    while (model.canFetchMore()) model.fetchMore();
    ASSERT_EQ(model.rowCount(), 1000);
    for (int r : {0, 255, 256, 999}) EXPECT_EQ(model.data(model.index(r, 0)).toInt(), 1000 - r) << r;
    EXPECT_EQ(model.raw(2, "party").toString(), "p2"); // 998 % 3
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "number");
}

// Sorting a chunk's keys alone gives every chunk the rows and order that
// sorting the rows whole gives, ties of the sorted column included, with the
// condition's values bound for both reads of `from`.
TEST_F(TovalinTest, QueryModelByRowKeyReadsTheChunksSortingRowsWholeReads)
{
    auto& m = fx.main();
    fillNumbers(m, 900);
    const struct {
        QString from;
        QVariantList args;
        QString order;
    } cases[] = {{"nums", {}, "party, n"},
                 {"nums", {}, "party DESC, n"},
                 {"nums", {}, "n DESC"},
                 {"nums", {}, "n"},
                 {"nums WHERE party <> ? AND n > ?", {"p1", 20}, "party DESC, n"},
                 {"(SELECT n, party, n % 7 AS w FROM nums WHERE n <= ?)", {850}, "w, party, n"}};
    const auto everyRow = [](db::QueryModel& model) {
        while (model.canFetchMore()) model.fetchMore();
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r) out << model.raw(r, "n").toString() + model.raw(r, "party").toString();
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.from + " ORDER BY " + c.order).toStdString());
        db::QueryModel whole(m), byKey(m);
        whole.setQuery({"party"}, {"party"}, c.from, c.args, c.order, {"n"});
        byKey.setQuery({"party"}, {"party"}, c.from, c.args, c.order, {"n"}, "n");
        EXPECT_EQ(byKey.totalRows(), whole.totalRows());
        const QStringList expected = everyRow(whole);
        EXPECT_GT(expected.size(), 2 * db::QueryModel::kChunk);
        EXPECT_EQ(everyRow(byKey), expected);
    }
}

TEST_F(TovalinTest, QueryModelBindsItsConditionAndFormatsCells)
{
    auto& m = fx.main();
    fillNumbers(m, 30);
    db::QueryModel model(m);
    model.setFormatter([](int, const QVariant& v, int role) -> QVariant {
        if (role == Qt::DisplayRole) return QStringLiteral("#%1").arg(v.toInt());
        return {};
    });
    struct Case {
        QString party;
        int rows;
        QString first;
    } cases[] = {{"p0", 10, "#3"}, {"p1", 10, "#1"}, {"x' OR '1'='1", 0, ""}};
    for (const Case& c : cases) {
        model.setQuery({"n"}, {"n"}, "nums WHERE party = ?", {c.party}, "n");
        EXPECT_EQ(model.totalRows(), c.rows) << c.party.toStdString();
        EXPECT_EQ(model.rowCount(), c.rows) << c.party.toStdString();
        EXPECT_EQ(model.data(model.index(0, 0)).toString(), c.first) << c.party.toStdString();
    }
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore());
}

// A grid hides unused columns and renames some captions once; running the
// same query again (a new search, another order) must keep both, where a
// model reset would show every column again.
TEST_F(TovalinTest, QueryModelRunAgainKeepsTheViewsHiddenColumnsAndCaptions)
{
    auto& m = fx.main();
    fillNumbers(m, 300);
    db::QueryModel model(m);
    QTableView view;
    view.setModel(&model);
    model.setQuery({"n", "party"}, {"n", "party"}, "nums", {}, "n");
    view.setColumnHidden(0, true);
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("面料"));
    model.setQuery({"n", "party"}, {"n", "party"}, "nums WHERE party = ?", {"p1"}, "n DESC");
    EXPECT_EQ(model.totalRows(), 100);
    EXPECT_EQ(model.data(model.index(0, 0)).toInt(), 298);
    EXPECT_TRUE(view.isColumnHidden(0));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "面料");
}
