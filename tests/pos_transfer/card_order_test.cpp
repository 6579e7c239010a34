// One card's records come on different connections: what the cards end
// with, and what the shops are told, follows the order the records came,
// also when one till's sales wait ahead of them in the queue.
#include "server_fixture.h"

#include "pos_transfer/codec.h"
#include "pos_transfer/journal.h"
#include "pos_transfer/recordqueue.h"
#include "pos_transfer/workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace postest;
using tillsim::TillSimulator;

namespace {

class CardOrderTest : public ServerTest {};

// A card's Buy_VIP rows, oldest first, as "cent/discount".
std::vector<std::string> cardRows(db::Database& db, const std::string& card)
{
    std::vector<std::string> out;
    for (const auto& r : db.rows(QStringLiteral("SELECT Cent, Discount FROM Buy_VIP WHERE CardNo = ? ORDER BY \"No\""),
                                 {QString::fromStdString(card)}))
        out.push_back(r.value(0).toString().toStdString() + "/" + QString::number(r.value(1).toDouble()).toStdString());
    return out;
}

} // namespace

// Till A has a backlog of sales ahead of its card record; till B's card
// record comes after all of A's are read. Both records are stored, and the
// shops told, as they came.
TEST_F(CardOrderTest, OneCardsRecordsOnTwoConnectionsTakeEffectInTheOrderTheyCame)
{
    enum class Meanwhile { WriteLock, BacklogAlone, Reconnects };
    const struct {
        const char* what;
        Meanwhile meanwhile;
    } conditions[] = {
        {"another program holds the write lock", Meanwhile::WriteLock},
        {"a backlog alone", Meanwhile::BacklogAlone},
        {"till A reconnects behind its own backlog", Meanwhile::Reconnects},
    };
    struct Sequence {
        const char* what;
        // The payloads of A's record and of the later one, for card `card`
        // (and `other`).
        std::string (*first)(const std::string& card, const std::string& other);
        std::string (*second)(const std::string& card, const std::string& other);
        // What the cards' Buy_VIP rows end with, and the shops are told, in order.
        std::vector<std::string> card, other, told;
    };
    const Sequence sequences[] = {
        {"a VIP sale, then a VIP sale of one card",
         [](const std::string& c, const std::string&) { return TillSimulator::vipSale("A", 1, c, "100", "0.9", "2024-05-01"); },
         [](const std::string& c, const std::string&) { return TillSimulator::vipSale("B", 1, c, "150", "0.8", "2024-05-02"); },
         {"150/0.8"},
         {},
         {"card;100", "card;150"}},
        {"a new card, then its VIP sale",
         [](const std::string& c, const std::string&) { return TillSimulator::newCard(c, "Li", "2024-05-01"); },
         [](const std::string& c, const std::string&) { return TillSimulator::vipSale("B", 1, c, "50", "0.9", "2024-05-02"); },
         {"50/0.9"},
         {},
         {"card;0", "card;50"}},
        {"a card changed at a till, then another card: the shops told in turn",
         [](const std::string& c, const std::string&) { return TillSimulator::vipSale("A", 1, c, "70", "0.9", "2024-05-01"); },
         [](const std::string&, const std::string& o) { return TillSimulator::newCard(o, "Wang", "2024-05-02"); },
         {"70/0.9"},
         {"0/1"},
         {"card;70", "other;0"}},
    };
    constexpr int kBacklog = 20000;
    TillSimulator shop; // a shop of the first port, told every card change
    ASSERT_TRUE(connectTill(shop, port1(), engine->server1()));
    int round = 0;
    quint64 sent = 0;
    for (const auto& condition : conditions) {
        for (const Sequence& s : sequences) {
            SCOPED_TRACE(std::string(condition.what) + ", " + s.what);
            ++round;
            const std::string card = "C" + std::to_string(round), other = "D" + std::to_string(round);
            std::unique_ptr<db::Database> lock;
            if (condition.meanwhile == Meanwhile::WriteLock) {
                lock = std::make_unique<db::Database>(fx.product().path());
                lock->exec(QStringLiteral("BEGIN IMMEDIATE"));
                lock->exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
            }
            const int backlog = condition.meanwhile == Meanwhile::WriteLock ? 100 : kBacklog;
            TillSimulator a, b;
            ASSERT_TRUE(connectTill(a, port2(), engine->server2()));
            ASSERT_TRUE(a.sendRaw(TillSimulator::saleStream(backlog, "A" + std::to_string(round)) +
                                  pos::buildFrame(s.first(card, other))));
            sent += quint64(backlog) + 1;
            ASSERT_TRUE(waitUntil([&] { return engine->receivedCount() >= sent; }, 10000));
            TillSimulator* later = &b;
            if (condition.meanwhile == Meanwhile::Reconnects) {
                a.close();
                later = &a;
                ASSERT_TRUE(waitUntil([&] { return engine->server2()->shopCount() == 0; }));
                ASSERT_TRUE(connectTill(a, port2(), engine->server2()));
            } else {
                ASSERT_TRUE(connectTill(b, port1(), engine->server1()));
            }
            // The case holds only while A's records still wait.
            EXPECT_LT(engine->storedCount(), sent);
            ASSERT_TRUE(later->sendFrame(s.second(card, other)));
            ++sent;
            ASSERT_TRUE(waitUntil([&] { return engine->receivedCount() >= sent; }));
            if (lock) {
                pump(300);
                lock->exec(QStringLiteral("ROLLBACK"));
            }
            ASSERT_TRUE(waitStored(sent, 20000)) << engine->storedCount() << " of " << sent;
            EXPECT_EQ(cardRows(fx.product(), card), s.card);
            EXPECT_EQ(cardRows(fx.product(), other), s.other);
            EXPECT_EQ(fx.product()
                          .value(QStringLiteral("SELECT COUNT(*) FROM VIP_Data WHERE CardNo IN (?, ?)"),
                                 {QString::fromStdString(card), QString::fromStdString(other)})
                          .toInt(),
                      int(std::count_if(s.told.begin(), s.told.end(), [](const std::string& t) { return t.ends_with(";0"); })));
            // Told to the shop as the records came, one frame a second.
            std::vector<std::string> told;
            waitUntil([&] {
                for (const std::string& p : shop.takeReceived()) {
                    const std::string name = p.substr(3, p.find(';', 3) - 3);
                    const std::size_t cent = p.find(';', 3) + 1;
                    told.push_back((name == card ? "card;" : name == other ? "other;" : name + ";") +
                                   p.substr(cent, p.find(';', cent) - cent));
                }
                return told.size() >= s.told.size();
            }, 8000);
            EXPECT_EQ(told, s.told);
            a.close();
            b.close();
            ASSERT_TRUE(waitUntil([&] { return engine->server1()->shopCount() == 1 && engine->server2()->shopCount() == 0; }));
        }
    }
}

