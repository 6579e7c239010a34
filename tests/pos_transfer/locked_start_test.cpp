// A start that cannot read the product database's identity (another
// program holds the file locked, as the compaction at log-in does) reads
// the tills all the same and names what they send by the file itself; a
// set renamed while the server was down is found by its file, and a copy
// of it (a backup made with `cp -a` beside it) never takes its sales.
#include "killed_server.h"

#include "accounts/account_sets.h"
#include "platform/db/identity.h"
#include "platform/db/set_usage.h"
#include "pos_transfer/journal.h"
#include "pos_transfer/seen_databases.h"
#include "shell/connections.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <iostream>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <linux/sockios.h>

using namespace postest;

namespace {

bool copyAll(const QString& from, const QString& to)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}) == 0;
}

// A file is told by itself: its new name keeps it, a copy (all its bytes
// and times) and a file made at its path after it was deleted (which may
// take its inode number) are others.
TEST(FileIdentity, TellsTheFileFromACopyAndFromOneMadeInItsPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("product.db"));
    const auto make = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write("SQLite format 3") > 0;
    };
    enum Change { Renamed, Copied, MadeAnew };
    const struct {
        const char* name;
        Change change;
        bool same;
    } cases[] = {{"renamed", Renamed, true}, {"copied with cp -a", Copied, false},
                 {"deleted and made again at its path", MadeAnew, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        ASSERT_TRUE(make(path));
        const pos::FileIdentity before = pos::FileIdentity::of(path);
        ASSERT_TRUE(before.valid);
        QString after = dir.filePath(QStringLiteral("other.db"));
        QFile::remove(after);
        switch (c.change) {
        case Renamed: ASSERT_TRUE(QFile::rename(path, after)); break;
        case Copied: ASSERT_TRUE(copyAll(path, after)); break;
        case MadeAnew:
            QThread::msleep(5);
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(make(path));
            after = path;
            break;
        }
        EXPECT_EQ(pos::FileIdentity::of(after) == before, c.same);
        if (c.change == Renamed) QFile::rename(after, path);
    }
}

