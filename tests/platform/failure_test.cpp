// A database failure is told by its cause in the clerk's words: the
// window's text, then one line of Chinese; SQLite's text and the statement
// stay in the technical text, shown behind the box's details button and
// kept in the failure log.
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/maintenance.h"
#include "platform/msgbox/msgbox.h"
#include "testkit/room.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

const QString kWindowText = QStringLiteral("保存失败。");

bool hasLatinOrSql(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("[A-Za-z\\[\\]]"))); }

class FailureTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("set.db"));
    void SetUp() override
    {
        db::Database d(path);
        d.execScript(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1)"));
    }
    // Another program in the middle of a posting: it holds the write lock.
    struct Writer {
        db::Database other;
        db::Transaction holding{other};
        explicit Writer(const QString& path) : other(path) { other.run(QStringLiteral("INSERT INTO t VALUES (2)")); }
    };
};

TEST_F(FailureTest, EachCauseIsToldInTheClerksWordsAndTheTechnicalTextKeptApart)
{
    const struct {
        const char* name;
        std::function<void(db::Database& mine)> fail;
        db::Cause cause;
        QString line;
    } cases[] = {
        {"busy by a posting",
         [&](db::Database& mine) {
             Writer w(path);
             mine.run(QStringLiteral("INSERT INTO t VALUES (3)"));
         },
         db::Cause::Busy, db::kBusyLine},
        {"busy by a compaction",
         [&](db::Database& mine) {
             const db::CompactionMark compacting(path);
             Writer w(path);
             mine.run(QStringLiteral("INSERT INTO t VALUES (3)"));
         },
         db::Cause::Busy, db::kCompactingLine},
        {"disk full while writing",
         [](db::Database& mine) {
             mine.value(QStringLiteral("PRAGMA max_page_count = ") + mine.value(QStringLiteral("PRAGMA page_count")).toString());
             mine.run(QStringLiteral("INSERT INTO t VALUES (zeroblob(100000))"));
         },
         db::Cause::DiskFull, db::kDiskFull},
        {"a missing table", [](db::Database& mine) { mine.run(QStringLiteral("DELETE FROM history_query")); },
         db::Cause::Incomplete, db::kIncompleteLine},
        {"a missing column", [](db::Database& mine) { mine.value(QStringLiteral("SELECT nope FROM t")); },
         db::Cause::Incomplete, db::kIncompleteLine},
        {"a damaged file",
         [&](db::Database&) {
             const QString junk = dir.filePath(QStringLiteral("junk.db"));
             QFile f(junk);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(8192, 'Z'));
             f.close();
             db::Database damaged(junk);
             damaged.value(QStringLiteral("SELECT count(*) FROM t"));
         },
         db::Cause::Damaged, db::kDamagedLine},
        {"a trigger's refusal",
         [](db::Database& mine) {
             mine.run(QStringLiteral("CREATE TEMP TRIGGER no_more BEFORE INSERT ON t BEGIN SELECT RAISE(ABORT, 'refused'); END"));
             mine.run(QStringLiteral("INSERT INTO t VALUES (3)"));
         },
         db::Cause::Refused, db::kRefusedLine},
        {"anything else", [](db::Database& mine) { mine.value(QStringLiteral("SELECT 1 +")); }, db::Cause::Other,
         db::kOtherLine},
    };
    db::setFailureLog(dir.filePath(QStringLiteral("dberror.txt")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::Database mine(path, 50);
        std::optional<db::DbError> caught;
        try {
            c.fail(mine);
        } catch (const db::DbError& e) {
            caught = e;
        }
        ASSERT_TRUE(caught) << "the step did not fail";
        EXPECT_EQ(caught->cause(), c.cause) << caught->message().toStdString();
        EXPECT_FALSE(hasLatinOrSql(c.line)) << c.line.toStdString();
        EXPECT_EQ(db::failureText(kWindowText, *caught), kWindowText + u'\n' + c.line);

        msgbox::Script boxes;
        db::showFailure(kWindowText, *caught);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, kWindowText + u'\n' + c.line);
        EXPECT_EQ(boxes.shown()[0].details, caught->message());
        EXPECT_TRUE(hasLatinOrSql(boxes.shown()[0].details)) << "SQLite's own text is kept";
        QFile log(db::failureLog());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString last = QString::fromUtf8(log.readAll()).trimmed().split(u'\n').last();
        EXPECT_TRUE(last.contains(c.line) && last.contains(caught->message().simplified())) << last.toStdString();
    }
    db::setFailureLog({});
}

TEST_F(FailureTest, ARefusalOfOursIsShownAsItIsWithNoDetails)
{
    msgbox::Script boxes;
    db::showFailure(kWindowText, db::DbError(QStringLiteral("此单已被另一个程序记帐。"), db::Cause::Told));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("此单已被另一个程序记帐。"));
    EXPECT_TRUE(boxes.shown()[0].details.isEmpty());
}

