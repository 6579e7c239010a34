// What the server takes from the tills: payloads of kinds stored nowhere
// never reach the journal or the writer, and a till sending without pause
// holds back no other till's sales.
#include "server_fixture.h"

#include "pos_transfer/journal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <set>
#include <thread>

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
        lines += 100;
        ASSERT_TRUE(till.sendRaw(stream));
        ASSERT_TRUE(waitUntil([&] { return receiveLines().size() >= lines; }));
        ASSERT_TRUE(waitStored(quint64(sales)));
        pump(50);
        EXPECT_EQ(engine->receivedCount(), quint64(sales));
        EXPECT_EQ(engine->storedCount(), quint64(sales));
    }
    const auto rows = fx.product().rows(QStringLiteral("SELECT nID FROM Sale ORDER BY ID"));
    ASSERT_EQ(rows.size(), std::size_t(sales));
    for (int k = 0; k < sales; ++k) EXPECT_EQ(rows[std::size_t(k)].value(0).toInt(), k + 1);
    // The journal's numbers went to the sales alone.
    const QString journal = QDir(fx.programFolder()).entryList({QStringLiteral("Received.*.jnl")}).value(0);
    pos::ReceivedJournal j(QDir(fx.programFolder()).filePath(journal));
    EXPECT_EQ(j.nextNumber(), quint64(sales) + 1);
}

// A till sending as fast as it can beside one that sends a sale: while
// the writer stores, the runaway has no more than its share and a read
// block waiting, so the sale waits behind those and not behind everything
// the runaway sent before it.
TEST_F(IntakeTest, ARunawayTillHoldsBackNoOtherTillsSale)
{
    constexpr int kFlood = 60000;
    TillSimulator runaway, good;
    ASSERT_TRUE(connectTill(runaway, port1(), engine->server1()));
    ASSERT_TRUE(connectTill(good, port2(), engine->server2()));
    const std::string flood = TillSimulator::saleStream(kFlood, "0009");
    const qlonglong block = pos::TcpServer::kReadBlock / qlonglong(TillSimulator::saleStream(1, "0009").size()) + 1;
    const qlonglong share = qlonglong(pos::Engine::kConnectionShare) + 2 * block;
    // Joined on every way out of the test; tells whether the till gave up
    // (the server read nothing from it for its send's bound).
    std::atomic<int> sending = 1;
    std::jthread sender([&] { sending = runaway.sendRaw(flood) ? 0 : -1; });
    const auto senderState = [&] {
        return sending == 1 ? "still sending" : sending == 0 ? "sent everything" : "gave up sending";
    };
    const auto waiting = [&] { return qlonglong(engine->receivedCount() - engine->storedCount()); };
    // Once the writer has begun storing, the runaway is held to its share.
    const bool held = waitUntil([&] { return engine->storedCount() >= 5000 && waiting() <= share; }, 20000);
    const qlonglong storedAtSend = qlonglong(engine->storedCount());
    EXPECT_TRUE(held) << "waiting " << waiting();
    ASSERT_TRUE(good.sendFrame(TillSimulator::saleLine(1, "B1", "0001", "2024-05-01 10:00:00")));
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("Sale")) >= kFlood + 1; }, 60000))
        << "the runaway " << senderState() << "; received " << engine->receivedCount() << ", stored "
        << engine->storedCount() << ", in Sale " << count(QStringLiteral("Sale"));
    sender.join();
    EXPECT_EQ(sending, 0);
    EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale WHERE Shop = '0009'")).toInt(), kFlood);
    const qlonglong before = fx.product()
                                 .value(QStringLiteral("SELECT COUNT(*) FROM Sale WHERE ID < (SELECT ID FROM Sale "
                                                       "WHERE Shop = '0001')"))
                                 .toLongLong();
    EXPECT_LE(before - storedAtSend, share);
    EXPECT_LT(before, kFlood - share);
}

// How much of a till may be read at once: from the start, while the writer
// opens the database and waits for records, no more than its share (it was
// a whole read block until the writer's first store, so that a till sending
// at once was read whole); once nothing can be stored (another program
// holds the write lock) a whole read block, so that what the tills send is
// journaled.
TEST_F(IntakeTest, ATillIsHeldToItsShareFromTheStartUnlessNothingCanBeStored)
{
    engine->stop(0);
    engine.reset();
    startEngine({}, 100);
    const pos::Engine::Connection fresh{2, 99}; // nothing of it read yet
    const qint64 share = qint64(pos::Engine::kConnectionShare) * pos::Engine::kBytesPerRecord;
    std::set<qint64> rooms;
    QElapsedTimer started;
    started.start();
    while (started.elapsed() < 500) {
        rooms.insert(engine->readRoom(fresh));
        pump(5);
    }
    EXPECT_EQ(rooms, std::set<qint64>{share});

    db::Database other(fx.product().path());
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    other.exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
    TillSimulator till; // a record the writer cannot store
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    ASSERT_TRUE(till.sendFrame(TillSimulator::saleLine(1, "A1", "0001", "2024-05-01")));
    EXPECT_TRUE(waitUntil([&] { return engine->readRoom(fresh) == pos::TcpServer::kReadBlock; })) << engine->readRoom(fresh);
    other.exec(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(waitStored(1));
    EXPECT_TRUE(waitUntil([&] { return engine->readRoom(fresh) == share; }));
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
