// No received record is lost or stored twice: the journal file itself, the
// bound on the records held in memory, and the server killed with SIGKILL
// while the product database is held by another program.
#include "server_fixture.h"

#include "pos_transfer/journal.h"
#include "pos_transfer/logfile.h"
#include "pos_transfer/recordqueue.h"
#include "pos_transfer/workers.h"

#include <QDate>
#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <csignal>
#include <sys/stat.h>

using namespace postest;
using tillsim::TillSimulator;

namespace {

std::vector<QByteArray> payloadsOf(const std::vector<pos::ReceivedJournal::Entry>& entries)
{
    std::vector<QByteArray> out;
    for (const auto& e : entries) out.push_back(e.payload);
    return out;
}

TEST(ReceivedJournal, ACutOffLastRecordIsDroppedAndNumberingGoesOnAfterARestart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(pos::ReceivedJournal::kFileName);
    QString id;
    {
        pos::ReceivedJournal j(path);
        ASSERT_TRUE(j.isOpen()) << j.error().toStdString();
        id = j.id();
        EXPECT_EQ(j.append("1;a;"), 1u);
        EXPECT_EQ(j.append(""), 2u);
        EXPECT_EQ(j.append("2;b;"), 3u);
    }
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    {
        QFile f(path); // a power failure in the middle of a fourth record
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray("\x04\0\0\0\0\0\0\0\x09\0" "1;", 12));
    }
    pos::ReceivedJournal j(path);
    EXPECT_EQ(j.id(), id);
    EXPECT_EQ(j.nextNumber(), 4u);
    EXPECT_TRUE(j.damage().contains(QStringLiteral("set aside as Received.jnl."))) << j.damage().toStdString();
    EXPECT_EQ(j.append("1;c;"), 4u);
    EXPECT_EQ(payloadsOf(j.read(2, 10)), (std::vector<QByteArray>{"", "2;b;", "1;c;"}));
    EXPECT_EQ(payloadsOf(j.read(3, 1)), (std::vector<QByteArray>{"2;b;"}));

    j.restartIfStored(3, 0); // one record not stored yet: kept
    EXPECT_EQ(j.firstNumber(), 1u);
    j.restartIfStored(4, 0);
    EXPECT_EQ(j.firstNumber(), 5u);
    EXPECT_EQ(j.append("1;d;"), 5u);
    EXPECT_EQ(payloadsOf(pos::ReceivedJournal(path).read(5, 10)), (std::vector<QByteArray>{"1;d;"}));
}

// When the start could not read the product database, the writer compares
// the journal with its mark before it stores anything: records received
// meanwhile, numbered below the mark, are stored once, those the journal
// held at the open (stored before it lost its tail) are not stored again,
// and the journal goes on under an identity of its own.
TEST(ReceivedJournal, TheWriterLeavesALostTailBehindWhenTheStartCouldNot)
{
    testkit::Fixture fx;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("JRQLOG")));
    const QString path = dir.filePath(pos::ReceivedJournal::kFileName);
    auto sale = [](int n, const char* shop) {
        return QByteArray::fromStdString(TillSimulator::saleLine(n, "A1", shop, "2024-05-01"));
    };
    QString oldId;
    qint64 twenty = 0;
    {
        pos::ReceivedJournal j(path);
        for (int n = 1; n <= 30; ++n) {
            ASSERT_EQ(j.append(sale(n, "0001")), quint64(n));
            if (n == 20) twenty = QFileInfo(path).size();
        }
        oldId = j.id();
    }
    pos::storedmark::prepare(fx.product()); // all 30 stored by the last run
    pos::storedmark::save(fx.product(), oldId, 30);
    ASSERT_TRUE(QFile::resize(path, twenty)); // the last 10 lost where a record ends

    pos::ReceivedJournal j(path);
    ASSERT_EQ(j.numberAtOpen(), 21u);
    pos::RecordQueue queue;
    queue.attach(&j, 5); // the 20 wait in the journal, five at a time in memory
    QList<QByteArray> fresh;
    std::vector<pos::ReceivedRecord> records;
    for (int n = 1; n <= 10; ++n) {
        fresh << sale(n, "0002");
        records.push_back(pos::parsePayload(fresh.last().toStdString()));
    }
    const quint64 first = j.append(fresh);
    ASSERT_EQ(first, 21u);
    queue.push(first, std::move(records));

    pos::LogFile log(dir.path(), QStringLiteral("JRQLOG/JRQW"));
    pos::WriterThread writer(fx.product().path(), queue, &j, &log);
    writer.start();
    EXPECT_TRUE(waitUntil([&] { return queue.size() == 0; }, 10000)) << queue.size();
    writer.stop();
    writer.wait();
    EXPECT_EQ(count(fx.product(), QStringLiteral("Sale")), 10);
    EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale WHERE Shop = '0002'")).toInt(), 10);
    EXPECT_NE(j.id(), oldId);
    EXPECT_EQ(pos::storedmark::load(fx.product(), j.id()), 30u);
    QFile logFile(log.currentFile());
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(logFile.readAll());
    EXPECT_TRUE(logText.contains(QStringLiteral("ended at record 20, but records up to 30 are stored"))) << logText.toStdString();

    // A later start reads the new records back under the new identity: stored.
    pos::ReceivedJournal again(path);
    EXPECT_EQ(again.id(), j.id());
    EXPECT_EQ(again.firstNumber(), 21u);
    EXPECT_EQ(again.nextNumber(), 31u);
}

