// Starting the POS server from an account set while the real server already
// runs for another set: the clerk is told which set it serves and nothing is
// rewritten; the tills' sales land in the set the server was started for,
// and once it is closed a start from the clerk's set serves that set.
#include "accounts/account_sets.h"
#include "platform/db/files.h"
#include "platform/db/set_usage.h"
#include "pos/server_link.h"
#include "shell/connections.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "pos_transfer/codec.h"
#include "pos_transfer/inifile.h"
#include "pos_transfer/instance.h"
#include "pos_transfer/logfile.h"
#include <QDate>
#include "testkit/fixture.h"
#include "till_simulator.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QDateTime>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QThread::msleep(20);
    }
    return true;
}

qlonglong sales(db::Database& db) { return db.value(QStringLiteral("SELECT COUNT(*) FROM Sale")).toLongLong(); }

class ServerStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ports the system chooses, told by each start.
        pos::setIniValue(fx.programFolder(), pos::kIniName, QStringLiteral("OUT"), QStringLiteral("JRQPort1"),
                         QStringLiteral("0"));
        pos::setIniValue(fx.programFolder(), pos::kIniName, QStringLiteral("OUT"), QStringLiteral("JRQPort2"),
                         QStringLiteral("0"));
        // The real program, listening on loopback only.
        pos::setLauncher([this](const QString& program, const QStringList& args) {
            ++starts_;
            QFile::remove(portsFile());
            return QProcess::startDetached(program,
                                           args + QStringList{QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                                              QStringLiteral("--ports-file"), portsFile()},
                                           {}, &pid_);
        });
    }
    void TearDown() override
    {
        stopServer();
        pos::setLauncher({});
    }
    QString start(const QString& productDb)
    {
        return pos::vStartTransferServer(fx.programFolder(), productDb, QFileInfo(QStringLiteral(TILLVEX_EXE)).absolutePath());
    }
    void stopServer()
    {
        if (pid_ <= 0) return;
        ::kill(pid_t(pid_), SIGTERM);
        EXPECT_TRUE(waitUntil([&] { return ::kill(pid_t(pid_), 0) != 0 && errno == ESRCH; }, 30000));
        pid_ = 0;
    }
    void sendSales(int count, const char* shop)
    {
        tillsim::TillSimulator till;
        ASSERT_TRUE(waitUntil([&] {
            QFile f(portsFile());
            return f.open(QIODevice::ReadOnly) && till.connectTo(f.readLine().trimmed().toUShort());
        }));
        ASSERT_TRUE(till.sendRaw(tillsim::TillSimulator::saleStream(count, shop)));
    }

    testkit::Fixture fx;
    QString portsFile() const { return QDir(fx.programFolder()).filePath(QStringLiteral("ports.txt")); }
    qint64 pid_ = 0;
    int starts_ = 0;
};

TEST_F(ServerStartTest, AServerRunningForAnotherSetIsNamedToTheClerkAndKeepsItsSet)
{
    db::Database& setA = fx.product();
    const QString folderB = QDir(fx.programFolder()).filePath(QStringLiteral("data/B"));
    ASSERT_TRUE(QDir().mkpath(folderB));
    db::Database setB(QDir(folderB).filePath(QStringLiteral("product.db")));
    db::applySchema(setB, db::Template::Product);

    ASSERT_EQ(start(setA.path()), QString());
    ASSERT_TRUE(waitUntil([&] { return pos::runningServerDatabase(fx.programFolder()) == setA.path(); }));

    const QString told = start(setB.path());
    EXPECT_TRUE(told.contains(QStringLiteral("正在接收账套“%1”的数据").arg(QFileInfo(setA.path()).absoluteDir().dirName())))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("请先退出数据传输服务程序"))) << told.toStdString();
    EXPECT_EQ(starts_, 1);
    EXPECT_EQ(pos::ServerSettings::read(pos::IniFile(fx.programFolder(), pos::kIniName)).productDatabase, setA.path());

    sendSales(5, "0001");
    EXPECT_TRUE(waitUntil([&] { return sales(setA) == 5; }));
    QThread::msleep(300);
    EXPECT_EQ(sales(setA), 5);
    EXPECT_EQ(sales(setB), 0);

    // Closed as the clerk is told: a start from B serves B.
    stopServer();
    EXPECT_EQ(pos::runningServerDatabase(fx.programFolder()), std::nullopt);
    ASSERT_EQ(start(setB.path()), QString());
    ASSERT_TRUE(waitUntil([&] { return pos::runningServerDatabase(fx.programFolder()) == setB.path(); }));
    sendSales(3, "0002");
    EXPECT_TRUE(waitUntil([&] { return sales(setB) == 3; }));
    EXPECT_EQ(sales(setA), 5);
}

