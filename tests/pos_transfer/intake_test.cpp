// What the server takes from the tills: payloads of kinds stored nowhere
// never reach the journal or the writer, and a till sending without pause
// holds back no other till's sales.
#include "server_fixture.h"

#include "pos_transfer/journal.h"
#include "pos_transfer/logfile.h"
#include "pos_transfer/recordqueue.h"
#include "pos_transfer/workers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>
#include <thread>

#include <sys/mount.h>

using namespace postest;
using tillsim::TillSimulator;

namespace {

class IntakeTest : public ServerTest {};

// Junk between the sales of a till: each kind the writer stores nothing
// for goes to Receive.txt only, the sales around it are journaled and
// stored once, in order.
TEST_F(IntakeTest, PayloadsOfKindsStoredNowhereAreNeitherJournaledNorQueued)
{
    const struct {
        const char* name;
        std::string payload;
    } cases[] = {
        {"empty frame", ""},
        {"unused kind", "7;x;"},
        {"no kind at all", "x"},
        {"a kind the server sends", "12;C1;0;1;2024-05-01;"},
    };
    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    int sales = 0;
    int lines = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string stream;
        for (int k = 0; k < 50; ++k) {
            stream += pos::buildFrame(c.payload);
            stream += pos::buildFrame(TillSimulator::saleLine(++sales, "B1", "0001", "2024-05-01 10:00:00"));
        }
        lines += 50;
        ASSERT_TRUE(till.sendRaw(stream));
        ASSERT_TRUE(waitUntil([&] { return receiveLines().size() >= lines; }));
        ASSERT_TRUE(waitStored(quint64(sales)));
        pump(50);
        EXPECT_EQ(engine->receivedCount(), quint64(sales));
        EXPECT_EQ(engine->storedCount(), quint64(sales));
        // "Receive.txt" keeps the sales alone: a peer of junk fills no disk.
        const QList<QByteArray> kept = receiveLines();
        ASSERT_EQ(kept.size(), lines);
        for (int k = 0; k < 50; ++k)
            EXPECT_EQ(kept[lines - 50 + k].toStdString(),
                      TillSimulator::saleLine(sales - 49 + k, "B1", "0001", "2024-05-01 10:00:00"));
    }
    // The server's log names a connection's junk once, not frame by frame.
    QFile log(pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQ1"), QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("stored nowhere"), 1);
    const auto rows = fx.product().rows(QStringLiteral("SELECT nID FROM Sale ORDER BY ID"));
    ASSERT_EQ(rows.size(), std::size_t(sales));
    for (int k = 0; k < sales; ++k) EXPECT_EQ(rows[std::size_t(k)].value(0).toInt(), k + 1);
    // The journal's numbers went to the sales alone.
    const QString journal = QDir(fx.programFolder()).entryList({QStringLiteral("Received.*.jnl")}).value(0);
    pos::ReceivedJournal j(QDir(fx.programFolder()).filePath(journal));
    EXPECT_EQ(j.nextNumber(), quint64(sales) + 1);
}

// A till sending as fast as it can beside one that sends a sale: the
// runaway is read into the journal far ahead of the writer, and the writer
// takes the two connections' records in turn, so the sale is stored within
// a batch or two of its coming and not behind everything the runaway sent
// before it.
TEST_F(IntakeTest, ARunawayTillIsReadAheadAndHoldsBackNoOtherTillsSale)
{
    constexpr int kFlood = 100000;
    constexpr qlonglong kBatch = qlonglong(pos::WriterThread::kBatch);
    TillSimulator runaway, good;
    ASSERT_TRUE(connectTill(runaway, port1(), engine->server1()));
    ASSERT_TRUE(connectTill(good, port2(), engine->server2()));
    std::atomic<int> sending = 1;
    std::jthread sender([&, flood = TillSimulator::saleStream(kFlood, "0009")] {
        sending = runaway.sendRaw(flood) ? 0 : -1;
    });
    const auto waiting = [&] { return qlonglong(engine->receivedCount() - engine->storedCount()); };
    // Read as fast as it comes: what waits to be stored grows far beyond
    // what a share at the read (a batch and a read block) would let in.
    qlonglong mostWaiting = 0;
    ASSERT_TRUE(waitUntil([&] {
        mostWaiting = std::max(mostWaiting, waiting());
        return engine->storedCount() >= 2000 && mostWaiting > 20 * kBatch;
    }, 20000)) << "at most " << mostWaiting << " waited to be stored";
    const qlonglong storedAtSend = qlonglong(engine->storedCount()), waitingAtSend = waiting();
    ASSERT_TRUE(good.sendFrame(TillSimulator::saleLine(1, "B1", "0001", "2024-05-01 10:00:00")));
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("Sale")) >= kFlood + 1; }, 60000))
        << "received " << engine->receivedCount() << ", stored " << engine->storedCount();
    sender.join();
    EXPECT_EQ(sending, 0);
    EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale WHERE Shop = '0009'")).toInt(), kFlood);
    const qlonglong before = fx.product()
                                 .value(QStringLiteral("SELECT COUNT(*) FROM Sale WHERE ID < (SELECT ID FROM Sale "
                                                       "WHERE Shop = '0001')"))
                                 .toLongLong();
    // The batch being stored when it came and the runaway's part of the
    // next one, a few more while the sale is read; not all that waited.
    // The few grow in a slow build (a sanitizer's: 6 batches ahead of a
    // backlog of 30): half of what waited still tells turns from first
    // come, first stored, which stores all of it ahead of the sale.
    EXPECT_GT(waitingAtSend, 10 * kBatch);
    EXPECT_LE(before - storedAtSend, std::max(5 * kBatch, waitingAtSend / 2))
        << waitingAtSend << " waited when the sale was sent";
    // The runaway's own records stay in the order it sent them.
    const auto rows = fx.product().rows(QStringLiteral("SELECT nID FROM Sale WHERE Shop = '0009' ORDER BY ID"));
    ASSERT_EQ(rows.size(), std::size_t(kFlood));
    for (int k = 0; k < kFlood; ++k) ASSERT_EQ(rows[std::size_t(k)].value(0).toInt(), k + 1);
}