class JournalTest : public ServerTest {
protected:
    bool autoStart() const override { return false; }
};

TEST_F(JournalTest, WhileTheDatabaseIsHeldOnlyABoundedNumberWaitInMemory)
{
    writeIni(fx.programFolder(), fx.product().path());
    engine = std::make_unique<pos::Engine>(fx.programFolder());
    engine->setWriterBusyTimeout(100);
    engine->setQueueMemoryLimit(50);
    engine->start(QHostAddress(QHostAddress::LocalHost));
    db::Database other(fx.product().path());
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    other.exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));

    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(500, "0001")));
    ASSERT_TRUE(waitUntil([&] { return engine->queuedCount() == 500; }));
    EXPECT_LE(engine->queuedInMemory(), 50u);

    other.exec(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(waitStored(500));
    pump(100);
    EXPECT_EQ(engine->queuedCount(), 0u);
    // Each once, in the order received.
    const auto rows = fx.product().rows(QStringLiteral("SELECT nID FROM Sale ORDER BY ID"));
    ASSERT_EQ(rows.size(), 500u);
    for (int k = 0; k < 500; ++k) ASSERT_EQ(rows[std::size_t(k)].value(0).toInt(), k + 1);
}

// A damaged journal never costs a record, nor one it can still give back:
// 300 records stored (or all waiting), the file damaged, a start with the
// database then held by another program, 300 new records, the server
// stopped before it could store any of them, and a start with the database
// free. A journal that lost records the database had stored must not
// number new ones where a later start takes them for those.
TEST_F(JournalTest, AfterDamageToTheJournalEveryRecordIsStoredOnceThroughASecondKill)
{
    enum Damage { HeaderByte, MiddleByte, CutTail, CutWholeRecords };
    const struct {
        const char* name;
        Damage damage;
        bool stored;      // the 300 were stored before the damage
        int oldReadable;  // of the 300, those the damaged file still holds
    } cases[] = {
        {"header byte, all stored", HeaderByte, true, 300},   {"header byte, none stored", HeaderByte, false, 300},
        {"middle byte, all stored", MiddleByte, true, 299},   {"middle byte, none stored", MiddleByte, false, 299},
        // The last 50 records and a few bytes of the one before cut off.
        {"cut-off tail, all stored", CutTail, true, 250},     {"cut-off tail, none stored", CutTail, false, 250},
        // Cut where a record ends: the file alone does not show it.
        {"whole records cut off, all stored", CutWholeRecords, true, 250},
        {"whole records cut off, none stored", CutWholeRecords, false, 250},
    };
    const QDir folder(fx.programFolder());
    const QString journal = folder.filePath(pos::ReceivedJournal::kFileName);
    const QString log = pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQW"), QDate::currentDate());
    auto hold = [&] { // by another program: every record waits in the journal
        auto other = std::make_unique<db::Database>(fx.product().path());
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        other->exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
        return other;
    };
    auto distinct = [&](const char* shop) {
        return fx.product()
            .value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale WHERE Shop = ?"), {QString::fromLatin1(shop)})
            .toLongLong();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.product().exec(QStringLiteral("DELETE FROM Sale"));
        for (const QString& f : folder.entryList({QStringLiteral("Received.jnl*")})) QFile::remove(folder.filePath(f));
        QFile::remove(log);

        startEngine({}, 100);
        std::unique_ptr<db::Database> other;
        if (!c.stored) other = hold();
        {
            TillSimulator till;
            ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
            ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(300, "0001")));
            ASSERT_TRUE(c.stored ? waitStored(300) : waitUntil([&] { return engine->queuedCount() == 300; }));
            engine->stop(0);
            engine.reset();
        }
        other.reset();
        ASSERT_EQ(count(QStringLiteral("Sale")), c.stored ? 300 : 0);

        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        qint64 cut = size; // what is left of the file
        if (c.damage == CutTail || c.damage == CutWholeRecords) {
            // Past the header's two copies and 250 records (number, length, payload, checksum).
            const QByteArray bytes = f.readAll();
            qint64 at = 2 * (4 + 16 + 8 + 2);
            for (int k = 0; k < 250; ++k) at += 8 + 2 + qFromLittleEndian<quint16>(bytes.constData() + at + 8) + 2;
            cut = c.damage == CutTail ? at + 7 : at;
            ASSERT_TRUE(f.resize(cut));
        } else {
            const qint64 at = c.damage == HeaderByte ? 10 : size / 2;
            f.seek(at);
            const char flipped = char(f.read(1)[0] ^ 0x5A);
            f.seek(at);
            f.write(&flipped, 1);
        }
        f.close();

        // The second kill: 300 new records, none stored before it.
        startEngine({}, 100);
        other = hold();
        {
            TillSimulator till;
            ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
            ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(300, "0002")));
            ASSERT_TRUE(waitUntil([&] { return engine->receivedCount() == 300; }));
            engine->stop(0);
            engine.reset();
        }
        other.reset();
        ASSERT_EQ(distinct("0002"), 0);

        startEngine({}, 100);
        const qlonglong old = c.stored ? 300 : c.oldReadable;
        EXPECT_TRUE(waitUntil([&] { return count(QStringLiteral("Sale")) >= old + 300; }, 10000));
        // And a record received after the restart.
        TillSimulator till;
        ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
        ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(20, "0003")));
        EXPECT_TRUE(waitUntil([&] { return count(QStringLiteral("Sale")) >= old + 320; }, 10000));
        pump(300); // nothing more may come
        EXPECT_EQ(count(QStringLiteral("Sale")), old + 320);
        EXPECT_EQ(distinct("0001"), old);
        EXPECT_EQ(distinct("0002"), 300);
        EXPECT_EQ(distinct("0003"), 20);

        QFile logFile(log);
        ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
        const QString logText = QString::fromUtf8(logFile.readAll());
        const QStringList aside = folder.entryList({QStringLiteral("Received.jnl.*.damaged")});
        if (c.damage == CutWholeRecords) {
            EXPECT_TRUE(aside.isEmpty());
        } else {
            ASSERT_EQ(aside.size(), 1);
            EXPECT_TRUE(logText.contains(QStringLiteral("Received.jnl was damaged"))) << logText.toStdString();
            EXPECT_TRUE(logText.contains(aside.first())) << logText.toStdString();
            EXPECT_EQ(QFileInfo(folder.filePath(aside.first())).size(), cut);
        }
        // Records it had stored were lost from the journal's end: the log says so once.
        const bool lostStored = c.stored && (c.damage == CutTail || c.damage == CutWholeRecords);
        EXPECT_EQ(logText.count(QStringLiteral("Received.jnl ended at record 250, but records up to 300 are stored: it "
                                               "lost its last records")),
                  lostStored ? 1 : 0)
            << logText.toStdString();
        EXPECT_EQ(logText.count(QStringLiteral("goes on as journal")), lostStored ? 1 : 0) << logText.toStdString();
        engine->stop(0);
        engine.reset();
    }
}