// A set the running server serves is not deleted: the refusal names the
// server, and the set's folder and the records stored in it stay.
TEST_F(ServerStartTest, ASetTheServerServesIsNotDeleted)
{
    accounts::AccountSets sets(shell::baseDb(), fx.programFolder());
    ASSERT_EQ(sets.createHashed(QStringLiteral("Shop"), QString(), QString()), QString());
    const db::AccountSetFiles shop = db::accountSetFiles(fx.programFolder(), QStringLiteral("Shop"));
    ASSERT_EQ(start(shop.productDb), QString());
    ASSERT_TRUE(waitUntil([&] {
        const auto holders = db::setHolders(shop.folder);
        return std::any_of(holders.begin(), holders.end(), [](const db::SetHolder& h) { return h.program == "Tillvex"; });
    }));
    sendSales(4, "0001");
    db::Database product(shop.productDb);
    ASSERT_TRUE(waitUntil([&] { return sales(product) == 4; }));

    const QString refused = sets.remove(QStringLiteral("Shop"), QString());
    EXPECT_TRUE(refused.contains(QStringLiteral("Tillvex"))) << refused.toStdString();
    EXPECT_TRUE(QFileInfo::exists(shop.productDb));
    sendSales(2, "0002");
    EXPECT_TRUE(waitUntil([&] { return sales(product) == 6; }));
}

// A server killed outright leaves its lock behind; once its process id
// belongs to another live program (pid 1 after a reboot, a daemon), the lock
// is stale to the server and so to the clerk's start: it starts a server for
// the clerk's set, which serves it.
TEST_F(ServerStartTest, ALockLeftByAKilledServerWhosePidAnotherProgramHoldsStopsNoStart)
{
    db::Database& product = fx.product();
    ASSERT_EQ(start(product.path()), QString());
    ASSERT_TRUE(waitUntil([&] { return pos::runningServerDatabase(fx.programFolder()) == product.path(); }));
    ::kill(pid_t(pid_), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return ::kill(pid_t(pid_), 0) != 0 && errno == ESRCH; }));
    pid_ = 0;
    const QString lockPath = QDir(fx.programFolder()).filePath(pos::ServerInstance::kLockName);
    QFile left(lockPath);
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = left.readAll().split('\n');
    left.close();
    ASSERT_GE(lines.size(), 2);

    QProcess daemon; // another program, alive
    daemon.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(daemon.waitForStarted());
    for (const qint64 foreign : {qint64(1), daemon.processId()}) {
        SCOPED_TRACE(foreign);
        QList<QByteArray> reused = lines;
        reused[0] = QByteArray::number(foreign);
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(reused.join('\n'));
        lock.close();
        EXPECT_EQ(pos::runningServerDatabase(fx.programFolder()), std::nullopt);
    }
    ASSERT_EQ(start(product.path()), QString());
    EXPECT_EQ(starts_, 2);
    ASSERT_TRUE(waitUntil([&] { return pos::runningServerDatabase(fx.programFolder()) == product.path(); }));
    sendSales(2, "0001");
    EXPECT_TRUE(waitUntil([&] { return sales(product) == 2; }));
    daemon.kill();
    daemon.waitForFinished();
}