// A till flooding the server while the writer stores is read no further
// ahead of the writer than a bound, so reading the other tills never waits
// behind its blocks; while the writer waits for a lock, and at a stop, it is
// read on into the journal all the same.
TEST_F(IntakeTest, AFloodIsReadAtTheWritersPaceOnceFarAheadAndIntoTheJournalUnderALockOrAStop)
{
    constexpr int kFlood = 150000;
    const qlonglong kBound = qlonglong(pos::RecordQueue::kMostAhead);
    enum class Then { Stores, Locked, Stops };
    const struct {
        const char* what;
        Then then;
    } cases[] = {
        {"the writer stores", Then::Stores},
        {"another program holds the write lock", Then::Locked},
        {"the server stops while the flood is far ahead", Then::Stops},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine->stop(0);
        engine.reset();
        fx.product().exec(QStringLiteral("DELETE FROM Sale"));
        startEngine({}, 8000);
        std::unique_ptr<db::Database> other;
        if (c.then == Then::Locked) {
            other = std::make_unique<db::Database>(fx.product().path());
            other->exec(QStringLiteral("BEGIN IMMEDIATE"));
            other->exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
        }
        TillSimulator flood;
        ASSERT_TRUE(connectTill(flood, port1(), engine->server1()));
        std::atomic<bool> sent = false;
        std::jthread sender([&, stream = TillSimulator::saleStream(kFlood, "0009")] { sent = flood.sendRaw(stream); });
        qlonglong mostAhead = 0;
        const auto ahead = [&] { return qlonglong(engine->receivedCount() - engine->storedCount()); };
        if (c.then == Then::Locked) {
            EXPECT_TRUE(waitUntil([&] { return engine->receivedCount() >= quint64(kFlood); }, 6000))
                << "read " << engine->receivedCount() << " of " << kFlood << " under the lock";
            other->exec(QStringLiteral("ROLLBACK"));
            other.reset();
        }
        if (c.then == Then::Stops) {
            ASSERT_TRUE(waitUntil([&] { return ahead() >= kBound; }, 10000)) << ahead();
            ASSERT_TRUE(waitUntil([&] { return sent.load(); }, 10000)) << "the rest waits in the system's buffers";
            engine->stop(60000);
            EXPECT_EQ(engine->receivedCount(), quint64(kFlood));
        } else {
            ASSERT_TRUE(waitUntil([&] {
                mostAhead = std::max(mostAhead, ahead());
                return engine->storedCount() >= quint64(kFlood);
            }, 60000)) << "stored " << engine->storedCount();
        }
        sender.join();
        // A read block past the bound at most (about 1,600 sales of 40 bytes).
        if (c.then == Then::Stores) EXPECT_LE(mostAhead, kBound + 4000);
        EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale WHERE Shop = '0009'")).toInt(), kFlood);
        EXPECT_EQ(count(QStringLiteral("Sale")), kFlood);
    }
}