// The queue's rule by each way a card change can wait in it: a later
// connection's card change is not taken before an earlier one's, while its
// plain sales are.
TEST(CardOrderQueueTest, ALaterConnectionsCardChangeWaitsForAnEarlierOnesWhereverThatWaits)
{
    const struct {
        const char* what;
        std::size_t memoryLimit;
        bool leftByAnEarlierRun; // A's records in the journal before the run
    } cases[] = {
        {"in memory", 100000, false},
        {"in the journal only (memory full)", 250, false},
        {"left by an earlier run, kind not read back yet", 64, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::Fixture fx;
        auto journal = pos::ReceivedJournal::begin(fx.programFolder(), QStringLiteral("id"), fx.product().path(), 1);
        ASSERT_TRUE(journal->isOpen());
        QList<QByteArray> a;
        for (int n = 1; n <= 600; ++n)
            a << QByteArray::fromStdString(TillSimulator::saleLine(n, "B1", "0001", "2024-05-01"));
        a << QByteArray::fromStdString(TillSimulator::vipSale("A", 1, "X", "100", "1", "2024-05-01"));
        const QList<QByteArray> b{QByteArray::fromStdString(TillSimulator::saleLine(1, "B1", "0002", "2024-05-01")),
                                  QByteArray::fromStdString(TillSimulator::vipSale("B", 1, "X", "150", "1", "2024-05-01")),
                                  QByteArray::fromStdString(TillSimulator::saleLine(2, "B1", "0002", "2024-05-01"))};
        const auto parsed = [](const QList<QByteArray>& payloads) {
            std::vector<pos::ReceivedRecord> out;
            for (const QByteArray& p : payloads) out.push_back(pos::parsePayload(p.toStdString()));
            return out;
        };
        pos::RecordQueue queue;
        if (c.leftByAnEarlierRun) {
            journal->append(a);
            queue.attach(journal.get(), c.memoryLimit);
        } else {
            queue.attach(journal.get(), c.memoryLimit);
            queue.push(journal->append(a), parsed(a), {1, 1});
        }
        const quint64 firstB = journal->append(b);
        queue.push(firstB, parsed(b), {1, 2});
        std::vector<std::string> stored; // "shop:nID" or "card:cent"
        for (int batches = 0; queue.size() > 0 && batches < 100; ++batches) {
            const std::vector<pos::QueuedRecord> batch = queue.peek(pos::WriterThread::kBatch, 0);
            for (const pos::QueuedRecord& q : batch)
                stored.push_back(q.record.code == pos::CmdVipSale ? q.record.fields[2] + ":" + q.record.fields[3]
                                                                  : q.record.fields[7] + ":" + q.record.fields[0]);
            queue.pop(batch);
        }
        ASSERT_EQ(queue.size(), 0u);
        const auto at = [&](const std::string& what) { return std::find(stored.begin(), stored.end(), what) - stored.begin(); };
        EXPECT_LT(at("X:100"), at("X:150"));
        EXPECT_LT(at("0002:1"), at("0001:600")) << "B's sale passes A's backlog";
        EXPECT_LT(at("X:150"), at("0002:2")) << "B's records in the order B sent them";
    }
}