class LockedStartTest : public KilledServerTest {
protected:
    // The set 甲 made anew, 丙 and the backup gone, nothing remembered of
    // them; 甲 served once as every day: 5 sales of shop 0001 stored, the
    // run stopped normally.
    void makeSetServedOnce()
    {
        for (const QString& set : {name, renamed})
            if (QFileInfo::exists(QFileInfo(productOf(fx.programFolder(), set)).absolutePath())) sets.remove(set, {});
        QDir(backupFolder).removeRecursively();
        QFile::remove(QDir(fx.programFolder()).filePath(pos::SeenDatabases::kFileName));
        ASSERT_EQ(sets.create({name, {}, QStringLiteral("admin1")}), QString());
        {
            db::Database d(path);
            clear({&d});
        }
        QFile::remove(QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt")));
        serve(path);
        startServer();
        send(TillSimulator::saleStream(5, "0001"), 5);
        ASSERT_TRUE(waitUntil([&] { return storedOnce(path, "0001") == 5; }, 10000));
        stopServerNormally();
    }
    // Sends `count` sale lines of `shop`, 20 every 10 ms (2,000 a second),
    // and waits until the system holds none of them on either side (the
    // server has read them, or 5 s have gone). Returns the lines the system
    // took whole from the till.
    qlonglong sendPaced(TillSimulator& till, int count, const char* shop)
    {
        const std::string stream = TillSimulator::saleStream(count, shop);
        qlonglong sent = 0;
        std::size_t at = 0;
        while (sent < count) {
            std::size_t end = at;
            for (int k = 0; k < 20 && end < stream.size(); ++k) end += 5 + std::uint8_t(stream[end + 3]);
            if (!till.sendRaw(std::string_view(stream).substr(at, end - at))) break;
            sent += std::min<qlonglong>(20, count - sent);
            at = end;
            QThread::msleep(10);
        }
        sockaddr_in mine{};
        socklen_t len = sizeof mine;
        ::getsockname(till.descriptor(), reinterpret_cast<sockaddr*>(&mine), &len);
        QElapsedTimer t;
        t.start();
        for (int unsent = 1; t.elapsed() < 5000; QThread::msleep(20))
            if (::ioctl(till.descriptor(), SIOCOUTQ, &unsent) == 0 && unsent == 0 &&
                receiveQueue(port_, ntohs(mine.sin_port)) == 0)
                break;
        return sent;
    }
    // The lines of `shop` stored once each in the database at `path`.
    static qlonglong storedOnce(const QString& path, const char* shop)
    {
        db::Database d(path);
        const qlonglong rows =
            d.value(QStringLiteral("SELECT COUNT(*) FROM Sale WHERE Shop = ?"), {QString::fromLatin1(shop)}).toLongLong();
        return rows == sales(d, shop) ? rows : -1;
    }
    accounts::AccountSets sets{shell::baseDb(), fx.programFolder()};
    const QString name = QStringLiteral("甲"), renamed = QStringLiteral("丙");
    const QString path = productOf(fx.programFolder(), name), moved = productOf(fx.programFolder(), renamed);
    // A backup of the set's folder beside it (`cp -a`).
    const QString backupFolder =
        QDir(QFileInfo(QFileInfo(path).absolutePath()).absolutePath()).filePath(QStringLiteral("甲备份"));
    const QString backup = QDir(backupFolder).filePath(QFileInfo(path).fileName());
    // Records left in the journals of the program folder.
    quint64 waitingInJournals() const
    {
        quint64 waiting = 0;
        const QDir folder(fx.programFolder());
        for (const QString& f : folder.entryList({QStringLiteral("Received.*.jnl")})) {
            pos::ReceivedJournal j(folder.filePath(f));
            waiting += j.nextNumber() - j.firstNumber();
        }
        return waiting;
    }
};

// A start locked out by the compaction's exclusive lock, one till sending
// at 2,000 lines a second, the server killed (or stopped) before the lock
// goes: every line the system took from the till is stored once, after the
// next start, into the file it was received for: the set itself, also
// locked again at that start, or renamed (a rename moves it), never a copy
// of it (the set deleted and a backup of it served instead). A set cleared
// since (a clear keeps the file but renews its identity) or deleted and
// made again gets none of them: they wait in their journal.
TEST_F(LockedStartTest, WhatATillSendsThroughALockedStartIsStoredOnceIntoItsFile)
{
    enum After { Kept, LockedAgain, Cleared, ClearedUnderWay, MadeAgain, Renamed, CopiedAndDeleted };
    const struct {
        const char* name;
        After after;
        bool stopped = false; // a stop instead of a kill, the lock still held
    } cases[] = {{"kept", Kept},
                 {"locked again at the next start", LockedAgain},
                 {"cleared after the kill", Cleared},
                 {"cleared after a stop", Cleared, true},
                 // The lock is the clear's own: what came meanwhile was sent
                 // for the set the clear leaves.
                 {"the clear under way at the start, finished after the kill", ClearedUnderWay},
                 {"deleted and made again after the kill", MadeAgain},
                 {"deleted and made again after a stop", MadeAgain, true},
                 {"renamed after the kill", Renamed},
                 {"copied with cp -a, then deleted", CopiedAndDeleted}};
    // The previous release beside this one, when named (TILLVEX_PREVIOUS):
    // the same first case, its figures printed.
    const QString previous = qEnvironmentVariable("TILLVEX_PREVIOUS");
    const int runs = int(std::size(cases)) + (previous.isEmpty() ? 0 : 1);
    for (int run = 0; run < runs; ++run) {
        const auto& c = cases[run < int(std::size(cases)) ? run : 0];
        exe_ = run < int(std::size(cases)) ? QString() : previous;
        SCOPED_TRACE(std::string(c.name) + (exe_.isEmpty() ? "" : ", previous release"));
        ASSERT_NO_FATAL_FAILURE(makeSetServedOnce());

        qlonglong sent = 0;
        const QString setFolder = QFileInfo(path).absolutePath();
        if (c.after == ClearedUnderWay) db::markClearing(setFolder);
        {
            CompactionLock lock(path);
            startServer();
            TillSimulator till;
            ASSERT_TRUE(connect(till));
            sent = sendPaced(till, 3000, "0002");
            // The lock still held: killed, or stopped (the writer gives up
            // on the lock and the journal keeps the lines).
            if (c.stopped) stopServerNormally();
            else stopServer();
        }
        EXPECT_EQ(sent, 3000);
        QString owner = path; // where the lines belong
        std::unique_ptr<CompactionLock> again;
        switch (c.after) {
        case Kept: break;
        case LockedAgain: again = std::make_unique<CompactionLock>(path); break;
        case Cleared:
        case ClearedUnderWay: {
            db::Database d(path);
            db::Transaction tx(d);
            d.exec(QStringLiteral("DELETE FROM Sale"));
            db::renewIdentity(d);
            tx.commit();
            if (c.after == Cleared) owner.clear();
            else db::unmarkClearing(setFolder);
            break;
        }
        case MadeAgain:
            ASSERT_EQ(sets.remove(name, {}), QString());
            ASSERT_EQ(sets.create({name, {}, QStringLiteral("admin1")}), QString());
            owner.clear();
            break;
        case Renamed:
            ASSERT_EQ(sets.rename(name, renamed, {}), QString());
            owner = moved;
            break;
        case CopiedAndDeleted:
            ASSERT_TRUE(copyAll(QFileInfo(path).absolutePath(), backupFolder));
            ASSERT_EQ(sets.remove(name, {}), QString());
            owner.clear();
            serve(backup);
            break;
        }
        startServer(); // the INI names the old path but for the copy
        const QString served = c.after == CopiedAndDeleted ? backup : owner.isEmpty() ? path : owner;
        send(TillSimulator::saleStream(1, "0009"), 0);
        QThread::msleep(500);
        again.reset();
        ASSERT_TRUE(waitUntil([&] { return storedOnce(served, "0009") == 1; }, 15000));
        QThread::msleep(300); // nothing more may come
        stopServerNormally();
        const qlonglong stored = storedOnce(served, "0002");
        if (!exe_.isEmpty()) {
            std::cout << "locked start, a kill before the lock goes: previous release stored " << stored << " of "
                      << sent << " sent\n";
            continue;
        }
        if (run == 0)
            std::cout << "locked start, a kill before the lock goes: this release stored " << stored << " of " << sent
                      << " sent\n";
        EXPECT_EQ(stored, owner.isEmpty() ? 0 : sent) << writerLog().toStdString();
        EXPECT_EQ(storedOnce(served, "0001"), c.after == Cleared || c.after == ClearedUnderWay || c.after == MadeAgain ? 0 : 5);
        // A deleted set's lines go to no copy, a cleared set's to no set:
        // they wait in their journal.
        EXPECT_EQ(waitingInJournals(), owner.isEmpty() ? quint64(sent) : 0u);
        serve(path);
    }
}

// A set renamed (甲 to 丙) while the server was down, with records of it
// waiting in a journal (the server killed while another program held the
// set) and a backup of its folder made with `cp -a` beside it (甲备份: the
// same identity, another file), the INI still naming the old path, that
// run ended by a stop or a kill: the renamed set is served and takes them,
// whether it is locked out at the start or both are readable; the backup
// served first takes none. A set deleted with its backup beside: nothing is
// served for it and its records wait; the backup served takes none either.
TEST_F(LockedStartTest, ABackupBesideTheSetNeverTakesItsSales)
{
    enum Case { RenamedLocked, RenamedReadable, BackupServedFirst, Deleted };
    const struct {
        const char* name;
        Case c;
    } cases[] = {{"renamed, locked at the start", RenamedLocked},
                 {"renamed, both readable", RenamedReadable},
                 {"renamed, the backup served first", BackupServedFirst},
                 {"deleted", Deleted}};
    for (const auto& c : cases)
        for (const bool kill : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (kill ? ", killed" : ", stopped"));
            ASSERT_NO_FATAL_FAILURE(makeSetServedOnce());
            startServer();
            {
                auto other = hold(path); // the next 50 wait in the journal
                send(TillSimulator::saleStream(50, "0002"), 55);
                stopServer();
                other->exec(QStringLiteral("ROLLBACK"));
            }
            ASSERT_EQ(storedOnce(path, "0002"), 0);
            ASSERT_TRUE(copyAll(QFileInfo(path).absolutePath(), backupFolder));
            if (c.c == Deleted) ASSERT_EQ(sets.remove(name, {}), QString());
            else ASSERT_EQ(sets.rename(name, renamed, {}), QString());

            if (c.c == BackupServedFirst) {
                serve(backup);
                startServer();
                send(TillSimulator::saleStream(1, "0009"), 56);
                ASSERT_TRUE(waitUntil([&] { return storedOnce(backup, "0009") == 1; }, 10000));
                QThread::msleep(300);
                stopServerNormally();
                serve(path);
            }
            {
                std::unique_ptr<CompactionLock> lock;
                if (c.c == RenamedLocked) lock = std::make_unique<CompactionLock>(moved);
                startServer(); // the INI names the old path
                TillSimulator till;
                ASSERT_TRUE(connect(till));
                ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(10, "0003")));
                ASSERT_TRUE(waitUntil([&] { return receiveLines().size() >= 65 + (c.c == BackupServedFirst); }, 10000));
                QThread::msleep(200);
                lock.reset();
                if (c.c != Deleted)
                    EXPECT_TRUE(waitUntil([&] { return storedOnce(moved, "0003") == 10; }, 10000));
                QThread::msleep(300);
                if (kill) stopServer();
                else stopServerNormally();
                till.close();
            }
            if (c.c == Deleted) { // then the backup is served by the clerk
                serve(backup);
                startServer();
                send(TillSimulator::saleStream(1, "0009"), 66);
                ASSERT_TRUE(waitUntil([&] { return storedOnce(backup, "0009") == 1; }, 10000));
                QThread::msleep(300);
                stopServerNormally();
                EXPECT_EQ(waitingInJournals(), 60u) << writerLog().toStdString();
            } else {
                EXPECT_EQ(storedOnce(moved, "0001"), 5);
                EXPECT_EQ(storedOnce(moved, "0002"), 50) << writerLog().toStdString();
                EXPECT_EQ(storedOnce(moved, "0003"), 10);
            }
            EXPECT_EQ(storedOnce(backup, "0001"), 5);
            EXPECT_EQ(storedOnce(backup, "0002"), 0);
            EXPECT_EQ(storedOnce(backup, "0003"), 0);
            serve(path);
        }
}

} // namespace