// Every till is read into the journal as fast as it sends, whether the
// writer stores meanwhile or waits out its busy timeout on another
// program's write lock (a posting in Tovalin): the sales are then in the
// journal, not in the sockets, and the wait counts as the database held
// long before the timeout gives up, in the log and for the window.
TEST_F(IntakeTest, EveryTillIsReadIntoTheJournalAlsoWhileTheWriterWaitsForALock)
{
    constexpr int kTills = 2, kSales = 20000;
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "another program holds the write lock" : "the writer stores");
        engine->stop(0);
        engine.reset();
        fx.product().exec(QStringLiteral("DELETE FROM Sale"));
        startEngine({}, 5000);
        std::vector<QString> told;
        QObject::connect(engine.get(), &pos::Engine::intakeChanged, [&](const QString&, bool, bool storingHeld) {
            told.push_back(storingHeld ? QStringLiteral("held") : QStringLiteral("storing"));
        });
        std::unique_ptr<db::Database> other;
        if (locked) {
            other = std::make_unique<db::Database>(fx.product().path());
            other->exec(QStringLiteral("BEGIN IMMEDIATE"));
            other->exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
        }
        std::array<TillSimulator, kTills> tills;
        for (int t = 0; t < kTills; ++t)
            ASSERT_TRUE(connectTill(tills[std::size_t(t)], t ? port2() : port1(), t ? engine->server2() : engine->server1()));
        QElapsedTimer sinceSend;
        sinceSend.start();
        std::vector<std::jthread> senders;
        for (int t = 0; t < kTills; ++t)
            senders.emplace_back([&, t, stream = TillSimulator::saleStream(kSales, t ? "0002" : "0001")] {
                tills[std::size_t(t)].sendRaw(stream);
            });
        // All read well inside the busy timeout.
        EXPECT_TRUE(waitUntil([&] { return engine->receivedCount() >= quint64(kTills * kSales); }, 3500))
            << "read " << engine->receivedCount() << " of " << kTills * kSales << ", stored " << engine->storedCount();
        for (auto& s : senders) s.join();
        if (locked) {
            EXPECT_LT(sinceSend.elapsed(), 4500);
            EXPECT_EQ(engine->storedCount(), 0u);
            EXPECT_TRUE(waitUntil([&] { return !told.empty(); }, 2000));
            EXPECT_TRUE(engine->storingHeld());
            EXPECT_EQ(told, std::vector<QString>{QStringLiteral("held")});
            other->exec(QStringLiteral("ROLLBACK"));
            other.reset();
        }
        ASSERT_TRUE(waitStored(quint64(kTills * kSales), 30000)) << engine->storedCount();
        pump(50);
        EXPECT_FALSE(engine->storingHeld());
        EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Shop, nID FROM Sale)")).toInt(),
                  kTills * kSales);
        EXPECT_EQ(count(QStringLiteral("Sale")), kTills * kSales);
    }
}