// The real start, which waits for the server to say which set it serves,
// through the real program on loopback; every process it starts is ended.
class ServedSetTest : public ServerStartTest {
protected:
    void SetUp() override
    {
        ServerStartTest::SetUp();
        pos::setLauncher({});
        pos::setProcessLauncher([this](const QString& program, const QStringList& args) {
            qint64 pid = 0;
            const QString home = args.value(1);
            if (!QProcess::startDetached(program,
                                         args + QStringList{QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                                            QStringLiteral("--ports-file"),
                                                            QDir(home).filePath(QStringLiteral("ports.txt"))},
                                         {}, &pid))
                return qint64(0);
            std::lock_guard lock(mutex_);
            pids_.push_back(pid);
            return pid;
        });
    }
    void TearDown() override
    {
        pos::setProcessLauncher({});
        for (qint64 pid : pids_) {
            ::kill(pid_t(pid), SIGKILL);
            EXPECT_TRUE(waitUntil([&] { return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }));
        }
        ServerStartTest::TearDown();
    }
    // A second program folder with its own INI, ports chosen by the system.
    QString secondFolder()
    {
        const QString folder = QDir(fx.programFolder()).filePath(QStringLiteral("second"));
        QDir().mkpath(QDir(folder).filePath(QStringLiteral("JRQLOG")));
        for (const char* key : {"JRQPort1", "JRQPort2"})
            pos::setIniValue(folder, pos::kIniName, QStringLiteral("OUT"), QString::fromLatin1(key), QStringLiteral("0"));
        return folder;
    }
    // The real program for the program folder `home`, on loopback.
    static bool startIn(QProcess& server, const QString& home)
    {
        server.start(QStringLiteral(TILLVEX_EXE), {QStringLiteral("--home"), home, QStringLiteral("--bind"),
                                                   QStringLiteral("127.0.0.1"), QStringLiteral("--ports-file"),
                                                   QDir(home).filePath(QStringLiteral("ports.txt"))});
        return server.waitForStarted();
    }
    // A server from a second program folder whose INI names `set`: refused
    // at its start, its log naming the first, and it never listens.
    void expectSecondServerRefused(const QString& set)
    {
        const QString second = secondFolder();
        pos::setIniValue(second, pos::kIniName, QStringLiteral("DATABASE"), QStringLiteral("ProductDatabase"), set);
        QProcess late;
        ASSERT_TRUE(startIn(late, second));
        const QString log = pos::LogFile::fileFor(second, QStringLiteral("JRQLOG/JRQW"), QDate::currentDate());
        const QString expected = pos::servedElsewhereText(set, fx.programFolder());
        EXPECT_TRUE(waitUntil([&] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(expected);
        }));
        EXPECT_FALSE(QFile::exists(QDir(second).filePath(QStringLiteral("ports.txt"))));
        late.kill();
        late.waitForFinished();
    }
    std::mutex mutex_;
    std::vector<qint64> pids_;
};

// Two clerks of two sets press 传输 at the same moment: the one server
// serves one of the sets, only that set's clerk is told it started, the
// other is told which set it serves, and the INI names that set.
TEST_F(ServedSetTest, TwoStartsAtOnceAreAnsweredStartedOnlyForTheSetServed)
{
    const QString a = fx.product().path();
    const QString folderB = QDir(fx.programFolder()).filePath(QStringLiteral("data/B"));
    ASSERT_TRUE(QDir().mkpath(folderB));
    const QString b = QDir(folderB).filePath(QStringLiteral("product.db"));
    {
        db::Database setB(b);
        db::applySchema(setB, db::Template::Product);
    }
    QString toldA, toldB;
    std::thread clerkA([&] { toldA = start(a); });
    std::thread clerkB([&] { toldB = start(b); });
    clerkA.join();
    clerkB.join();
    const std::optional<QString> served = pos::announcedServerDatabase(fx.programFolder());
    ASSERT_TRUE(served == a || served == b) << served.value_or(QStringLiteral("none")).toStdString();
    const QString& servedTold = *served == a ? toldA : toldB;
    const QString& otherTold = *served == a ? toldB : toldA;
    EXPECT_EQ(servedTold, QString());
    EXPECT_TRUE(otherTold.contains(QStringLiteral("正在接收账套“%1”的数据").arg(QFileInfo(*served).absoluteDir().dirName())))
        << otherTold.toStdString();
    EXPECT_EQ(pos::ServerSettings::read(pos::IniFile(fx.programFolder(), pos::kIniName)).productDatabase, *served);
}

