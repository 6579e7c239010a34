// The server's main window: its commands, and closing while received
// records still wait.
#include "server_fixture.h"

#include "pos_transfer/journal.h"
#include "pos_transfer/logfile.h"
#include "pos_transfer/mainframe.h"

#include <QAction>
#include <QStatusBar>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTcpServer>
#include <QToolBar>
#include <atomic>
#include <thread>

#include <sys/stat.h>

using namespace postest;
using tillsim::TillSimulator;

namespace {

class MainFrameTest : public ServerTest {
protected:
    bool autoStart() const override { return false; }
};

TEST_F(MainFrameTest, CommandsAreEnabledAsTheEmptyViewAllows)
{
    startEngine();
    pos::MainFrame w(*engine);
    for (const char* key : {"exit", "viewToolBar", "viewStatusBar", "about", "sendData", "showAddress", "showAgent"}) {
        ASSERT_NE(w.command(QLatin1String(key)), nullptr) << key;
        EXPECT_TRUE(w.command(QLatin1String(key))->isEnabled()) << key;
    }
    // No line listed: no record to move to; importing is not offered.
    for (const char* key : {"recordFirst", "recordPrev", "recordNext", "recordLast", "importData"}) {
        ASSERT_NE(w.command(QLatin1String(key)), nullptr) << key;
        EXPECT_FALSE(w.command(QLatin1String(key))->isEnabled()) << key;
    }
    EXPECT_EQ(w.command(QStringLiteral("sendData"))->text(), QStringLiteral("传输数据(&D)"));
    EXPECT_EQ(w.toolBar()->actions().size(), 6); // four moves, a gap, about
    w.show();
    w.command(QStringLiteral("viewToolBar"))->trigger();
    EXPECT_FALSE(w.toolBar()->isVisible());
}

TEST_F(MainFrameTest, ClosingWithAnEmptyQueueAsksNothing)
{
    startEngine();
    pos::MainFrame w(*engine);
    w.show();
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(fx.messages().shown().empty());
}

TEST_F(MainFrameTest, ClosingWithQueuedRecordsAsksAndThenStoresThemAll)
{
    startEngine({}, 100);
    // Another program holds the database, so the records stay queued.
    std::atomic<bool> locked{false}, release{false};
    const QString path = fx.product().path();
    std::thread holder([&] {
        db::Database other(path);
        other.exec(QStringLiteral("BEGIN IMMEDIATE"));
        other.exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
        locked = true;
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        other.exec(QStringLiteral("ROLLBACK"));
    });
    ASSERT_TRUE(waitUntil([&] { return locked.load(); }));

    pos::MainFrame w(*engine);
    w.show();
    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(50, "0001")));
    ASSERT_TRUE(waitUntil([&] { return engine->queuedCount() == 50; }));

    fx.messages().answer(msgbox::Answer::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(fx.messages().last(), QStringLiteral("真在接收数据,真要终止吗?"));
    EXPECT_EQ(engine->queuedCount(), 50u);

    fx.messages().answer(msgbox::Answer::Ok);
    // The other program lets go while the window is closing.
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        release = true;
    });
    EXPECT_TRUE(w.close());
    letGo.join();
    holder.join();
    EXPECT_EQ(count(QStringLiteral("Sale")), 50);
    EXPECT_EQ(engine->queuedCount(), 0u);
}

// Another program holding the product database's write lock is said in
// the status bar while the writer waits for it, and no longer once the
// records are stored.
TEST_F(MainFrameTest, TheStatusBarSaysWhileTheDatabaseHoldsTheWriter)
{
    startEngine();
    pos::MainFrame w(*engine);
    w.show();
    auto* intake = w.findChild<QLabel*>(QStringLiteral("intakeState"));
    ASSERT_NE(intake, nullptr);
    EXPECT_EQ(intake->text(), QString());
    auto other = std::make_unique<db::Database>(fx.product().path());
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    other->exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    ASSERT_TRUE(till.sendFrame(TillSimulator::saleLine(1, "A1", "0001", "2024-05-01")));
    EXPECT_TRUE(waitUntil([&] { return intake->text() == QStringLiteral("数据库忙, 收到的数据暂存"); }, 3000))
        << intake->text().toStdString();
    other->exec(QStringLiteral("ROLLBACK"));
    other.reset();
    ASSERT_TRUE(waitStored(1, 10000));
    EXPECT_TRUE(waitUntil([&] { return intake->text().isEmpty(); }, 3000)) << intake->text().toStdString();
}

