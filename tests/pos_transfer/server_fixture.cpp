/*
 * Builds and tears down the running engine around a test, and supplies the waits that let it work.
 * Waiting goes through waitUntil, which handles the calling thread's Qt events between checks, so
 * objects living on that thread make progress while the test waits. startEngine writes the INI
 * file first, then creates the engine, hooks up the recording of payloads and starts it; TearDown
 * stops it before destroying it.
 */
#include "server_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace postest {

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // The condition is checked before the clock, so one that already holds gives true even with a
    // timeout of 0.
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void pump(int ms)
{
    waitUntil([] { return false; }, ms);
}

void writeIni(const QString& folder, const QString& productDb, const QString& extra)
{
    QFile f(QDir(folder).filePath(QStringLiteral("Vandrel.INI")));
    // ASSERT_TRUE leaves only this function: after a failure the caller runs on, with the test
    // marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Port 0 lets the system pick a free port. `extra` comes right after the product database, so
    // its keys belong to [DATABASE] until it opens a section of its own.
    f.write(QStringLiteral("[OUT]\nJRQPort1=0\nJRQPort2=0\n[DATABASE]\nProductDatabase=%1\n%2")
                .arg(productDb, extra)
                .toUtf8());
}

bool runsAsOrdinaryUser()
{
    // This also ends the recursion: the child is no longer root, so it returns here and runs the
    // test body.
    if (::geteuid() != 0) return true;
    // Null outside a running test, so call this function only from within one.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This process's folders are root's: the child makes its own.
    env.insert(QStringLiteral("HOME"), QDir::tempPath());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) env.remove(QLatin1String(name));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                 QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + name});
    const bool ran = child.waitForStarted() && child.waitForFinished(600000);
    const QString out = QString::fromUtf8(child.readAll());
    // Exit code 0 alone proves little: a filter that matches no test, or a test that skips itself,
    // gives it too. The printed count shows that one test passed.
    EXPECT_TRUE(ran && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                out.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << "as nobody: " << out.toStdString();
    return false;
}

SmallDisk::SmallDisk(int megabytes)
{
    const QByteArray options = "size=" + QByteArray::number(megabytes) + "m,mode=0700";
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    if (!mounted_) whyNot_ = std::string("no small file system can be mounted here: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk()
{
    // Detaching works even while a file on the disk is still open, where a plain unmount would
    // fail as busy. This runs before dir_ is destroyed, so the folder is no longer a mount point
    // when it is removed.
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void ServerTest::SetUp()
{
    QDir(fx.programFolder()).mkpath(pos::Engine::kLogFolder);
    if (autoStart()) startEngine();
}

void ServerTest::startEngine(const QString& extraIni, int writerBusyTimeoutMs, const QString& productDb)
{
    writeIni(fx.programFolder(), productDb.isEmpty() ? fx.product().path() : productDb, extraIni);
    engine = std::make_unique<pos::Engine>(fx.programFolder());
    // Connected before start(), so that no payload can arrive unrecorded.
    for (pos::TcpServer* s : {engine->server1(), engine->server2()})
        QObject::connect(s, &pos::TcpServer::payloadReceived, s,
                         [this](const QByteArray& p, const QString&) { payloads << p; });
    engine->setWriterBusyTimeout(writerBusyTimeoutMs);
    engine->start(QHostAddress(QHostAddress::LocalHost));
}

void ServerTest::TearDown()
{
    if (engine) engine->stop(2000);
    engine.reset();
}

QList<QByteArray> ServerTest::receiveLines() const
{
    QFile f(QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece; the last is dropped and the '\r's
    // are cut, leaving "a" and "b". An empty file gives no lines.
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& l : lines) l.chop(l.endsWith('\r') ? 1 : 0);
    return lines;
}

bool ServerTest::waitStored(quint64 n, int timeoutMs)
{
    return waitUntil([&] { return engine->storedCount() >= n; }, timeoutMs);
}

bool ServerTest::connectTill(tillsim::TillSimulator& till, std::uint16_t port, pos::TcpServer* server)
{
    // Taken before connecting: the system can complete the connection before the server has
    // accepted it, so a successful connectTo does not yet mean the shop is listed.
    const int before = server->shopCount();
    if (!till.connectTo(port)) return false;
    return waitUntil([&] { return server->shopCount() > before; });
}

qlonglong count(db::Database& db, const QString& table)
{
    return db.value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

// The qualified name is needed because this member hides the free function.
qlonglong ServerTest::count(const QString& table) { return postest::count(fx.product(), table); }

} // namespace postest
