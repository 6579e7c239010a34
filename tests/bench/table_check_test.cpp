// The benchmarks' table check sees every value exactly: one cell of one row
// that differs in its last bit, in a letter's case, in its storage class,
// fails it; the same rows in another order pass.
#include "bench/table_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// An in-memory database of three rows that belongs to this object alone, so changing one Db leaves
// another as it was. Pass it by reference, since a copy would close the same handle twice. Column
// n has no declared type, so SQLite keeps 3, 3.0 and '3' there as three different storage classes.
struct Db {
    sqlite3* h = nullptr;
    Db()
    {
        sqlite3_open(":memory:", &h);
        sqlite3_exec(h,
                     "CREATE TABLE t (barcode TEXT COLLATE NOCASE, price REAL, n, memo TEXT);"
                     "INSERT INTO t VALUES ('AB12', 1.0 / 3.0, 3, NULL), ('cd34', 2.5, 4, 'x'), ('EF56', 0.1, 5, '');",
                     nullptr, nullptr, nullptr);
    }
    ~Db() { sqlite3_close(h); }
    // A failed assertion ends only this function; the caller goes on, with the failure recorded.
    void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    QByteArray fingerprint() { return bench::tableFingerprint(h, "t"); }
};

TEST(TableCheck, OneCellThatDiffersInAnyWayFailsTheCheck)
{
    const struct {
        const char* what;
        std::function<void(Db&)> change;
    } cases[] = {
        {"a real one unit in its last place off",
         [](Db& d) {
             // The number is bound and not written into the SQL, so the neighbouring double
             // arrives with its exact bits.
             bench::lite::Statement s(d.h, "UPDATE t SET price = ?1 WHERE barcode = 'AB12'");
             s.run(std::nextafter(1.0 / 3.0, 1.0));
         }},
        {"a real cut to 15 significant digits", [](Db& d) { d.exec("UPDATE t SET price = 0.333333333333333 WHERE barcode = 'AB12'"); }},
        {"a letter in the other case (the column ignores case)", [](Db& d) { d.exec("UPDATE t SET barcode = 'ab12' WHERE barcode = 'AB12'"); }},
        // 'Ef56' sorts where 'EF56' did: only its bytes tell them apart.
        {"a letter in the other case, the row in its place", [](Db& d) { d.exec("UPDATE t SET barcode = 'Ef56' WHERE barcode = 'EF56'"); }},
        {"a trailing blank", [](Db& d) { d.exec("UPDATE t SET barcode = 'cd34 ' WHERE barcode = 'cd34'"); }},
        {"a whole number held as a real", [](Db& d) { d.exec("UPDATE t SET n = 3.0 WHERE n = 3"); }},
        {"a number held as text", [](Db& d) { d.exec("UPDATE t SET n = '4' WHERE n = 4"); }},
        {"an empty text for Null", [](Db& d) { d.exec("UPDATE t SET memo = '' WHERE memo IS NULL"); }},
        {"Null for an empty text", [](Db& d) { d.exec("UPDATE t SET memo = NULL WHERE memo = ''"); }},
        {"a row twice", [](Db& d) { d.exec("INSERT INTO t SELECT * FROM t WHERE barcode = 'cd34'"); }},
        {"a row missing", [](Db& d) { d.exec("DELETE FROM t WHERE barcode = 'EF56'"); }},
    };
    Db same;
    const QByteArray expected = same.fingerprint();
    for (const auto& c : cases) {
        // A new database for each case keeps the changes from adding up, so a failure belongs to
        // the one change named in the message.
        Db changed;
        c.change(changed);
        EXPECT_NE(changed.fingerprint(), expected) << c.what;
    }
}

TEST(TableCheck, TheSameRowsInAnotherOrderPass)
{
    Db a, b;
    // After the DELETE the rowids start again at 1, so EF56 moves from rowid 3 to 1. The
    // fingerprint may depend on neither rowids nor insertion order.
    b.exec("DELETE FROM t; INSERT INTO t VALUES ('EF56', 0.1, 5, ''), ('cd34', 2.5, 4, 'x'), ('AB12', 1.0 / 3.0, 3, NULL)");
    EXPECT_EQ(a.fingerprint(), b.fingerprint());
}

} // namespace
