#include "platform/db/database.h"
#include "platform/db/files.h"
#include "platform/db/schema.h"
#include "platform/db/statement.h"
#include "platform/db/tuning.h"
#include "testkit/cells.h"
#include "testkit/fixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <chrono>
#include <memory>
#include <thread>

using testkit::TovalinTest;

TEST_F(TovalinTest, TextKeysCompareWithoutCaseAndValuesMatchLiterally)
{
    auto& m = fx.main();
    m.exec("INSERT INTO supplier_base (name) VALUES (?)", {QStringLiteral("O'Brien 100%")});
    m.exec("INSERT INTO supplier_base (name) VALUES (?)", {QStringLiteral("O'Brien 1000")});

    struct Case {
        const char* sql;
        QVariant arg;
        int expected;
    } cases[] = {
        {"SELECT count(*) FROM admin WHERE ID = ?", "ADMIN", 1},
        {"SELECT count(*) FROM admin WHERE ID = ?", "Admin ", 0},
        {"SELECT count(*) FROM supplier_base WHERE name = ?", "o'brien 100%", 1},
        {"SELECT count(*) FROM supplier_base WHERE name = ?", "O'Brien 100_", 0},
        {"SELECT count(*) FROM supplier_base WHERE instr(name, ?) > 0", "100%", 1},
        {"SELECT count(*) FROM supplier_base WHERE name = ?", "x' OR '1'='1", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.value(QString::fromLatin1(c.sql), {c.arg}).toInt(), c.expected) << c.sql << " / "
                                                                                   << c.arg.toString().toStdString();
}

TEST_F(TovalinTest, NullStaysApartFromEmptyText)
{
    auto& m = fx.main();
    m.exec("INSERT INTO company_base (name, tel) VALUES (?, ?)", {QStringLiteral("A"), QVariant()});
    m.exec("INSERT INTO company_base (name, tel) VALUES (?, ?)", {QStringLiteral("B"), QStringLiteral("")});
    EXPECT_EQ(m.value("SELECT name FROM company_base WHERE tel IS NULL").toString(), "A");
    EXPECT_EQ(m.value("SELECT name FROM company_base WHERE tel = ''").toString(), "B");
}

TEST_F(TovalinTest, ConfigNumbersAreNeverNull)
{
    fx.main().exec("INSERT INTO config (barcodelen) VALUES (13)");
    const auto r = fx.main().first("SELECT sehao, define3len, man FROM config");
    ASSERT_TRUE(r);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(r->isNull(i));
        EXPECT_EQ(r->value(i).toInt(), 0);
    }
    EXPECT_THROW(fx.main().exec("INSERT INTO config (barcodelen) VALUES (NULL)"), db::DbError);
}

TEST_F(TovalinTest, TransactionIsWholeOrNothing)
{
    auto& m = fx.main();
    auto countRows = [&] { return m.value("SELECT count(*) FROM supplier_base").toInt(); };

    // A failure in the middle leaves nothing of the earlier rows.
    m.failAfter(3);
    EXPECT_THROW(
        {
            db::Transaction tx(m);
            for (int i = 0; i < 10; ++i) m.exec("INSERT INTO supplier_base (name) VALUES (?)", {i});
            tx.commit();
        },
        db::DbError);
    EXPECT_EQ(countRows(), 0);
    EXPECT_FALSE(m.inTransaction());

    // A nested guard that fails undoes only its own part when the outer one goes on.
    {
        db::Transaction outer(m);
        m.exec("INSERT INTO supplier_base (name) VALUES ('kept')");
        try {
            db::Transaction inner(m);
            m.exec("INSERT INTO supplier_base (name) VALUES ('dropped')");
            m.exec("INSERT INTO no_such_table VALUES (1)");
            inner.commit();
        } catch (const db::DbError&) {
        }
        outer.commit();
    }
    EXPECT_EQ(m.value("SELECT group_concat(name) FROM supplier_base").toString(), "kept");
}

TEST_F(TovalinTest, AutomaticNumbersAreNeverReused)
{
    auto& m = fx.main();
    m.exec("INSERT INTO supplier_base (name) VALUES ('a')");
    m.exec("INSERT INTO supplier_base (name) VALUES ('b')");
    m.exec("DELETE FROM supplier_base WHERE supplier_id = 2");
    m.exec("INSERT INTO supplier_base (name) VALUES ('c')");
    EXPECT_EQ(m.value("SELECT supplier_id FROM supplier_base WHERE name = 'c'").toInt(), 3);
}