// The tillvex program on free loopback ports over the fixture's account set.
class KilledServerTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port_ = probe.serverPort();
        probe.close();
        QFile ini(QDir(fx.programFolder()).filePath(QStringLiteral("Vandrel.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[OUT]\nJRQPort1=%1\nJRQPort2=0\n[DATABASE]\nProductDatabase=%2\n")
                      .arg(port_)
                      .arg(fx.product().path())
                      .toUtf8());
    }
    void TearDown() override
    {
        stopServer();
        JournalTest::TearDown();
    }
    void startServer()
    {
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.start(QStringLiteral(TILLVEX_EXE),
                      {QStringLiteral("--home"), fx.programFolder(), QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
        ASSERT_TRUE(server_.waitForStarted());
    }
    void stopServer()
    {
        if (server_.state() == QProcess::NotRunning) return;
        ::kill(pid_t(server_.processId()), SIGKILL);
        server_.waitForFinished();
    }
    bool connect(TillSimulator& till)
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (till.connectTo(port_)) return true;
            QThread::msleep(25);
        }
        return false;
    }
    int port_ = 0;
    QProcess server_;
};

TEST_F(KilledServerTest, EveryRecordTheServerHadReadIsStoredOnceAfterAKill)
{
    const struct {
        const char* name;
        bool databaseHeld; // by another program, so that every record waits
    } cases[] = {{"database held: all records waiting", true}, {"database free: part stored before the kill", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"Sale", "Sale_VIP", "Buy_VIP", "VIP_Data", "Transmit_Temp"})
            fx.product().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        startServer();
        TillSimulator till;
        ASSERT_TRUE(connect(till));
        std::unique_ptr<db::Database> other;
        if (c.databaseHeld) {
            other = std::make_unique<db::Database>(fx.product().path());
            other->exec(QStringLiteral("BEGIN IMMEDIATE"));
            other->exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
        }
        std::string stream = TillSimulator::saleStream(3000, "0001");
        stream += pos::buildFrame(TillSimulator::vipSale("0001", 7, "C1", "10", "0.9", "2024-05-01"));
        stream += pos::buildFrame(TillSimulator::newCard("C2", "Li", "2024-05-01"));
        ASSERT_TRUE(till.sendRaw(stream));
        // Killed as soon as the server has read everything (its Receive.txt
        // has every line), before the writer can have caught up.
        ASSERT_TRUE(waitUntil([&] { return receiveLines().size() >= 3002; }, 10000)) << receiveLines().size();
        stopServer();
        const qlonglong before = count(QStringLiteral("Sale"));
        if (c.databaseHeld) {
            EXPECT_EQ(before, 0);
            other->exec(QStringLiteral("ROLLBACK"));
            other.reset();
        }
        till.close();

        startServer();
        EXPECT_TRUE(waitUntil([&] { return count(QStringLiteral("VIP_Data")) == 1; }, 10000)) << before;
        QThread::msleep(300); // nothing more may come
        EXPECT_EQ(count(QStringLiteral("Sale")), 3000);
        EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale")).toInt(), 3000);
        EXPECT_EQ(count(QStringLiteral("Sale_VIP")), 1);
        EXPECT_EQ(count(QStringLiteral("Buy_VIP")), 2);
        stopServer();
        QFile::remove(QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt")));
    }
}

} // namespace

namespace {

TEST_F(KilledServerTest, StopSignalsCloseAsTheExitCommandDoesAfterOk)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        fx.product().exec(QStringLiteral("DELETE FROM Sale"));
        startServer();
        TillSimulator till;
        ASSERT_TRUE(connect(till));
        // Held by another program: the records wait in the queue.
        auto other = std::make_unique<db::Database>(fx.product().path());
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        other->exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
        ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(300, "0001")));
        ASSERT_TRUE(waitUntil([&] { return receiveLines().size() >= 300; }, 10000));
        ::kill(pid_t(server_.processId()), signal);
        QThread::msleep(300);
        EXPECT_EQ(server_.state(), QProcess::Running); // storing what waits, not asking
        other->exec(QStringLiteral("ROLLBACK"));
        other.reset();
        ASSERT_TRUE(server_.waitForFinished(20000));
        EXPECT_EQ(server_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(count(QStringLiteral("Sale")), 300);
        till.close();
        QFile::remove(QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt")));
    }
}

} // namespace