// The program folder on a small disk that fills while a till sends: the
// server stops reading while "Receive.txt" (or the journal) cannot take
// what comes, says so in its log, and reads on once room comes back. Every
// sale is stored once and has its one line, whole: a write the full disk
// cut is carried on before the next, never lost or glued to another.
TEST_F(IntakeTest, AFullProgramDiskCostsNoReceiveLineAndGluesNone)
{
    QTemporaryDir small;
    const QByteArray where = QFile::encodeName(small.path());
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=4m,mode=0700") != 0)
        GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
    const std::unique_ptr<const char, void (*)(const char*)> unmount(where.constData(),
                                                                     [](const char* p) { ::umount2(p, MNT_DETACH); });
    engine->stop(0);
    engine.reset();
    const QString home = small.path();
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("JRQLOG")));
    writeIni(home, fx.product().path());
    // All but about 1 MB taken: the sales' lines and the journal fill it.
    const QString filler = QDir(home).filePath(QStringLiteral("filler"));
    {
        QFile f(filler);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray chunk(64 * 1024, 'x');
        for (int k = 0; k < 47 && f.write(chunk) == chunk.size(); ++k) {
        }
    }
    engine = std::make_unique<pos::Engine>(home);
    engine->start(QHostAddress(QHostAddress::LocalHost));
    const auto writerLog = [&] {
        QFile f(pos::LogFile::fileFor(home, QStringLiteral("JRQLOG/JRQW"), QDate::currentDate()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    constexpr int kSales = 30000;
    const std::string stream = TillSimulator::saleStream(kSales, "0001");
    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    std::jthread sender([&] { till.sendRaw(stream); });
    // Full for a second, then room again.
    EXPECT_TRUE(waitUntil([&] { return writerLog().contains(QStringLiteral("the tills are read no further")); }, 15000))
        << writerLog().toStdString();
    pump(1000);
    ASSERT_TRUE(QFile::remove(filler));
    ASSERT_TRUE(waitStored(kSales, 30000)) << "stored " << engine->storedCount() << "\n" << writerLog().toStdString();
    sender.join();
    pump(100);
    EXPECT_TRUE(writerLog().contains(QStringLiteral("the tills are read again"))) << writerLog().toStdString();
    EXPECT_EQ(count(QStringLiteral("Sale")), kSales);
    EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale")).toInt(), kSales);
    QFile receive(QDir(home).filePath(QStringLiteral("Receive.txt")));
    ASSERT_TRUE(receive.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = receive.readAll().split('\n');
    ASSERT_EQ(lines.takeLast(), QByteArray()); // every line ended
    ASSERT_EQ(lines.size(), kSales);
    int wrong = 0;
    for (int k = 0; k < kSales; ++k) {
        wrong += lines[k] != QByteArray::fromStdString(TillSimulator::saleLine(k + 1, "A1", "0001", "2024-05-01")) + "\r";
    }
    EXPECT_EQ(wrong, 0);
    engine->stop(2000);
    engine.reset();
}

// The writer leaves its checkpoints to a thread of its own: what it
// stores still reaches the database file itself while the server runs, so
// that a copy of the file alone (a backup's) holds it and the log beside
// it does not grow without end.
TEST_F(IntakeTest, WhatIsStoredReachesTheDatabaseFileItself)
{
    constexpr int kSales = 300;
    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(kSales, "0001")));
    ASSERT_TRUE(waitStored(kSales));
    QTemporaryDir copy;
    const QString alone = copy.filePath(QStringLiteral("alone.db"));
    const auto fileAloneHolds = [&] {
        QFile::remove(alone);
        if (!QFile::copy(fx.product().path(), alone)) return qlonglong(-1);
        try {
            db::Database db(alone);
            return db.value(QStringLiteral("SELECT COUNT(*) FROM Sale")).toLongLong();
        } catch (const db::DbError&) {
            return qlonglong(-1); // copied in the middle of a checkpoint
        }
    };
    EXPECT_TRUE(waitUntil([&] { return fileAloneHolds() == kSales; }, 5000)) << fileAloneHolds();
}

} // namespace