TEST(Schema, ReapplyingTheTemplatesKeepsDataAndAddsMissingTables)
{
    QTemporaryDir dir;
    const auto files = db::createAccountSetFiles(dir.path(), QStringLiteral("s1"));
    {
        db::Database m(files.mainDb);
        m.exec("INSERT INTO m_sehao (id, memo) VALUES ('01', '红')");
        // A set made before files carried their version, and before the
        // template held this table.
        m.exec("DROP TABLE m_chima");
        m.exec("PRAGMA user_version = 0");
    }
    db::createAccountSetFiles(dir.path(), QStringLiteral("s1"));
    db::Database m(files.mainDb);
    EXPECT_EQ(m.value("SELECT memo FROM m_sehao WHERE id = '01'").toString(), "红");
    EXPECT_TRUE(m.tableExists("m_chima"));
}

TEST(Files, JetNamesMapToSqliteFiles)
{
    struct {
        const char* name;
        const char* file;
    } cases[] = {{"product", "/d/product.db"}, {"product.mdb", "/d/product.db"},
                 {"PRODUCT.MDB", "/d/PRODUCT.db"}, {"总店.mdb", "/d/总店.db"}, {"base.db", "/d/base.db"}};
    for (const auto& c : cases) EXPECT_EQ(db::dbFile("/d", QString::fromUtf8(c.name)), QString::fromUtf8(c.file));

    const auto f = db::accountSetFiles("/p", QStringLiteral("总店"));
    EXPECT_EQ(f.mainDb, QStringLiteral("/p/data/总店/总店.db"));
    EXPECT_EQ(f.productDb, QStringLiteral("/p/data/总店/product.db"));
}

