// The text logs of one record a line that several programs append to: a
// record goes in whole or not at all, a line a kill cut off is ended before
// the next record, once, and never when it is whole; the logs are the
// owner's alone.
#include "platform/db/log_lines.h"
#include "testkit/room.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// Each write on a file as a run left it (empty, its last line whole, cut by
// a kill, cut between CR and LF) and with the room the disk has (enough,
// none, part of what is written): what the file holds after, and whether
// the write said it was done.
TEST(LogLines, ARecordGoesInWholeAfterItsLineEndedOnceOrNotAtAll)
{
    enum Write { Record, Private, EndCut };
    constexpr int kEnough = -1;
    const struct {
        const char* name;
        QByteArray before;
        Write write;
        QByteArray lineEnd;
        int room; // bytes past the file's size; kEnough for no limit
        bool done;
        QByteArray after;
        QByteArray record = "b\n";
    } cases[] = {
        {"a record on a whole line", "a\n", Record, "\n", kEnough, true, "a\nb\n"},
        {"a record on a whole CR LF line", "a\r\n", Record, "\r\n", kEnough, true, "a\r\nb\n"},
        {"a record on a line a kill cut", "a", Record, "\n", kEnough, true, "a\nb\n"},
        {"a record on a line cut between CR and LF", "a\r", Record, "\r\n", kEnough, true, "a\r\nb\n"},
        {"a record on a line cut where the disk is still full", "a", Record, "\n", 0, false, "a"},
        {"a record with room for the cut line's end only", "a", Record, "\n", 2, false, "a\n"},
        {"a record with room for part of it", "a\n", Record, "\n", 1, false, "a\n"},
        // The CR of the end goes in, its LF finds no room: the end is taken
        // out, and the record, short enough to fit, stays out.
        {"a short record on a cut line with room for part of its end", "a", Record, "\r\n", 1, false, "a", "b"},
        {"a first record", "", Record, "\n", kEnough, true, "b\n"},
        {"bytes with room for part of them", "a\n", Private, "\n", 1, false, "a\n"},
        {"bytes with no room", "a\n", Private, "\n", 0, false, "a\n"},
        {"ending a whole line", "a\n", EndCut, "\n", kEnough, true, "a\n"},
        {"ending a whole CR LF line", "a\r\n", EndCut, "\r\n", kEnough, true, "a\r\n"},
        {"ending a cut CR LF line", "a", EndCut, "\r\n", kEnough, true, "a\r\n"},
        {"ending a line cut between CR and LF", "a\r", EndCut, "\r\n", kEnough, true, "a\r\n"},
        {"ending a cut line where the disk is full", "a", EndCut, "\r\n", 1, false, "a"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(path, c.before);
        bool done = false;
        {
            std::optional<testkit::RoomUpTo> room;
            if (c.room != kEnough) room.emplace(c.before.size() + c.room);
            switch (c.write) {
            case Record: done = db::appendRecord(path, c.record, c.lineEnd); break;
            case Private: done = db::appendPrivate(path, "bcdef\n"); break;
            case EndCut: done = db::endCutLine(path, c.lineEnd); break;
            }
            const int error = errno;
            if (!done) {
                EXPECT_TRUE(db::noRoom(error)) << error;
            }
        }
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(contents(path), c.after);
    }
    // A log that was never written has no line to end, and is not made.
    QFile::remove(path);
    EXPECT_TRUE(db::endCutLine(path, "\n"));
    EXPECT_FALSE(QFile::exists(path));
}

// A log an older version left readable by others is the owner's alone once
// any of the writers has written to it.
TEST(LogLines, AnOlderLogReadableByOthersIsNarrowedByEveryWriter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    const struct {
        const char* name;
        std::function<void()> write;
    } writers[] = {
        {"appendRecord", [&] { db::appendRecord(path, "b\n"); }},
        {"appendPrivate", [&] { db::appendPrivate(path, "b\n"); }},
        {"appendPrivateSome", [&] { db::appendPrivateSome(path, "b\n"); }},
        {"endCutLine", [&] { db::endCutLine(path, "\n"); }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        write(path, "a");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        w.write();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// Two programs appending records to one log on a disk that fills: each
// record a line of its own, and no empty line where one program ended the
// line of a record the other was taking out again.
TEST(LogLines, TwoProgramsOnAFillingDiskLeaveNoEmptyLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    const QByteArray record = QByteArray(40, 'x') + '\n';
    write(path, QByteArray(4000, 'o') + '\n');
    const rlim_t room = 4001 + 100 * record.size() + record.size() / 2;
    pid_t programs[2];
    for (pid_t& program : programs) {
        program = ::fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            const testkit::RoomUpTo limit(room);
            for (int i = 0; i < 400; ++i) db::appendRecord(path, record);
            ::_exit(0);
        }
    }
    for (pid_t program : programs) {
        int status = 0;
        ASSERT_EQ(::waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const QList<QByteArray> lines = contents(path).split('\n');
    ASSERT_EQ(lines.last(), QByteArray()) << "the last record ends its line";
    EXPECT_EQ(lines.count(QByteArray()), 1) << "empty lines, the one after the last line end counted";
    EXPECT_EQ(lines.count(record.chopped(1)), 100) << "whole records";
    EXPECT_EQ(lines.size(), 1 + 100 + 1);
}

// A program holding a log's copy lock (stopped halfway, or slow to put its
// copy in place): records go in meanwhile, and another copy waits only the
// time it was given, then is not made.
TEST(LogLines, ACopyLockHeldElsewhereHoldsUpNoRecordAndOtherCopiesOnlyAWhile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    write(path, "a\n");
    bool appended = false, copied = false;
    qint64 waited = 0;
    EXPECT_TRUE(db::whileCopyLocked(path, 1000, [&] {
        appended = db::appendRecord(path, "b\n");
        QElapsedTimer t;
        t.start();
        copied = db::whileCopyLocked(path, 100, [] {});
        waited = t.elapsed();
    }));
    EXPECT_TRUE(appended);
    EXPECT_FALSE(copied);
    EXPECT_GE(waited, 100);
    EXPECT_EQ(contents(path), "a\nb\n");
    EXPECT_TRUE(db::whileCopyLocked(path, 0, [] {})) << "the lock goes with its holder";
    EXPECT_FALSE(db::whileCopyLocked(dir.filePath(QStringLiteral("none.txt")), 0, [] {})) << "no log, no copy";
}