// A compaction stopped for want of room is the disk's fault, not a damaged
// file's. The set lives on a small file system of its own, nearly full;
// without the right to mount one the test is skipped.
TEST_F(FailureTest, ACompactionWithNoRoomLeftIsADiskFull)
{
    const QString disk = dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    if (::mount("tovalin-small-disk", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=16m") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    const QString set = disk + QStringLiteral("/set.db");
    {
        db::Database d(set);
        d.run(QStringLiteral("CREATE TABLE t (x)"));
        db::Transaction tx(d);
        for (int i = 0; i < 2000; ++i) d.run(QStringLiteral("INSERT INTO t VALUES (randomblob(1000))"));
        tx.commit();
        d.run(QStringLiteral("DELETE FROM t WHERE rowid > 600"));
        d.value(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    {
        // All the room but a few pages: the compacted copy does not fit.
        QFile filler(disk + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    QFile::resize(disk + QStringLiteral("/filler"), QFileInfo(disk + QStringLiteral("/filler")).size() - 64 * 1024);
    const db::MaintenanceResult r = db::compactIfWorthwhile(set);
    EXPECT_EQ(r.outcome, db::MaintenanceResult::Outcome::Failed) << r.detail.toStdString();
    EXPECT_EQ(r.cause, db::Cause::DiskFull) << r.detail.toStdString();
}

// A file whose log index (its -shm file) must be made anew, on a disk with
// room for less than the index: SQLite calls it an I/O error, and the
// entry, the check and the compaction each tell it as a full disk. The
// disk fills at a byte of the test's choosing (testkit::RoomUpTo), the only
// room left to the index; or, on a small file system of its own, it has
// room for the log but for no further file, so that the index cannot be
// made at all (SQLite: "unable to open"), while bytes are left.
TEST_F(FailureTest, NoRoomForTheLogIndexIsADiskFull)
{
    const struct {
        const char* name;
        std::function<db::Cause(const QString& set)> open;
    } ways[] = {
        {"the entry's connection",
         [](const QString& set) {
             try {
                 db::Database d(set);
                 d.value(QStringLiteral("SELECT count(*) FROM t"));
             } catch (const db::DbError& e) {
                 EXPECT_EQ(db::failureText(kWindowText, e), kWindowText + QStringLiteral("\n磁盘已满，账套无法写入，请腾出磁盘空间后再试一次。"));
                 return e.cause();
             }
             ADD_FAILURE() << "the file opened without room for its index";
             return db::Cause::Other;
         }},
        {"the check", [](const QString& set) { return db::checkIntegrity(set).cause; }},
        {"the compaction", [](const QString& set) { return db::compactIfWorthwhile(set).cause; }},
    };

    const QString disk = dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    const bool mounted =
        ::mount("tovalin-few-files", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=16m,nr_inodes=64") == 0;
    const auto unmount = qScopeGuard([&] {
        if (mounted) ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
    });
    const QString small = disk + QStringLiteral("/set.db");
    if (mounted) {
        db::Database d(small);
        d.execScript(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1)"));
    }
    // Files until the disk takes no more, then one taken back for the log.
    const auto fewFiles = [&disk] {
        QStringList made;
        for (int i = 0;; ++i) {
            QFile f(disk + QStringLiteral("/filler-%1").arg(i));
            if (!f.open(QIODevice::WriteOnly)) break;
            made << f.fileName();
        }
        QFile::remove(made.takeLast());
        return std::shared_ptr<void>(nullptr, [made](void*) {
            for (const QString& f : made) QFile::remove(f);
        });
    };
    const struct {
        const char* name;
        QString set;
        std::function<std::shared_ptr<void>()> full; // the disk full while it lives
    } disks[] = {
        {"room for part of the index", path,
         [] { return std::make_shared<testkit::RoomUpTo>(16 * 1024); }}, // the index takes 32 KB
        {"room for no file beyond the log", small, fewFiles},
    };
    for (const auto& k : disks) {
        if (k.set == small && !mounted) {
            std::cout << "cannot mount a small file system here: " << k.name << " not tried\n";
            continue;
        }
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(k.name) + ", " + w.name);
            ASSERT_FALSE(QFileInfo::exists(k.set + QStringLiteral("-shm"))) << "the last connection took the index with it";
            db::Cause cause;
            {
                const auto full = k.full();
                cause = w.open(k.set);
            }
            EXPECT_EQ(cause, db::Cause::DiskFull);
            QFile::remove(k.set + QStringLiteral("-shm")); // the part made of it
            QFile::remove(k.set + QStringLiteral("-wal"));
        }
    }
}

} // namespace