// A server killed outright leaves "tillvex.serving" naming its set beside
// its lock; the clerk of the other set presses 传输, 20 times in turn: he is
// told only what the server he started says it serves (his set), never the
// set the killed one names, and the INI is left naming his set.
TEST_F(ServedSetTest, AStartAfterAKilledServerIsAnsweredByTheNewServerOnly)
{
    const QString sets[2] = {fx.product().path(), QDir(fx.programFolder()).filePath(QStringLiteral("data/B/product.db"))};
    ASSERT_TRUE(QDir().mkpath(QFileInfo(sets[1]).absolutePath()));
    {
        db::Database setB(sets[1]);
        db::applySchema(setB, db::Template::Product);
    }
    ASSERT_EQ(start(sets[0]), QString());
    int wrong = 0;
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_FALSE(pids_.empty());
        const qint64 killed = pids_.back();
        ASSERT_TRUE(waitUntil([&] { return pos::announcedServerDatabase(fx.programFolder()).has_value(); }));
        ::kill(pid_t(killed), SIGKILL);
        ASSERT_TRUE(waitUntil([&] { return ::kill(pid_t(killed), 0) != 0 && errno == ESRCH; }));
        const QString& clerks = sets[round % 2];
        const QString told = start(clerks);
        if (!told.isEmpty()) ++wrong;
        EXPECT_EQ(told.toStdString(), "");
        EXPECT_EQ(pos::ServerSettings::read(pos::IniFile(fx.programFolder(), pos::kIniName)).productDatabase.toStdString(),
                  clerks.toStdString());
        EXPECT_EQ(pos::announcedServerDatabase(fx.programFolder()).value_or(QString()).toStdString(), clerks.toStdString());
    }
    EXPECT_EQ(wrong, 0) << "of 20 rounds told another set";
}

