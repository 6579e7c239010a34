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

// rowid as the row key would read the first chunk again and again (a row
// read through the model's subquery carries none): it is refused where it
// is given, in any spelling, and the grid keeps what it showed.
TEST_F(TovalinTest, QueryModelRefusesRowidAsItsRowKey)
{
    auto& m = fx.main();
    fillNumbers(m, 600);
    db::QueryModel model(m);
    model.setQuery({"n"}, {"n"}, "nums WHERE party = ?", {"p1"}, "n");
    for (const char* key : {"rowid", "ROWID", " oid", "_rowid_"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(model.setQuery({"n"}, {"n"}, "nums", {}, "party, rowid", {}, key), std::invalid_argument);
        EXPECT_EQ(model.totalRows(), 200);
        EXPECT_EQ(model.data(model.index(0, 0)).toInt(), 1);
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

// A chunk read after the last row shown is, row for row, the chunk the
// whole statement gives at its place: over ties, descending orders, Nulls
// (first going up, last going down), text whose letter case the column's
// collation folds, values of mixed kinds, expressions with commas of their
// own, and conditions with values bound; an order that says where Nulls
// go is read as before.
TEST_F(TovalinTest, QueryModelReadsEachChunkAfterTheLastRowShown)
{
    auto& m = fx.main();
    m.execScript("CREATE TABLE t (k INTEGER PRIMARY KEY, a TEXT COLLATE NOCASE, b REAL, c)");
    {
        db::Transaction t(m);
        const QVariant kinds[] = {QVariant(), 3, 2.5, QStringLiteral("x"), QStringLiteral("X"), 3.0, QByteArray("\x01", 1)};
        for (int k = 1; k <= 1100; ++k) {
            const QVariant a = k % 11 == 0 ? QVariant() : QVariant(QStringLiteral("%1%2").arg(k % 2 ? "n" : "N").arg(k % 7));
            const QVariant b = k % 13 == 0 ? QVariant() : QVariant(double(k % 5) / 4);
            m.run("INSERT INTO t (k, a, b, c) VALUES (?, ?, ?, ?)", {k, a, b, kinds[k % 7]});
        }
        t.commit();
    }
    const struct {
        QString from;
        QVariantList args;
        QString order, key;
    } cases[] = {
        {"t", {}, "a, k", "k"},
        {"t", {}, "a DESC, k", "k"},
        {"t", {}, "b DESC, a ASC, k DESC", "k"},
        {"t", {}, "c, k", "k"},
        {"t", {}, "c DESC, b, k", "k"},
        {"t", {}, "k", "k"},
        {"t", {}, "k DESC", "k"},
        {"t", {}, "a COLLATE BINARY DESC, k", "k"},
        {"t", {}, "coalesce(b, a, 'z'), k DESC", "k"},
        {"t", {}, "a NULLS LAST, k", "k"},
        {"t WHERE b >= ? OR a IS NULL", {0.25}, "b, a DESC, k", "k"},
        {"(SELECT k AS row_, a, b, c FROM t WHERE c IS NOT ?)", {3}, "a DESC, row_", "row_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.from + " ORDER BY " + c.order).toStdString());
        // The rows the whole statement gives, in its order.
        QStringList expected;
        const QString& key = c.key;
        for (const auto& r : m.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(key, c.from, c.order), c.args))
            expected << r[0].toString();
        ASSERT_GT(expected.size(), 3 * db::QueryModel::kChunk);
        db::QueryModel model(m);
        model.setQuery({"a", "b"}, {"a", "b"}, c.from, c.args, c.order, {key}, key);
        EXPECT_EQ(model.totalRows(), expected.size());
        QStringList shown;
        while (true) {
            for (int r = int(shown.size()); r < model.rowCount(); ++r) shown << model.raw(r, key).toString();
            // Each chunk as it arrives.
            ASSERT_EQ(shown, expected.mid(0, shown.size()));
            if (!model.canFetchMore()) break;
            model.fetchMore();
        }
        EXPECT_EQ(shown.size(), expected.size());
    }
}

// Each chunk may be read either way, whichever costs less at its place: a
// chunk read by either form is the chunk the whole statement gives there,
// and the next one read after it by the other form goes on from its last
// row. Over the orders above with a WHERE and its values, at every chunk.
TEST_F(TovalinTest, QueryModelReadsAChunkAlikeByEitherForm)
{
    auto& m = fx.main();
    m.execScript("CREATE TABLE t (k INTEGER PRIMARY KEY, a TEXT COLLATE NOCASE, b REAL)");
    {
        db::Transaction t(m);
        for (int k = 1; k <= 1500; ++k)
            m.run("INSERT INTO t (k, a, b) VALUES (?, ?, ?)",
                  {k, k % 11 == 0 ? QVariant() : QVariant(QStringLiteral("%1%2").arg(k % 2 ? "n" : "N").arg(k % 7)),
                   k % 13 == 0 ? QVariant() : QVariant(double(k % 5) / 4)});
        t.commit();
    }
    using Form = db::QueryModel::Form;
    const struct {
        QString from;
        QVariantList args;
        QString order;
    } cases[] = {{"t", {}, "a, k"}, {"t", {}, "b DESC, a ASC, k DESC"}, {"t WHERE b >= ? OR a IS NULL", {0.25}, "b, a DESC, k"}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.from + " ORDER BY " + c.order).toStdString());
        std::vector<QVariantList> expected;
        for (const auto& r : m.rows(QStringLiteral("SELECT a, b, k FROM %1 ORDER BY %2").arg(c.from, c.order), c.args))
            expected.push_back(r.mid(0, 2));
        db::QueryModel model(m);
        model.setQuery({"a", "b"}, {"a", "b"}, c.from, c.args, c.order, {}, "k");
        QVariantList lastKey;
        for (int offset = 0; offset < int(expected.size()); offset += db::QueryModel::kChunk) {
            const std::vector<QVariantList> at(expected.begin() + offset,
                                               expected.begin() + std::min<std::size_t>(offset + db::QueryModel::kChunk, expected.size()));
            std::vector<QVariantList> read[2];
            for (const Form form : {Form::AfterRow, Form::ByOffset}) {
                const auto chunk = model.chunkQuery(offset, lastKey, form);
                EXPECT_EQ(chunk.keyed, form == Form::AfterRow);
                ASSERT_TRUE(chunk.valued);
                auto& rows = read[form == Form::ByOffset] = m.rows(chunk.sql, chunk.args);
                for (auto& row : rows) row.resize(2);
                EXPECT_EQ(rows, at) << offset;
            }
            // The next chunk goes on from this one's last row, read by whichever form.
            const auto chunk = model.chunkQuery(offset, lastKey, offset % 512 ? Form::AfterRow : Form::ByOffset);
            lastKey = m.rows(chunk.sql, chunk.args).back().mid(2);
        }
    }
}

// Which form the model reads a chunk by, over a table of 40,000 rows: by
// its offset near the top, after the row above it far down; between, by
// its offset while the rows come as stored in the order's own order (every
// row tied on the sorted column, or stored sorted), after the row where
// they come in no order or in runs of the order that start again. The grid's rows are the same either way.
TEST_F(TovalinTest, QueryModelReadsEachChunkByTheCheaperForm)
{
    auto& m = fx.main();
    m.execScript("CREATE TABLE t (k INTEGER PRIMARY KEY, shuffled INTEGER, sorted INTEGER, tied INTEGER, cyclic INTEGER)");
    {
        db::Transaction t(m);
        m.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
              "INSERT INTO t SELECT i, i * 7919 % 100, i / 400, 1, i % 4000 FROM n");
        t.commit();
    }
    const struct {
        QString from;
        QVariantList args;
        QString order;
        int offset;
        bool afterRow;
    } cases[] = {{"t", {}, "shuffled, k", 256, false},
                 {"t", {}, "shuffled, k", 2048, true},
                 {"t", {}, "shuffled, k", 8192, true},
                 {"t", {}, "sorted, k", 256, false},
                 {"t", {}, "sorted, k", 2048, false},
                 {"t", {}, "sorted, k", 8192, true},
                 {"t", {}, "tied, k", 2048, false},
                 {"t", {}, "tied DESC, k", 2048, false},
                 {"t", {}, "cyclic, k", 4096, true},
                 {"t WHERE tied = ? AND k > ?", {1, 500}, "sorted DESC, k", 2048, true},
                 {"t WHERE tied = ? AND k > ?", {1, 500}, "sorted, k", 2048, false},
                 {"t", {}, "k", 256, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 ORDER BY %2 at %3").arg(c.from, c.order).arg(c.offset).toStdString());
        db::QueryModel model(m);
        model.setQuery({"k"}, {"k"}, c.from, c.args, c.order, {}, "k");
        const auto before = m.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1 OFFSET ?")
                                       .arg(model.orderValues().join(u','), c.from, c.order),
                                   c.args + QVariantList{c.offset - 1});
        EXPECT_EQ(model.chunkQuery(c.offset, before.at(0)).keyed, c.afterRow);
    }
}

