// The TCP servers as a till meets them: frames cut from any packet
// boundaries, resynchronisation after garbage, the shop limit, the allowed
// till list and hello names.
#include "server_fixture.h"

#include "pos_transfer/logfile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTimer>

using namespace postest;
using tillsim::TillSimulator;

namespace {

std::string frame(std::string_view payload) { return pos::buildFrame(payload); }

QByteArray dailyLog(const QString& folder, const QString& base)
{
    QFile f(pos::LogFile::fileFor(folder, base, QDate::currentDate()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FramingTest : public ServerTest {};

TEST_F(FramingTest, FramesAreCutWhateverThePacketsAndGarbage)
{
    const std::string sale = TillSimulator::saleLine(1, "A1", "0001", "2024-05-01");
    const std::string shortSale = "1;2;B;";
    const std::string tooLongHeader = std::string("\xF1\x2C\xA5\x00\x01", 5); // announces 256 bytes
    struct Case {
        const char* name;
        std::string bytes;
        bool bytePerPacket;
        std::vector<std::string> expected;
    } cases[] = {
        {"one byte per packet", frame(sale), true, {sale}},
        {"two frames in one packet", frame(sale) + frame(shortSale), false, {sale, shortSale}},
        // Taken in the same read: a till that sends nothing more must not lose it.
        {"three garbage bytes before a frame", "xyz" + frame(sale), false, {sale}},
        {"length-256 header, then a good frame", tooLongHeader + frame(sale), false, {sale}},
        {"zero-length frame, then a frame", frame("") + frame(sale), false, {"", sale}},
        // Garbage is dropped as it comes, so the buffer never fills up and
        // the connection stays open for the frame behind it.
        {"3840 buffered bytes of garbage, then a frame", std::string(3840, 'x') + frame(sale), false, {sale}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        payloads.clear();
        TillSimulator till;
        ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
        if (c.bytePerPacket) {
            for (char b : c.bytes) {
                ASSERT_TRUE(till.sendRaw(std::string_view(&b, 1)));
                pump(2);
            }
        } else {
            ASSERT_TRUE(till.sendRaw(c.bytes));
        }
        EXPECT_TRUE(waitUntil([&] { return payloads.size() >= qsizetype(c.expected.size()); }, 2000));
        pump(50);
        std::vector<std::string> got;
        for (const QByteArray& p : payloads) got.emplace_back(p.constData(), std::size_t(p.size()));
        EXPECT_EQ(got, c.expected);
        EXPECT_FALSE(till.closedByServer());
        till.close();
        ASSERT_TRUE(waitUntil([&] { return engine->server1()->shopCount() == 0; }));
    }
    EXPECT_TRUE(dailyLog(fx.programFolder(), QStringLiteral("JRQLOG/JRQ1")).contains("frame length 256 too long"));
}

TEST_F(FramingTest, AFifthTillIsClosedAndAcceptedOnceAPlaceIsFree)
{
    TillSimulator tills[4];
    for (TillSimulator& t : tills) ASSERT_TRUE(connectTill(t, port1(), engine->server1()));
    TillSimulator fifth;
    ASSERT_TRUE(fifth.connectTo(port1()));
    EXPECT_TRUE(waitUntil([&] { return fifth.closedByServer(); }));
    EXPECT_EQ(engine->server1()->shopCount(), 4);
    EXPECT_TRUE(dailyLog(fx.programFolder(), QStringLiteral("JRQLOG/JRQ1")).contains("refused 127.0.0.1: 4 shops"));

    tills[0].close();
    ASSERT_TRUE(waitUntil([&] { return engine->server1()->shopCount() == 3; }));
    ASSERT_TRUE(connectTill(fifth, port1(), engine->server1()));
    pump(100);
    EXPECT_FALSE(fifth.closedByServer());
    EXPECT_EQ(engine->server1()->shopCount(), 4);
    // The second port has its own four places.
    TillSimulator other;
    EXPECT_TRUE(connectTill(other, port2(), engine->server2()));
}

TEST_F(FramingTest, TillsComingRightAfterOthersDroppedTakeTheirPlaces)
{
    const struct {
        int dropped;
        bool lastLineBeforeClose; // the gone till's last record must still be taken
    } cases[] = {{1, true}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped);
        payloads.clear();
        std::vector<std::unique_ptr<TillSimulator>> tills;
        for (int k = 0; k < 4; ++k) {
            tills.push_back(std::make_unique<TillSimulator>());
            ASSERT_TRUE(connectTill(*tills.back(), port1(), engine->server1()));
        }
        // No event loop between the closes and the new connections: the
        // server sees the newcomers before it has noticed the closes.
        for (int k = 0; k < c.dropped; ++k) {
            if (c.lastLineBeforeClose) {
                ASSERT_TRUE(tills[k]->sendFrame(TillSimulator::saleLine(9, "Z", "0009", "2024-05-01")));
            }
            tills[k]->close();
        }
        std::vector<std::unique_ptr<TillSimulator>> newcomers;
        for (int k = 0; k < c.dropped; ++k) {
            newcomers.push_back(std::make_unique<TillSimulator>());
            ASSERT_TRUE(newcomers.back()->connectTo(port1()));
        }
        pump(300);
        for (auto& t : newcomers) EXPECT_FALSE(t->closedByServer());
        EXPECT_EQ(engine->server1()->shopCount(), 4);
        EXPECT_EQ(payloads.size(), c.lastLineBeforeClose ? c.dropped : 0);
        tills.clear();
        newcomers.clear();
        ASSERT_TRUE(waitUntil([&] { return engine->server1()->shopCount() == 0; }));
    }
    EXPECT_FALSE(dailyLog(fx.programFolder(), QStringLiteral("JRQLOG/JRQ1")).contains("refused"));
}

TEST_F(FramingTest, HelloNamesTheShopAndIsNeverQueued)
{
    const struct {
        std::string hello;
        QString name;
    } cases[] = {{"3;Shop A;", QStringLiteral("Shop A")}, {"3;Shop A", QStringLiteral("Unknown")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hello);
        TillSimulator till;
        ASSERT_TRUE(connectTill(till, port2(), engine->server2()));
        ASSERT_TRUE(till.sendFrame(c.hello));
        ASSERT_TRUE(waitUntil([&] {
            const auto shops = engine->server2()->shops();
            return !shops.isEmpty() && !shops.first().name.isEmpty();
        }));
        EXPECT_EQ(engine->server2()->shops().first().name, c.name);
        till.close();
        ASSERT_TRUE(waitUntil([&] { return engine->server2()->shopCount() == 0; }));
    }
    EXPECT_EQ(receiveLines(), (QList<QByteArray>{"3;Shop A;", "3;Shop A"}));
    EXPECT_EQ(engine->queuedCount(), 0u);
    pump(50);
    EXPECT_EQ(engine->storedCount(), 0u);
}

// The socket fetches a byte by itself when the system tells it of bytes;
// the rest is read from the system. A gate whose answer changes between
// two asks (the writer stores on its own thread meanwhile) held that byte
// back while the bytes behind it were read, so that a frame lost a byte and
// the one after it its marker. Every payload comes whole and in order.
TEST(ReadGateTest, BytesAreTakenInTheirOrderWhenTheGateOpensBetweenTwoAsks)
{
    pos::TcpServer server(nullptr);
    ASSERT_TRUE(server.listen(0, QHostAddress(QHostAddress::LocalHost)));
    int asks = 0;
    server.setReadGate([&](quint64) { return ++asks % 2 ? 0 : pos::TcpServer::kReadBlock; });
    std::vector<std::string> got;
    QObject::connect(&server, &pos::TcpServer::payloadsReceived, &server,
                     [&](const QList<QByteArray>& payloads, const QString&, quint64) {
                         for (const QByteArray& p : payloads) got.emplace_back(p.constData(), std::size_t(p.size()));
                     });
    // As the engine does: what the gate held back is read again shortly.
    QTimer resume;
    QObject::connect(&resume, &QTimer::timeout, &server, &pos::TcpServer::resumeReading);
    resume.start(1);
    TillSimulator till;
    ASSERT_TRUE(till.connectTo(server.port()));
    ASSERT_TRUE(waitUntil([&] { return server.shopCount() == 1; }));
    constexpr int kSales = 300;
    std::vector<std::string> sent;
    for (int n = 1; n <= kSales; ++n) {
        sent.push_back(TillSimulator::saleLine(n, "A1", "0001", "2024-05-01"));
        ASSERT_TRUE(till.sendFrame(sent.back()));
        if (n % 10 == 0) pump(2); // a notification every few frames
    }
    EXPECT_TRUE(waitUntil([&] { return got.size() >= sent.size(); }, 5000)) << got.size();
    pump(20);
    EXPECT_EQ(got, sent);
}

class AllowListTest : public ServerTest {
protected:
    bool autoStart() const override { return false; }
};

TEST_F(AllowListTest, OnlyListedTillsMayConnect)
{
    startEngine(QStringLiteral("[TILLS]\nAllow=192.0.2.7, 198.51.100.1\n"));
    TillSimulator till;
    ASSERT_TRUE(till.connectTo(port1()));
    EXPECT_TRUE(waitUntil([&] { return till.closedByServer(); }));
    EXPECT_EQ(engine->server1()->shopCount(), 0);
    EXPECT_TRUE(dailyLog(fx.programFolder(), QStringLiteral("JRQLOG/JRQ1")).contains("refused 127.0.0.1: not in the allowed till list"));

    engine->stop(1000);
    engine.reset();
    startEngine(QStringLiteral("[TILLS]\nAllow=192.0.2.7,127.0.0.1\n"));
    TillSimulator listed;
    EXPECT_TRUE(connectTill(listed, port1(), engine->server1()));
}

} // namespace
