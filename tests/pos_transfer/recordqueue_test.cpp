// How the writer shares its batches between the connections: a sale that
// comes beside a till sending without pause waits for a short batch, while
// tills that all send fast still fill whole ones.
#include "server_fixture.h"

#include "platform/db/identity.h"
#include "pos_transfer/journal.h"
#include "pos_transfer/logfile.h"
#include "pos_transfer/recordqueue.h"
#include "pos_transfer/workers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace postest;
using tillsim::TillSimulator;

namespace {

// Queues `n` sales on connection `lane`, numbered on from `next`.
void queueSales(pos::RecordQueue& queue, quint64 lane, int n, quint64& next)
{
    std::vector<pos::ReceivedRecord> records;
    for (int k = 1; k <= n; ++k)
        records.push_back(pos::parsePayload(TillSimulator::saleLine(k, "B1", "S" + std::to_string(lane), "2024-05-01")));
    queue.push(next, std::move(records), {1, lane});
    next += quint64(n);
}

} // namespace

TEST(RecordQueueTest, ABatchTakesFromEachConnectionByWhatTheOthersHaveWaiting)
{
    constexpr std::size_t kBatch = pos::WriterThread::kBatch;
    const struct {
        const char* what;
        std::vector<int> waiting;  // per connection
        std::vector<int> taken;    // of the first batch
    } cases[] = {
        {"one connection alone takes a whole batch", {1000}, {200}},
        {"two that send fast share it", {1000, 1000}, {100, 100}},
        {"eight that send fast fill it", std::vector<int>(8, 100), std::vector<int>(8, 25)},
        {"a sale beside a runaway's backlog", {1000, 1}, {25, 1}},
        {"three tills' sales beside a runaway's backlog", {1000, 1, 1, 1}, {25, 1, 1, 1}},
        {"a few dozen beside it take their whole part", {1000, 60}, {60, 60}},
        {"two short ones are taken whole", {30, 30}, {30, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pos::RecordQueue queue;
        quint64 next = 1;
        for (std::size_t lane = 0; lane < c.waiting.size(); ++lane) queueSales(queue, lane + 1, c.waiting[lane], next);
        const std::vector<pos::QueuedRecord> batch = queue.peek(kBatch, 0);
        std::map<quint64, std::vector<int>> byLane;
        for (const pos::QueuedRecord& q : batch) byLane[q.lane.id].push_back(std::stoi(q.record.fields[0]));
        // Every connection's first record within the batch's first round,
        // so that a batch the writer ends early holds it.
        std::set<quint64> firstRound;
        for (std::size_t k = 0; k < std::min(batch.size(), c.waiting.size()); ++k) firstRound.insert(batch[k].lane.id);
        EXPECT_EQ(firstRound.size(), std::min(batch.size(), c.waiting.size()));
        for (std::size_t lane = 0; lane < c.waiting.size(); ++lane) {
            const std::vector<int>& got = byLane[lane + 1];
            ASSERT_EQ(got.size(), std::size_t(c.taken[lane])) << "connection " << lane + 1;
            // Each connection's first records, in the order it sent them.
            for (std::size_t k = 0; k < got.size(); ++k) ASSERT_EQ(got[k], int(k) + 1);
        }
    }
}

TEST(RecordQueueTest, ARecordOnAConnectionOutsideTheBatchIsToldToTheWriter)
{
    pos::RecordQueue queue;
    quint64 next = 1;
    queueSales(queue, 1, 300, next);
    std::vector<pos::QueuedRecord> batch = queue.peek(pos::WriterThread::kBatch, 0);
    EXPECT_FALSE(queue.otherLaneWaiting());
    queueSales(queue, 1, 10, next);
    EXPECT_FALSE(queue.otherLaneWaiting()) << "more of the batch's own connection";
    queueSales(queue, 2, 1, next);
    EXPECT_TRUE(queue.otherLaneWaiting()) << "a sale of another connection";
    queue.pop(batch);
    batch = queue.peek(pos::WriterThread::kBatch, 0);
    EXPECT_FALSE(queue.otherLaneWaiting()) << "the next batch holds it";
}

// The writer has taken a whole batch of a runaway till's records and waits
// for another program's write lock when a sale of another till comes: once
// the lock goes, the batch is cut short and the sale stored in the next,
// short one, not behind the whole batch and the runaway's half of another.
TEST(RecordQueueTest, ASaleThatComesWhileARunawaysBatchIsStoredWaitsForAShortOne)
{
    testkit::Fixture fx;
    const QString path = fx.product().path();
    pos::RecordQueue queue;
    pos::LogFile log(fx.programFolder(), QStringLiteral("JRQW"));
    pos::WriterThread writer(path, queue, nullptr, &log);
    writer.start();
    ASSERT_TRUE(waitUntil([&] { return writer.identityRead(); }));

    db::Database other(path);
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    other.exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
    quint64 next = 1;
    queueSales(queue, 1, 1000, next);
    // Taken and waiting for the lock.
    ASSERT_TRUE(waitUntil([&] { return writer.blocked(); }, 4000));
    std::vector<pos::ReceivedRecord> sale{
        pos::parsePayload(TillSimulator::saleLine(1, "B1", "0002", "2024-05-01"))};
    queue.push(next, std::move(sale), {1, 2});
    other.exec(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(waitUntil([&] { return count(fx.product(), QStringLiteral("Sale")) == 1001; }, 10000));
    writer.stop(0);
    writer.wait();
    const qlonglong before =
        fx.product()
            .value(QStringLiteral("SELECT COUNT(*) FROM Sale WHERE ID < (SELECT ID FROM Sale WHERE Shop = '0002')"))
            .toLongLong();
    EXPECT_LE(before, qlonglong(2 * pos::RecordQueue::leastPart(pos::WriterThread::kBatch)));
}

// At a stop with the journal's disk full, what was read but never journaled
// joins the records the journal still holds for the writer, ahead of them
// in memory. A batch of both that is cut short for another till's sale
// leaves none of them behind: every record stored once.
TEST(RecordQueueTest, ABatchCutShortBesideRecordsNeverJournaledLosesNone)
{
    testkit::Fixture fx;
    const QString path = fx.product().path();
    auto journal = pos::ReceivedJournal::begin(fx.programFolder(), db::identity(fx.product()), path, 1);
    ASSERT_TRUE(journal->isOpen());
    QList<QByteArray> payloads;
    for (int n = 1; n <= 300; ++n)
        payloads << QByteArray::fromStdString(TillSimulator::saleLine(n, "B1", "0001", "2024-05-01"));
    ASSERT_EQ(journal->append(payloads), 1u);
    pos::RecordQueue queue;
    queue.attach(journal.get(), 1000); // the 300 wait in the journal only
    std::vector<pos::ReceivedRecord> unjournaled;
    for (int n = 1; n <= 5; ++n)
        unjournaled.push_back(pos::parsePayload(TillSimulator::saleLine(n, "B1", "0003", "2024-05-01")));
    queue.push(0, std::move(unjournaled));

    db::Database other(path);
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    other.exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
    pos::LogFile log(fx.programFolder(), QStringLiteral("JRQW"));
    pos::WriterThread writer(path, queue, journal.get(), &log);
    writer.setBusyTimeout(5000);
    writer.start();
    // The identity is read under the lock too: once past it, the writer
    // waits with a batch in hand.
    other.exec(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(waitUntil([&] { return writer.identityRead(); }));
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    other.exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
    pump(200);
    std::vector<pos::ReceivedRecord> sale{pos::parsePayload(TillSimulator::saleLine(1, "B1", "0002", "2024-05-01"))};
    queue.push(journal->append(QByteArray::fromStdString(TillSimulator::saleLine(1, "B1", "0002", "2024-05-01"))),
               std::move(sale), {1, 2});
    other.exec(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(waitUntil([&] { return queue.size() == 0; }, 10000)) << queue.size() << " still waiting";
    writer.stop(0);
    writer.wait();
    for (const auto& [shop, n] : {std::pair{"0001", 300}, {"0002", 1}, {"0003", 5}}) {
        SCOPED_TRACE(shop);
        EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(*) FROM Sale WHERE Shop = ?"), {QString::fromLatin1(shop)}).toInt(), n);
        EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale WHERE Shop = ?"), {QString::fromLatin1(shop)}).toInt(), n);
    }
}