TEST(Database, ASecondConnectionWaitsForTheWriterInsteadOfFailing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.db");
    db::Database a(path);
    a.exec("CREATE TABLE t (x INTEGER)");

    db::Transaction tx(a);
    a.exec("INSERT INTO t VALUES (1)");

    // Another thread (as the POS server's writer would) writes meanwhile.
    bool written = false;
    QString error;
    std::thread other([&] {
        try {
            db::Database b(path, 5000);
            b.exec("INSERT INTO t VALUES (2)");
            written = true;
        } catch (const db::DbError& e) {
            error = e.message();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tx.commit();
    other.join();
    EXPECT_TRUE(written) << error.toStdString();
    EXPECT_EQ(a.value("SELECT count(*) FROM t").toInt(), 2);
}

// A run that fills only its own TEMP copies beside another connection's
// write: it takes no write lock, reads the file as of one commit from its
// first read to its end, and one that wrote the file keeps nothing of it.
TEST(Database, AReadTransactionReadsOneCommitAndNeverWritesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.db");
    db::Database a(path, 200), b(path, 200);
    a.exec("CREATE TABLE t (x INTEGER)");
    a.exec("INSERT INTO t VALUES (1)");
    a.exec("CREATE TEMP TABLE copy (x INTEGER)");

    db::Transaction writing(b);
    b.exec("INSERT INTO t VALUES (2)");
    {
        db::Transaction fill(a, db::Transaction::Lock::Read);
        a.exec("INSERT INTO copy SELECT x FROM t");
        // The writer commits between two reads of the fill.
        writing.commit();
        a.exec("INSERT INTO copy SELECT x FROM t");
        fill.commit();
    }
    EXPECT_EQ(a.value("SELECT group_concat(x) FROM copy").toString(), "1,1");
    EXPECT_EQ(a.value("SELECT count(*) FROM t").toInt(), 2);

    // A write of the file inside it, a nested guard's too, is undone at its commit, which throws.
    EXPECT_THROW(
        {
            db::Transaction fill(a, db::Transaction::Lock::Read);
            db::Transaction inner(a);
            a.exec("INSERT INTO t VALUES (3)");
            inner.commit();
            fill.commit();
        },
        db::DbError);
    EXPECT_FALSE(a.inTransaction());
    EXPECT_EQ(b.value("SELECT count(*) FROM t").toInt(), 2);
}

// The POS server's writer leaves the copying of its write-ahead log back
// into the file to a connection of its own: the writer's commits, past the
// size at which a commit would copy the log itself, leave the file as it
// was, and the copy neither waits for the writer's open transaction nor
// for a reader of an older commit.
TEST(Database, CheckpointsLeftToAnotherConnectionCopyTheLogWithoutWaiting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.db");
    db::Database writer(path), reader(path), copier(path, 5000);
    db::stopAutoCheckpoints(writer);
    writer.exec("CREATE TABLE t (x BLOB)");
    const qint64 empty = QFileInfo(path).size();
    // Each commit well past SQLite's own 1,000-page mark.
    for (int round = 0; round < 3; ++round)
        writer.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                    "INSERT INTO t SELECT randomblob(4000) FROM n");
    EXPECT_EQ(QFileInfo(path).size(), empty);

    db::Transaction reading(reader, db::Transaction::Lock::Read);
    EXPECT_EQ(reader.value("SELECT count(*) FROM t").toInt(), 4500);
    db::Transaction writing(writer);
    writer.exec("INSERT INTO t VALUES (x'01')");
    QElapsedTimer clock;
    clock.start();
    db::checkpointWithoutWaiting(copier);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_GT(QFileInfo(path).size(), qint64(4500) * 4000);
    writing.commit();
    reading.commit();
    EXPECT_EQ(copier.value("SELECT count(*) FROM t").toInt(), 4501);
}

// run(), value() and rows() bind and read on SQLite's own interface: each
// kind of value must be stored and read as the driver's binding and query
// (exec()) store and read it, Null and empty text apart, and the kinds left
// to the driver still work.
TEST(Database, EveryKindOfValueIsStoredAndReadAsTheDriverDoes)
{
    QTemporaryDir dir;
    db::Database d(dir.filePath("v.db"));
    d.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, way TEXT, k INTEGER, v)"); // v keeps what it is given
    const struct {
        const char* name;
        QVariant value;
    } values[] = {{"no value", QVariant()},
                  {"null text", QVariant(QString())},
                  {"empty text", QStringLiteral("")},
                  {"text", QStringLiteral("红 衬衫 ' %")},
                  {"real", 2.5},
                  {"negative real", -0.1},
                  {"int", 7},
                  {"bool", true},
                  {"qint64 2^40", qint64(1) << 40},
                  {"uint", 4u},
                  {"date", QDate(2026, 6, 1)},
                  {"bytes", QByteArray("\x01\x02", 2)},
                  {"qulonglong 5", QVariant::fromValue(qulonglong(5))},
                  // Beyond qint64: the driver writes their digits.
                  {"qulonglong 2^63", QVariant::fromValue(qulonglong(1) << 63)},
                  {"qulonglong 2^64-1", QVariant::fromValue(~qulonglong(0))}};
    const int count = int(std::size(values));
    for (int k = 0; k < count; ++k) {
        d.exec("INSERT INTO t (way, k, v) VALUES ('driver', ?, ?)", {k, values[k].value});
        const auto w = d.run("INSERT INTO t (way, k, v) VALUES ('run', ?, ?)", {k, values[k].value});
        EXPECT_EQ(w.rowsAffected, 1) << values[k].name;
        EXPECT_EQ(testkit::describe(w.lastInsertId).toStdString(),
                  testkit::describe(d.value("SELECT max(id) FROM t")).toStdString())
            << values[k].name;
    }
    // Rows keyed by their value's name (k) and, when they hold it second, the
    // way it was written; the other columns are the cells.
    const auto named = [&](const std::vector<QVariantList>& rows, const QStringList& columns) {
        testkit::Cells c;
        c.columns = columns;
        for (const QVariantList& r : rows) {
            QString key = QString::fromUtf8(values[r.at(0).toInt()].name);
            const qsizetype from = r.size() - columns.size();
            if (from > 1) key += QStringLiteral(" written by ") + r.at(1).toString();
            c.add(key, r.mid(from));
        }
        return c;
    };
    const auto stored = [&](const char* way) {
        return named(d.rows(QStringLiteral("SELECT k, typeof(v), quote(v) FROM t WHERE way = '%1' ORDER BY k").arg(way)),
                     {"typeof(v)", "quote(v)"});
    };
    EXPECT_EQ(testkit::differences(stored("run"), stored("driver"), "run", "driver").toStdString(), "");

    // value() and rows() read each kind as the driver's query reads it.
    const QString read = QStringLiteral("SELECT k, way, v, k * 0.5, NULL FROM t ORDER BY id");
    std::vector<QVariantList> driver;
    for (QSqlQuery q = d.exec(read); q.next();)
        driver.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    const QStringList columns{"v", "k * 0.5", "NULL"};
    const testkit::Cells mine = named(d.rows(read), columns);
    EXPECT_EQ(testkit::differences(mine, named(driver, columns), "rows()", "driver").toStdString(), "");
    EXPECT_EQ(mine.keys.size(), 2 * count);
    EXPECT_EQ(testkit::describe(d.value("SELECT v FROM t ORDER BY id")).toStdString(),
              testkit::describe(driver.at(0).at(2)).toStdString());
    EXPECT_FALSE(d.value("SELECT v FROM t WHERE id < 0").isValid());

    // A failing statement throws and leaves it ready for the next values;
    // a text of two statements fails as the driver fails it.
    d.exec("CREATE TABLE n (x TEXT NOT NULL)");
    EXPECT_THROW(d.run("INSERT INTO n (x) VALUES (?)", {QVariant()}), db::DbError);
    EXPECT_EQ(d.run("INSERT INTO n (x) VALUES (?)", {QStringLiteral("a")}).rowsAffected, 1);
    EXPECT_THROW(d.run("INSERT INTO n (x) VALUES ('b'); INSERT INTO n (x) VALUES ('c')"), db::DbError);
    EXPECT_THROW(d.run("INSERT INTO n (x) VALUES (?)", {QStringLiteral("a"), QStringLiteral("b")}), db::DbError);
    // The file let go of and taken again: the statements are prepared anew.
    d.close();
    EXPECT_EQ(d.run("INSERT INTO n (x) VALUES (?)", {QStringLiteral("d")}).rowsAffected, 1);
    EXPECT_EQ(d.value("SELECT group_concat(x) FROM n").toString(), "a,d");
}

// A text of several statements would run its first and drop the rest.
TEST_F(TovalinTest, AStatementOnSqlitesInterfaceTakesOneStatement)
{
    auto& m = fx.main();
    m.run("CREATE TABLE s (x)");
    const struct {
        const char* sql;
        bool taken;
    } cases[] = {{"INSERT INTO s VALUES (1)", true},
                 {"INSERT INTO s VALUES (2); ", true},
                 {"INSERT INTO s VALUES (3);\n", true},
                 {"INSERT INTO s VALUES (4); INSERT INTO s VALUES (5)", false},
                 {"INSERT INTO s VALUES (6);\nDELETE FROM s", false}};
    for (const auto& c : cases) {
        try {
            db::Statement st(m, QString::fromLatin1(c.sql));
            st.run();
            EXPECT_TRUE(c.taken) << c.sql;
        } catch (const db::DbError& e) {
            EXPECT_FALSE(c.taken) << c.sql << ": " << e.what();
            EXPECT_THAT(e.what(), testing::StartsWith("more than one statement")) << c.sql;
        }
    }
    EXPECT_EQ(m.value("SELECT group_concat(x) FROM s").toString().toStdString(), "1,2,3");
}

// A statement a window's service keeps from click to click outlives the
// closing of its connection (compaction closes it): it reads what another
// program wrote meanwhile, and once its Database is gone it refuses to run.
TEST(Database, AKeptStatementOutlivesTheClosingOfItsConnection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.db");
    auto d = std::make_unique<db::Database>(path);
    d->run("CREATE TABLE k (x INTEGER)");
    d->run("INSERT INTO k VALUES (1)");
    db::Statement sum(*d, "SELECT total(x) FROM k WHERE x >= ?1");
    const auto read = [&] {
        sum.bind(1, 0);
        EXPECT_TRUE(sum.step());
        const double v = sum.real(0);
        sum.reset();
        return v;
    };
    EXPECT_EQ(read(), 1);
    db::Database other(path);
    other.run("INSERT INTO k VALUES (2)");
    EXPECT_EQ(read(), 3);
    d->close();
    // Let go of for good: no other connection stands in the way of one
    // that needs the file alone.
    EXPECT_EQ(other.value("PRAGMA journal_mode=DELETE").toString(), "delete");
    other.run("INSERT INTO k VALUES (4)");
    EXPECT_EQ(read(), 7);
    d.reset();
    EXPECT_THROW(sum.bind(1, 0), db::DbError);
    EXPECT_THROW(sum.step(), db::DbError);
}

// A function of ours that reads elsewhere (as the booking reads article
// costs) may be gone while a statement that calls it is still running, or
// after the connection closed: the statement then fails, and nothing reads
// freed memory (a sanitizer build shows it).
TEST(Database, AStatementOutlivingTheFunctionItCallsFailsInsteadOfCallingIt)
{
    QTemporaryDir dir;
    db::Database d(dir.filePath("f.db"));
    d.run("CREATE TABLE k (x TEXT)");
    d.run("INSERT INTO k VALUES ('a'), ('bb'), ('ccc')");
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "the connection closed first" : "while the statement runs");
        auto length = std::make_unique<db::TextFunction>(d, "length_of", [](std::string_view s) { return double(s.size()); });
        db::Statement each(d, "SELECT length_of(x) FROM k ORDER BY rowid");
        ASSERT_TRUE(each.step());
        EXPECT_EQ(each.real(0), 1);
        if (closed) {
            each.reset();
            d.close();
        }
        length.reset();
        EXPECT_THROW(while (each.step()) {}, db::DbError);
    }
}
