// The prepared statements that run/value/first/rows keep per connection.
#include "platform/db/database.h"
#include "testkit/fixture.h"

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