TEST_F(MainFrameTest, TheSamePortTwiceLeavesOnlyTheFirstServerListening)
{
    // A port free a moment ago: should another test take it before the
    // first server binds it, the first server does not listen and the test
    // tries another.
    quint16 port = 0;
    for (int attempt = 0; attempt == 0 || (attempt < 20 && !engine->server1()->isListening()); ++attempt) {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
        probe.close();
        writeIni(fx.programFolder(), fx.product().path());
        QFile ini(QDir(fx.programFolder()).filePath(QStringLiteral("Vandrel.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[OUT]\nJRQPort1=%1\nJRQPort2=%1\n[DATABASE]\nProductDatabase=%2\n")
                      .arg(port)
                      .arg(fx.product().path())
                      .toUtf8());
        ini.close();
        engine = std::make_unique<pos::Engine>(fx.programFolder());
        engine->start(QHostAddress(QHostAddress::LocalHost));
    }
    ASSERT_TRUE(engine->server1()->isListening());
    EXPECT_FALSE(engine->server2()->isListening());
    TillSimulator till;
    EXPECT_TRUE(connectTill(till, port, engine->server1()));
}

TEST_F(MainFrameTest, APortThatCannotListenIsShownAndWithoutAnyPortTheProgramEnds)
{
    // Ports held by another program.
    QTcpServer busy1, busy2;
    ASSERT_TRUE(busy1.listen(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(busy2.listen(QHostAddress::LocalHost, 0));
    const struct {
        const char* name;
        int port1;
        int port2;
        bool runs;
    } cases[] = {
        {"second port taken", 0, busy2.serverPort(), true},
        {"both ports taken", busy1.serverPort(), busy2.serverPort(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile ini(QDir(fx.programFolder()).filePath(QStringLiteral("Vandrel.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[OUT]\nJRQPort1=%1\nJRQPort2=%2\n").arg(c.port1).arg(c.port2).toUtf8());
        ini.close();
        engine = std::make_unique<pos::Engine>(fx.programFolder());
        const QString failure = QStringLiteral("无法监听端口 %1").arg(c.port2);
        EXPECT_EQ(pos::startServing(*engine, QHostAddress(QHostAddress::LocalHost)), c.runs);
        if (c.runs) {
            EXPECT_TRUE(fx.messages().shown().empty());
            pos::MainFrame w(*engine);
            EXPECT_TRUE(w.statusBar()->currentMessage().startsWith(failure)) << w.statusBar()->currentMessage().toStdString();
        } else {
            ASSERT_FALSE(fx.messages().shown().empty());
            EXPECT_TRUE(fx.messages().last().contains(failure));
            EXPECT_TRUE(fx.messages().last().contains(QStringLiteral("无法监听端口 %1").arg(c.port1)));
        }
        engine->stop(0);
        engine.reset();
    }
    QFile log(pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQ2"), QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("cannot listen on port"));
}

TEST_F(MainFrameTest, ReadyIsShownWhenBothPortsListen)
{
    startEngine();
    pos::MainFrame w(*engine);
    EXPECT_EQ(w.statusBar()->currentMessage(), QStringLiteral("就绪"));
}

// A journal of an earlier run that the server cannot open (left by a run
// as root) is named where the user looks, and left as it is.
TEST_F(MainFrameTest, AJournalThatCannotBeOpenedIsNamedInTheStatusBar)
{
    if (!runsAsOrdinaryUser()) return;
    const QString path = QDir(fx.programFolder()).filePath(QStringLiteral("Received.20261229-080000.jnl"));
    const QByteArray name = QFile::encodeName(path);
    QByteArray bytes;
    {
        pos::ReceivedJournal j(path, QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"), fx.product().path());
        j.append(QByteArray(TillSimulator::saleLine(1, "A1", "0001", "2024-05-01").c_str()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    ASSERT_EQ(::chmod(name.constData(), 0), 0);
    startEngine();
    {
        pos::MainFrame w(*engine);
        EXPECT_EQ(w.statusBar()->currentMessage(),
                  QStringLiteral("无法读取收到数据的日志 Received.20261229-080000.jnl, 其中的数据暂未保存"));
    }
    engine->stop(0);
    struct stat st{};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

} // namespace
