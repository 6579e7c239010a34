// The prepared statements that run/value/first/rows keep per connection.
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <QDate>
#include <gmock/gmock.h>
#include <functional>

using testkit::TovalinTest;

TEST_F(TovalinTest, CachedStatementsRebindAndLeaveNothingOpen)
{
    auto& m = fx.main();
    m.run("CREATE TABLE t (k TEXT, v INTEGER)");
    for (int i = 0; i < 3; ++i) {
        const auto w = m.run("INSERT INTO t (k, v) VALUES (?, ?)", {QStringLiteral("k%1").arg(i), i});
        EXPECT_EQ(w.rowsAffected, 1);
        EXPECT_EQ(w.lastInsertId.toInt(), i + 1);
    }
    // The same text with other values gives the other rows.
    EXPECT_EQ(m.value("SELECT v FROM t WHERE k = ?", {"k2"}).toInt(), 2);
    EXPECT_EQ(m.value("SELECT v FROM t WHERE k = ?", {"k1"}).toInt(), 1);
    EXPECT_TRUE(m.value("SELECT v FROM t WHERE k = ?", {"none"}).isNull());
    EXPECT_EQ(m.rows("SELECT k FROM t WHERE v >= ? ORDER BY v", {1}).size(), 2u);

    // A failing run leaves its statement usable, and the injected failure
    // reaches cached statements too.
    m.run("CREATE UNIQUE INDEX t_k ON t(k)");
    EXPECT_THROW(m.run("INSERT INTO t (k, v) VALUES (?, ?)", {"k0", 9}), db::DbError);
    EXPECT_EQ(m.run("INSERT INTO t (k, v) VALUES (?, ?)", {"k9", 9}).rowsAffected, 1);
    m.failAfter(0);
    EXPECT_THROW(m.value("SELECT v FROM t WHERE k = ?", {"k9"}), db::DbError);

    // Every cached statement was reset: the table can be dropped.
    EXPECT_NO_THROW(m.run("DROP TABLE t"));
}

TEST_F(TovalinTest, NestedSavepointsReuseTheirNames)
{
    auto& m = fx.main();
    m.run("CREATE TABLE t (v INTEGER)");
    db::Transaction outer(m);
    for (int i = 0; i < 3; ++i) {
        db::Transaction inner(m);
        m.run("INSERT INTO t (v) VALUES (?)", {i});
        {
            db::Transaction innermost(m);
            m.run("INSERT INTO t (v) VALUES (?)", {10 + i});
            if (i == 1) innermost.rollback();
            else innermost.commit();
        }
        if (i == 2) inner.rollback();
        else inner.commit();
    }
    outer.commit();
    EXPECT_EQ(m.rows("SELECT v FROM t ORDER BY v").size(), 3u); // 0, 1, 10
    EXPECT_EQ(m.value("SELECT SUM(v) FROM t").toInt(), 11);
}

TEST_F(TovalinTest, AWrongCountOfValuesIsAnErrorEveryTime)
{
    auto& m = fx.main();
    m.run("CREATE TABLE t (a, b)");
    m.run("INSERT INTO t VALUES ('2026-06-01', 'x')");
    // Each way to run a statement, on a text that goes the driver's way (it
    // binds a date) and keeps what an earlier call bound.
    using Call = std::function<QString(db::Database&, const QString&, const QVariantList&)>;
    const struct {
        const char* way;
        const char* sql;
        Call call;
        const char* result;
    } ways[] = {
        {"run", "INSERT INTO t (a, b) VALUES (?, ?)",
         [](db::Database& d, const QString& s, const QVariantList& a) { return QString::number(d.run(s, a).rowsAffected); },
         "1"},
        {"value", "SELECT b FROM t WHERE a = ? AND b = ?",
         [](db::Database& d, const QString& s, const QVariantList& a) { return d.value(s, a).toString(); }, "x"},
        {"rows", "SELECT b FROM t WHERE a = ? AND b = ? ORDER BY rowid",
         [](db::Database& d, const QString& s, const QVariantList& a) {
             const auto r = d.rows(s, a);
             return r.empty() ? QString() : r.front().front().toString();
         },
         "x"},
        {"first", "SELECT b FROM t WHERE a = ? AND b = ? LIMIT 1",
         [](db::Database& d, const QString& s, const QVariantList& a) {
             const auto r = d.first(s, a);
             return r ? r->value(0).toString() : QString();
         },
         "x"},
    };
    const QVariant date = QDate(2026, 6, 1);
    // Each order of calls runs on a text of its own (blanks added), so that
    // a wrong count also comes on a statement's first call, in values SQLite
    // binds itself and in a date the driver binds.
    const QList<QVariantList> orders[] = {
        {{date, "x"}, {"y"}, {date, "x", "z"}, {}, {date, "x"}},
        {{"y"}, {date, "x"}, {"y"}},
        {{date}, {"2026-06-01", "x"}, {date}},
        {{"2026-06-01", "x", "z"}, {date, "x"}},
        {{}, {"2026-06-01", "x"}},
    };
    int inserted = 0;
    for (const auto& w : ways)
        for (qsizetype order = 0; order < qsizetype(std::size(orders)); ++order) {
            const QString sql = QString::fromLatin1(w.sql) + QString(order, u' ');
            for (const QVariantList& args : orders[order]) {
                const std::string at = std::string(w.way) + " with " + std::to_string(args.size()) + " values, order " +
                                       std::to_string(order);
                if (args.size() == 2) {
                    try {
                        EXPECT_EQ(w.call(m, sql, args).toStdString(), w.result) << at;
                    } catch (const db::DbError& e) {
                        ADD_FAILURE() << at << ": " << e.what();
                    }
                    inserted += QLatin1String(w.way) == "run";
                    continue;
                }
                try {
                    w.call(m, sql, args);
                    ADD_FAILURE() << at << " ran";
                } catch (const db::DbError& e) {
                    EXPECT_THAT(e.what(), testing::StartsWith("2 values expected, " + std::to_string(args.size()) + " given"))
                        << at;
                }
            }
        }
    EXPECT_EQ(m.value("SELECT count(*) FROM t").toInt(), 1 + inserted); // the runs of two values
}

TEST_F(TovalinTest, RowsFollowAColumnAddedOrDropped)
{
    auto& m = fx.main();
    m.run("CREATE TABLE w (a, b)");
    m.run("INSERT INTO w VALUES (1, 2)");
    const struct {
        const char* change;
        const char* row;
    } steps[] = {{"", "1|2"}, {"ALTER TABLE w ADD COLUMN c DEFAULT 3", "1|2|3"}, {"ALTER TABLE w DROP COLUMN a", "2|3"}};
    for (const auto& step : steps) {
        if (*step.change) m.run(QString::fromLatin1(step.change));
        // Read on SQLite's interface, and the driver's way (a date goes there).
        for (const QVariantList& args : {QVariantList{}, QVariantList{QDate(2026, 6, 1)}}) {
            const auto rows = m.rows(args.isEmpty() ? "SELECT * FROM w" : "SELECT * FROM w WHERE ? IS NOT NULL", args);
            ASSERT_EQ(rows.size(), 1u);
            QStringList cells;
            for (const QVariant& v : rows.front()) cells << (v.isNull() ? QStringLiteral("Null") : v.toString());
            EXPECT_EQ(cells.join(u'|').toStdString(), step.row) << step.change << " / " << args.size() << " values";
        }
    }
}
