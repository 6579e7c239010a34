// The running server end to end: records stored from a stream, the
// rebroadcast to the first port's shops, and no record lost while the
// database is locked by another program.
#include "server_fixture.h"

#include "pos_transfer/inifile.h"
#include "pos_transfer/instance.h"
#include "pos_transfer/journal.h"
#include "pos_transfer/logfile.h"
#include "pos_transfer/publisher.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <atomic>
#include <random>
#include <thread>

#include <sys/stat.h>

using namespace postest;
using tillsim::TillSimulator;

namespace {

class EngineTest : public ServerTest {};

TEST_F(EngineTest, AFragmentedStreamIsStoredOnceAndLoggedInReceiveTxt)
{
    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port2(), engine->server2()));
    const std::string stream = pos::buildFrame(TillSimulator::hello("Shop B")) + TillSimulator::saleStream(300, "0002");
    std::mt19937 rng(7);
    ASSERT_TRUE(till.sendFragmented(stream, rng, 97));
    till.close(); // at once: what was sent must still be taken
    ASSERT_TRUE(waitStored(300));
    EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale WHERE mark1 IS NULL")).toInt(), 300);
    EXPECT_EQ(receiveLines().size(), 301);
    EXPECT_EQ(QFile(QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt"))).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

TEST_F(EngineTest, ANewCardIsRebroadcastOnceToTheFirstPortOnly)
{
    TillSimulator shop1, shop2, sender;
    ASSERT_TRUE(connectTill(shop1, port1(), engine->server1()));
    ASSERT_TRUE(connectTill(shop2, port2(), engine->server2()));
    ASSERT_TRUE(connectTill(sender, port2(), engine->server2()));
    ASSERT_TRUE(sender.sendFrame(TillSimulator::newCard("C1", "Li", "2024-05-01")));

    std::vector<std::string> got;
    ASSERT_TRUE(waitUntil([&] {
        for (auto& p : shop1.takeReceived()) got.push_back(p);
        return !got.empty();
    }));
    pump(1200); // a second flush would come within the interval
    for (auto& p : shop1.takeReceived()) got.push_back(p);
    EXPECT_EQ(got, std::vector<std::string>{"12;C1;0;1;2024-05-01;;;;;;;;;"});
    EXPECT_TRUE(shop2.takeReceived().empty());
    EXPECT_TRUE(sender.takeReceived().empty());
    EXPECT_EQ(count(QStringLiteral("Transmit_Temp")), 0);
}

TEST_F(EngineTest, ThreeCardChangesGoOutAsThreeFramesInOrder)
{
    TillSimulator shop1, sender;
    ASSERT_TRUE(connectTill(shop1, port1(), engine->server1()));
    ASSERT_TRUE(connectTill(sender, port1(), engine->server1()));
    for (const char* card : {"C1", "C2", "C3"})
        ASSERT_TRUE(sender.sendFrame(TillSimulator::vipSale("0001", 5, card, "10", "0.95", "2024-05-02")));
    std::vector<std::string> got;
    ASSERT_TRUE(waitUntil([&] {
        for (auto& p : shop1.takeReceived()) got.push_back(p);
        return got.size() >= 3;
    }, 5000));
    EXPECT_EQ(got, (std::vector<std::string>{"12;C1;10;0.95;2024-05-02;;;;;;;;;", "12;C2;10;0.95;2024-05-02;;;;;;;;;",
                                             "12;C3;10;0.95;2024-05-02;;;;;;;;;"}));
    // The sender is a shop of the first port as well.
    std::vector<std::string> echoed = sender.takeReceived();
    EXPECT_EQ(echoed.size(), 3u);
}

// A stop reads what the till has sent before the connection closes: a burst
// of 20,000 lines, stopped while it comes in, then started again.
TEST_F(EngineTest, AStopStoresEveryRecordTheTillHadSentOnce)
{
    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    std::atomic<int> accepted{0}; // frames the system took from the till
    std::thread burst([&] {
        for (int n = 1; n <= 20000 && till.sendFrame(TillSimulator::saleLine(n, "A1", "0001", "2024-05-01")); ++n)
            ++accepted;
    });
    ASSERT_TRUE(waitUntil([&] { return payloads.size() >= 1000; }, 10000));
    const int acceptedBeforeStop = accepted.load();
    engine->stop();
    burst.join();
    engine.reset();
    startEngine(); // what a stop left in the journal would be stored now
    pump(300);

    const auto stored = fx.product().rows(QStringLiteral("SELECT nID, COUNT(*) FROM Sale GROUP BY nID ORDER BY nID"));
    ASSERT_GE(stored.size(), std::size_t(acceptedBeforeStop));
    EXPECT_EQ(qsizetype(stored.size()), payloads.size()); // every one read is stored
    for (std::size_t k = 0; k < stored.size(); ++k) {
        ASSERT_EQ(stored[k].value(0).toInt(), int(k) + 1);
        ASSERT_EQ(stored[k].value(1).toInt(), 1) << "line " << k + 1 << " stored twice";
    }
}

class LockedDatabaseTest : public ServerTest {
protected:
    bool autoStart() const override { return false; }
};

TEST_F(LockedDatabaseTest, ALockedDatabaseKeepsTheRecordsQueuedUntilItIsFree)
{
    startEngine({}, 100); // a short busy wait, so that the retry path runs
    db::Database other(fx.product().path());
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    other.exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));

    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(200, "0001")));
    ASSERT_TRUE(waitUntil([&] { return engine->queuedCount() == 200; }));
    pump(1500);
    EXPECT_EQ(engine->storedCount(), 0u);
    EXPECT_EQ(engine->queuedCount(), 200u);

    other.exec(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(waitStored(200));
    EXPECT_EQ(count(QStringLiteral("Sale")), 200);
    EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale")).toInt(), 200);
    QFile log(pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQW"), QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("records kept in the queue"));
}

TEST_F(LockedDatabaseTest, WithoutAProductDatabaseRecordsWaitAndAreLoggedAtClose)
{
    startEngine();
    engine->stop(0);
    engine.reset();
    // An INI without [DATABASE] ProductDatabase.
    QFile ini(QDir(fx.programFolder()).filePath(QStringLiteral("Vandrel.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[OUT]\nJRQPort1=0\nJRQPort2=0\n");
    ini.close();
    engine = std::make_unique<pos::Engine>(fx.programFolder());
    engine->start(QHostAddress(QHostAddress::LocalHost));

    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(3, "0001")));
    ASSERT_TRUE(waitUntil([&] { return engine->queuedCount() == 3; }));
    const QString logPath = pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQW"), QDate::currentDate());
    auto logText = [&] {
        QFile log(logPath);
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    };
    // The writer has tried the database (and said why it cannot) before the close.
    EXPECT_TRUE(waitUntil([&] { return logText().contains("no product database set"); })) << logText().constData();
    engine->stop(0);
    EXPECT_TRUE(logText().contains("3 received records not stored")) << logText().constData();
}

// Every file the server writes is its owner's alone, under the usual umask
// that leaves new files readable by everyone: the instance lock and the
// note of the database served, the product database it creates with its
// side file, its journal, "Receive.txt", the logs and the address list
// "Tillnet.txt"; also files an older version or a person left readable
// (the address list, a journal kept for another set, a damaged one set aside).
TEST_F(LockedDatabaseTest, EveryFileTheServerWritesIsReadableByItsOwnerOnly)
{
    const QDir folder(fx.programFolder());
    const QString path = folder.filePath(QStringLiteral("new-product.db"));
    const QString tillnet = folder.filePath(QStringLiteral("Tillnet.txt"));
    const QFileDevice::Permissions widened = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile older(tillnet);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("[ENUM_IP]\nIP1=10.9.9.9\n");
    older.setPermissions(older.permissions() | widened);
    older.close();
    QString otherSetsJournal;
    {
        auto j = pos::ReceivedJournal::begin(fx.programFolder(), QStringLiteral("00112233445566778899aabbccddeeff"),
                                             QStringLiteral("/elsewhere/product.db"), 1);
        j->append("1;kept;");
        otherSetsJournal = j->path();
    }
    ASSERT_TRUE(QFile::setPermissions(otherSetsJournal, QFile::permissions(otherSetsJournal) | widened));
    {   // One left widened and damaged: it is set aside, under its old mode unless narrowed.
        auto j = pos::ReceivedJournal::begin(fx.programFolder(), QStringLiteral("ffeeddccbbaa99887766554433221100"),
                                             QStringLiteral("/elsewhere/too/product.db"), 1);
        j->append(QList<QByteArray>{"1;kept;", "1;cut;"});
        QFile damaged(j->path());
        ASSERT_TRUE(damaged.resize(damaged.size() - 7));
        ASSERT_TRUE(damaged.setPermissions(damaged.permissions() | widened));
    }
    const mode_t umask = ::umask(022);
    pos::ServerInstance instance(fx.programFolder());
    ASSERT_TRUE(instance.lock());
    instance.announce(path);
    startEngine({}, 5000, path);
    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(1, "0001")));
    ASSERT_TRUE(waitStored(1));
    // A publication run: the address list is written, then no FTP server is set.
    pos::AddressPublisher& publisher = engine->publisher();
    publisher.setAddressSource([] { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.0.2.10"))}; });
    publisher.PublishServerAddress();
    ::umask(umask);
    EXPECT_EQ(pos::IniFile(fx.programFolder(), QStringLiteral("Tillnet.txt")).getString(QStringLiteral("ENUM_IP"),
                                                                                           QStringLiteral("IP1")),
              QStringLiteral("192.0.2.10"));
    auto log = [&](const char* base) {
        return pos::LogFile::fileFor(fx.programFolder(), QString::fromLatin1(base), QDate::currentDate());
    };
    QStringList files{path, path + QStringLiteral("-wal"), folder.filePath(pos::kReceiveLogName), log("JRQLOG/JRQP"),
                      tillnet, folder.filePath(pos::ServerInstance::kLockName),
                      folder.filePath(pos::ServerInstance::kServingName)};
    const QStringList journals = folder.entryList({QStringLiteral("Received.*.jnl")});
    ASSERT_EQ(journals.size(), 3); // this run's and the other sets'
    for (const QString& j : journals) files << folder.filePath(j);
    const QStringList aside = folder.entryList({QStringLiteral("Received.*.jnl.*.damaged")});
    ASSERT_EQ(aside.size(), 1);
    files << folder.filePath(aside.first());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(QFile(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                               QFileDevice::WriteOther),
                  QFileDevice::Permissions());
    }
}