// What "tillvex.serving" says counts only as the word of the live server
// holding the lock (here this process): a file naming another process, or
// one of the earlier one-line layout older than the lock, was left by a
// server killed before it. Until the holder says it, the running server is
// taken to serve what the INI names, and no answer is announced.
TEST_F(ServerStartTest, TheServedSetIsTakenOnlyFromTheServerHoldingTheLock)
{
    enum Serving { NoFile, NamingTheHolder, NamingAKilledOne, EarlierLayoutAfterTheLock, EarlierLayoutBeforeTheLock };
    const QString ini = QDir(fx.programFolder()).filePath(QStringLiteral("data/INI/product.db"));
    const QString named = QDir(fx.programFolder()).filePath(QStringLiteral("data/A/product.db"));
    const struct {
        const char* name;
        Serving serving;
        bool locked;
        std::optional<QString> announced, running;
    } cases[] = {
        {"no announcement yet", NoFile, true, std::nullopt, ini},
        {"the holder's announcement", NamingTheHolder, true, named, named},
        {"left by a killed server", NamingAKilledOne, true, std::nullopt, ini},
        {"an earlier release's, made after the lock", EarlierLayoutAfterTheLock, true, named, named},
        {"an earlier release's, left before the lock", EarlierLayoutBeforeTheLock, true, std::nullopt, ini},
        {"the holder's, the lock gone", NamingTheHolder, false, std::nullopt, std::nullopt},
    };
    pos::setIniValue(fx.programFolder(), pos::kIniName, QStringLiteral("DATABASE"), QStringLiteral("ProductDatabase"), ini);
    const QString servingPath = QDir(fx.programFolder()).filePath(pos::ServerInstance::kServingName);
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 killed = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto write = [&](const QByteArray& content) {
            QFile f(servingPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        };
        QFile::remove(servingPath);
        if (c.serving == EarlierLayoutBeforeTheLock) {
            write(named.toUtf8());
            QFile f(servingPath);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        QLockFile lock(QDir(fx.programFolder()).filePath(pos::ServerInstance::kLockName));
        if (c.locked) ASSERT_TRUE(lock.tryLock(0));
        if (c.serving == NamingTheHolder)
            write(named.toUtf8() + '\n' + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
        if (c.serving == NamingAKilledOne) write(named.toUtf8() + '\n' + QByteArray::number(killed) + '\n');
        if (c.serving == EarlierLayoutAfterTheLock) write(named.toUtf8());
        EXPECT_EQ(pos::announcedServerDatabase(fx.programFolder()), c.announced);
        EXPECT_EQ(pos::runningServerDatabase(fx.programFolder()), c.running);
    }
}

// A server of the earlier release was killed, leaving its one-line
// announcement, and the clerk presses 传输; the server he starts ends at
// once: beside another clerk's server, which took the lock, he is answered
// by that server's own announcement, not by the file the killed one left;
// with no server holding the lock he is told it did not start. The INI
// keeps naming his set.
TEST_F(ServerStartTest, AStartAfterAKilledEarlierReleaseIsAnsweredOnlyByALiveServer)
{
    const struct {
        const char* name;
        bool anotherClerksServer;
        const char* told;
    } cases[] = {{"another clerk's server took the lock and announces", true, ""},
                 {"no server holds the lock", false, "无法启动数据传输服务程序："}};
    const QString left = QDir(fx.programFolder()).filePath(QStringLiteral("data/A/product.db"));
    const QString clerks = fx.product().path();
    const QString servingPath = QDir(fx.programFolder()).filePath(pos::ServerInstance::kServingName);
    pos::setLauncher({});
    pos::setProcessLauncher([](const QString&, const QStringList&) {
        QProcess refused; // ends at once, as a server finding the lock held does
        refused.start(QStringLiteral("true"));
        refused.waitForStarted();
        const qint64 pid = refused.processId();
        refused.waitForFinished();
        return pid;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pos::setIniValue(fx.programFolder(), pos::kIniName, QStringLiteral("DATABASE"),
                         QStringLiteral("ProductDatabase"), clerks);
        {
            QFile f(servingPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(left.toUtf8());
            ASSERT_TRUE(f.flush());
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        QLockFile othersServer(QDir(fx.programFolder()).filePath(pos::ServerInstance::kLockName));
        if (c.anotherClerksServer) ASSERT_TRUE(othersServer.tryLock(0));
        // The other clerk's server announces a moment later.
        std::thread announcing([&] {
            if (!c.anotherClerksServer) return;
            QThread::msleep(300);
            QSaveFile f(servingPath);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(clerks.toUtf8() + '\n' + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
                f.commit();
            }
        });
        const QString told = start(clerks);
        announcing.join();
        if (*c.told) EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.told))) << told.toStdString();
        else EXPECT_EQ(told.toStdString(), "");
        EXPECT_EQ(pos::ServerSettings::read(pos::IniFile(fx.programFolder(), pos::kIniName)).productDatabase.toStdString(),
                  clerks.toStdString());
    }
    pos::setProcessLauncher({});
}

// Two program folders whose INIs name one set: a second server is refused
// at its start (its log names the first, it never listens), and a 传输
// from the second folder is refused before it starts one.
TEST_F(ServedSetTest, ASecondServerOnASetAlreadyServedIsRefused)
{
    const QString set = fx.product().path();
    ASSERT_EQ(start(set), QString());
    ASSERT_NO_FATAL_FAILURE(expectSecondServerRefused(set));

    const QString second = secondFolder();
    const QString expected = pos::servedElsewhereText(set, fx.programFolder());
    const QString told = pos::vStartTransferServer(second, set, QFileInfo(QStringLiteral(TILLVEX_EXE)).absolutePath());
    EXPECT_EQ(told, expected);
    EXPECT_EQ(pids_.size(), 1u);
}

// A server started before its set's folder is there (a share not mounted
// yet) takes the set once the folder comes, before it stores into it: a
// second server on the set is then refused at its start as for a set that
// was there, and the first goes on storing every sale sent to it.
TEST_F(ServedSetTest, ASetWhoseFolderCameAfterTheStartIsTakenBeforeASecondServer)
{
    const QString shareFolder = QDir(fx.programFolder()).filePath(QStringLiteral("share/B"));
    const QString set = QDir(shareFolder).filePath(QStringLiteral("product.db"));
    pos::setIniValue(fx.programFolder(), pos::kIniName, QStringLiteral("DATABASE"), QStringLiteral("ProductDatabase"), set);
    QProcess first;
    ASSERT_TRUE(startIn(first, fx.programFolder()));
    sendSales(20, "0001");
    QThread::msleep(300);
    ASSERT_TRUE(QDir().mkpath(shareFolder)); // mounted
    db::Database product(set);
    db::applySchema(product, db::Template::Product);
    EXPECT_TRUE(waitUntil([&] { return sales(product) == 20; }));

    ASSERT_NO_FATAL_FAILURE(expectSecondServerRefused(set));

    sendSales(5, "0002");
    EXPECT_TRUE(waitUntil([&] { return sales(product) == 25; }));
    first.terminate();
    EXPECT_TRUE(first.waitForFinished(30000));
}

} // namespace
