#include "platform/db/database.h"
#include "platform/db/maintenance.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

namespace {
using Outcome = db::MaintenanceResult::Outcome;

// 2,000 rows of 200 characters, then all but the first `keep` deleted.
QString makeDb(const QTemporaryDir& dir, int keep = 1000)
{
    const QString path = dir.filePath("m.db");
    db::Database d(path);
    d.exec("CREATE TABLE t (x TEXT)");
    db::Transaction tx(d);
    for (int i = 0; i < 2000; ++i) d.exec("INSERT INTO t VALUES (?)", {QString(200, QChar(u'a' + i % 26))});
    tx.commit();
    d.exec("DELETE FROM t WHERE rowid > ?", {keep});
    return path;
}

int rowsIn(const QString& path)
{
    db::Database d(path);
    return d.value("SELECT count(*) FROM t").toInt();
}
} // namespace

qint64 pagesIn(const QString& path)
{
    db::Database d(path);
    return d.value("PRAGMA page_count").toLongLong();
}

// Compaction rewrites the whole file: only worth it when more than a fifth
// of the pages are free.
TEST(Maintenance, CompactsOnlyWhenAUsefulShareOfTheFileIsFree)
{
    struct Case {
        int keep;
        Outcome outcome;
    };
    for (const Case& c : {Case{1000, Outcome::Compacted}, Case{1500, Outcome::Compacted}, Case{1700, Outcome::Kept},
                          Case{2000, Outcome::Kept}}) {
        SCOPED_TRACE(c.keep);
        QTemporaryDir dir;
        const QString path = makeDb(dir, c.keep);
        const qint64 before = pagesIn(path);
        const auto r = db::compactIfWorthwhile(path);
        EXPECT_EQ(r.outcome, c.outcome) << r.detail.toStdString();
        EXPECT_EQ(rowsIn(path), c.keep);
        if (c.outcome == Outcome::Compacted) {
            EXPECT_LT(pagesIn(path), before);
        } else {
            EXPECT_EQ(pagesIn(path), before);
        }
    }
}

TEST(Maintenance, SkipsAFileAnotherConnectionHolds)
{
    QTemporaryDir dir;
    const QString path = makeDb(dir);
    db::Database other(path);
    ASSERT_EQ(other.value("SELECT count(*) FROM t").toInt(), 1000); // the other connection has read

    const auto r = db::compactIfWorthwhile(path);
    EXPECT_EQ(r.outcome, Outcome::Skipped) << r.detail.toStdString();

    // The holder goes on writing, and nothing is lost.
    other.exec("INSERT INTO t VALUES ('after')");
    EXPECT_EQ(rowsIn(path), 1001);
}

// The background check meets files the program is writing: it waits out a
// passing lock and checks the file, instead of reporting the lock as damage.
TEST(Maintenance, ACheckWaitsOutAPassingLock)
{
    QTemporaryDir dir;
    const QString path = makeDb(dir);
    db::Database holder(path);
    holder.exec("PRAGMA locking_mode=EXCLUSIVE");
    holder.exec("INSERT INTO t VALUES ('held')"); // the file is now held

    db::MaintenanceResult r;
    std::thread check([&] { r = db::checkIntegrity(path); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.exec("PRAGMA locking_mode=NORMAL");
    holder.value("SELECT count(*) FROM t"); // lets the lock go
    check.join();
    EXPECT_EQ(r.outcome, Outcome::Checked) << r.detail.toStdString();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Overwrites the third page (a leaf of table t's first rows, kept) with junk.
void damageAPageOfT(const QString& path)
{
    const qint64 pages = pagesIn(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pageSize = f.size() / pages;
    f.seek(2 * pageSize);
    f.write(QByteArray(pageSize, '\x5a'));
}

// The check finds a damaged file, whether its header or a page of a table
// is broken; compaction leaves such a file exactly as it was.
TEST(Maintenance, ReportsADamagedFileInsteadOfCompactingIt)
{
    const struct {
        const char* damage;
        std::function<QString(const QTemporaryDir&)> make;
    } cases[] = {
        {"header",
         [](const QTemporaryDir& dir) {
             const QString path = dir.filePath("bad.db");
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\x5a'));
             return path;
         }},
        {"a table's page", [](const QTemporaryDir& dir) {
             const QString path = makeDb(dir); // half the pages free: worth compacting
             damageAPageOfT(path);
             return path;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        QTemporaryDir dir;
        const QString path = c.make(dir);
        const QByteArray before = bytesOf(path);

        const auto checked = db::checkIntegrity(path);
        EXPECT_EQ(checked.outcome, Outcome::Failed);
        EXPECT_FALSE(checked.detail.isEmpty());
        const auto compacted = db::compactIfWorthwhile(path);
        EXPECT_EQ(compacted.outcome, Outcome::Failed);
        EXPECT_FALSE(compacted.detail.isEmpty());
        EXPECT_EQ(bytesOf(path), before); // untouched
    }
    QTemporaryDir dir;
    EXPECT_EQ(db::checkIntegrity(makeDb(dir, 2000)).outcome, Outcome::Checked);
    EXPECT_EQ(db::checkIntegrity(dir.filePath("missing.db")).outcome, Outcome::Failed);
}