// A set deleted while the server serves it: the server notices, says so,
// stores nothing into the deleted file nor makes it anew, and keeps what
// comes for the set in its journal: for a restored copy of the deleted
// database, never for a new one made at its path.
TEST_F(LockedDatabaseTest, ADeletedDatabaseIsNoticedAndItsRecordsKeptInTheJournal)
{
    const QDir folder(fx.programFolder());
    const QString setFolder = folder.filePath(QStringLiteral("data/doomed"));
    ASSERT_TRUE(QDir().mkpath(setFolder));
    const QString path = QDir(setFolder).filePath(QStringLiteral("product.db"));
    startEngine({}, 5000, path);
    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(5, "0001")));
    ASSERT_TRUE(waitStored(5));
    const QString backup = folder.filePath(QStringLiteral("backup.db"));
    db::Database(path).exec(QStringLiteral("VACUUM INTO '%1'").arg(backup));

    ASSERT_TRUE(QDir(setFolder).removeRecursively());
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(5, "0002")));
    const QString logPath = pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQW"), QDate::currentDate());
    auto logText = [&] {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return logText().contains(QStringLiteral("the product database %1 is gone").arg(path)); }))
        << logText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return engine->queuedCount() == 5; }));
    pump(300);
    EXPECT_EQ(engine->storedCount(), 5u);
    engine->stop(0);
    engine.reset();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(logText().contains(QStringLiteral("5 received records not stored"))) << logText().toStdString();

    ASSERT_TRUE(QDir().mkpath(setFolder));
    startEngine(); // serves the fixture's set meanwhile: they stay in the journal
    pump(300);
    EXPECT_EQ(count(QStringLiteral("Sale")), 0);
    engine->stop(0);
    engine.reset();
    {
        startEngine({}, 5000, path); // a new database at the path
        db::Database made(path);
        pump(500);
        EXPECT_EQ(postest::count(made, QStringLiteral("Sale")), 0);
        engine->stop(0);
        engine.reset();
    }
    for (const char* end : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(end));
    ASSERT_TRUE(QFile::copy(backup, path));
    startEngine({}, 5000, path);
    db::Database restored(path);
    EXPECT_TRUE(waitUntil([&] { return postest::count(restored, QStringLiteral("Sale")) == 10; }));
    pump(300); // nothing more may come
    EXPECT_EQ(postest::count(restored, QStringLiteral("Sale")), 10);
    EXPECT_EQ(restored.value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale WHERE Shop = '0002'")).toInt(), 5);
}

} // namespace
