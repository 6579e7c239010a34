// The address publisher against a scripted FTP server on loopback, with the
// host's addresses injected.
#include "ftp_server.h"
#include "server_fixture.h"

#include "platform/ftp/ftp.h"
#include "pos_transfer/mainframe.h"
#include "pos_transfer/publisher.h"
#include "pos_transfer/tillvexview.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>

using namespace postest;

namespace {

const QString kUser = QStringLiteral("till");
const QString kPassword = QStringLiteral("Pw-7qK9zX");
const QHostAddress kA(QStringLiteral("192.0.2.10")), kB(QStringLiteral("198.51.100.7"));

std::string block(const std::string& address) { return address + std::string(20 - address.size(), '\0'); }

QString proxyIni(std::uint16_t port, const QString& path = QStringLiteral("pub/addr.bin"))
{
    return QStringLiteral("[PROXY]\nProxyServer=127.0.0.1:%1\nDirectory=%2\nUserName=%3\nPassword=%4\n")
        .arg(port)
        .arg(path, kUser, kPassword);
}

class PublisherTest : public ServerTest {
protected:
    bool autoStart() const override { return false; }
    // "Vandrel.INI" with the FTP target and `extra` lines.
    void configure(const QString& extra, const QString& proxy)
    {
        writeIni(fx.programFolder(), fx.product().path(), extra + proxy);
    }
    QString folder() const { return fx.programFolder(); }

    ftptest::ScriptedFtpServer ftp{kUser.toStdString(), kPassword.toStdString()};
};

struct RunCase {
    const char* name;
    QList<QHostAddress> addresses;
    QString excluded;                // lines of [OUT]
    QString proxy;                   // "" = the scripted server at pub/addr.bin
    const char* refuseVerb;          // scripted refusal, or nullptr
    const char* publishedAddress;    // nullptr: nothing published
    const char* uploadPath;          // where the block lands
    bool refusedBox;
    QStringList listed;              // [ENUM_IP] of Tillnet.txt
};

TEST_F(PublisherTest, OneRunPublishesTheLastAddressNotExcluded)
{
    const QString a = kA.toString(), b = kB.toString();
    const std::vector<RunCase> cases = {
        {"A and B, nothing excluded", {kA, kB}, {}, {}, nullptr, "198.51.100.7", "/home/till/pub/addr.bin", false, {a, b}},
        {"B excluded", {kA, kB}, "IP1=198.51.100.7\n", {}, nullptr, "192.0.2.10", "/home/till/pub/addr.bin", false, {a, b}},
        {"all excluded", {kA, kB}, "IP1=192.0.2.10\nIP2=198.51.100.7\n", {}, nullptr, nullptr, nullptr, false, {a, b}},
        {"loopback only", {QHostAddress(QStringLiteral("127.0.1.1"))}, {}, {}, nullptr, nullptr, nullptr, false, {"127.0.1.1"}},
        {"no address at all", {}, {}, {}, nullptr, nullptr, nullptr, false, {}},
        {"no FTP server", {kA}, {}, "[PROXY]\nProxyServer=\nDirectory=pub/addr.bin\n", nullptr, nullptr, nullptr, false, {a}},
        {"wrong password", {kA}, {}, "[PROXY]\nProxyServer=127.0.0.1:%1\nDirectory=x\nUserName=till\nPassword=nope\n",
         nullptr, nullptr, nullptr, false, {a}},
        {"file refused", {kA}, {}, {}, "STOR", nullptr, nullptr, true, {a}},
        {"folder refused", {kA}, {}, {}, "CWD", nullptr, nullptr, true, {a}},
        {"absolute path", {kA}, {}, "[PROXY]\nProxyServer=127.0.0.1:%1\nDirectory=/srv/tills/addr.bin\nUserName=till\nPassword=" + kPassword + "\n",
         nullptr, "192.0.2.10", "/srv/tills/addr.bin", false, {a}},
        {"a space in the path", {kA}, {}, "[PROXY]\nProxyServer=127.0.0.1:%1\nDirectory=my dir/a b.bin\nUserName=till\nPassword=" + kPassword + "\n",
         nullptr, "192.0.2.10", "/home/till/my dir/a b.bin", false, {a}},
        {"port no number", {kA}, {}, "[PROXY]\nProxyServer=127.0.0.1:ftp\nDirectory=x\n", nullptr, nullptr, nullptr, false, {a}},
    };
    int uploadsBefore = 0;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Another section and a stale address must not survive or vanish wrongly.
        QFile list(QDir(folder()).filePath(QStringLiteral("Tillnet.txt")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write("[KEEP]\nx=1\n[ENUM_IP]\nIP7=10.9.9.9\n");
        list.close();
        configure(QStringLiteral("[OUT]\n") + c.excluded,
                  c.proxy.isEmpty() ? proxyIni(ftp.port()) : QString(c.proxy).replace(QStringLiteral("%1"), QString::number(ftp.port())));
        if (c.refuseVerb) ftp.refuse(c.refuseVerb, "550 not allowed here");

        pos::AddressPublisher publisher(folder());
        publisher.setAddressSource([&] { return c.addresses; });
        QSignalSpy refused(&publisher, &pos::AddressPublisher::fileRefused);
        const bool ok = publisher.PublishServerAddress();
        const pos::Publication p = publisher.state();

        EXPECT_EQ(ok, c.publishedAddress != nullptr);
        EXPECT_EQ(p.published, ok);
        EXPECT_TRUE(p.idle); // every way out lets the timer try again
        EXPECT_EQ(refused.count(), c.refusedBox ? 1 : 0);
        const auto uploads = ftp.uploads();
        if (c.publishedAddress) {
            EXPECT_EQ(p.address, QLatin1String(c.publishedAddress));
            ASSERT_EQ(int(uploads.size()), uploadsBefore + 1);
            EXPECT_EQ(uploads.back().path, c.uploadPath);
            EXPECT_EQ(uploads.back().bytes, block(c.publishedAddress));
        } else {
            EXPECT_EQ(int(uploads.size()), uploadsBefore);
        }
        uploadsBefore = int(uploads.size());

        const pos::IniFile tillnet(folder(), QStringLiteral("Tillnet.txt"));
        QStringList listed;
        for (int i = 1; !tillnet.getString(QStringLiteral("ENUM_IP"), QStringLiteral("IP%1").arg(i)).isEmpty(); ++i)
            listed << tillnet.getString(QStringLiteral("ENUM_IP"), QStringLiteral("IP%1").arg(i));
        if (!c.addresses.isEmpty()) {
            EXPECT_EQ(listed, c.listed);
            EXPECT_TRUE(tillnet.getString(QStringLiteral("ENUM_IP"), QStringLiteral("IP7")).isEmpty());
        }
        EXPECT_EQ(tillnet.getString(QStringLiteral("KEEP"), QStringLiteral("x")), QStringLiteral("1"));
    }
}

TEST_F(PublisherTest, ARefusedFileShowsOneBoxAndTheNextTickPublishesThenExitWritesZeros)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ftp.refuse("STOR", "550 busy", 1);
    startEngine(proxyIni(ftp.port()));
    QFile::setPermissions(QDir(folder()).filePath(QStringLiteral("Vandrel.INI")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    pos::MainFrame window(*engine);
    pos::AddressPublisher& publisher = engine->publisher();
    publisher.setAddressSource([] { return QList<QHostAddress>{kA}; });
    publisher.setRetryInterval(50);
    publisher.start();

    ASSERT_TRUE(waitUntil([&] { return publisher.state().published; }, 5000));
    pump(200); // more ticks: nothing more is written once published
    ASSERT_EQ(ftp.uploads().size(), 1u);
    EXPECT_EQ(ftp.uploads()[0].bytes, block("192.0.2.10"));
    std::vector<std::string> texts;
    for (const auto& s : fx.messages().shown()) texts.push_back(s.text.toStdString());
    EXPECT_EQ(texts, std::vector<std::string>{"打开FTP服务器文件失败!"});

    window.show();
    ASSERT_TRUE(window.close());
    ASSERT_EQ(ftp.uploads().size(), 2u);
    EXPECT_EQ(ftp.uploads()[1].bytes, std::string(20, '\0'));
    const std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

    // The password went to the server as PASS, and nowhere else.
    const auto commands = ftp.commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "PASS " + kPassword.toStdString()), commands.end());
    EXPECT_EQ(output.find(kPassword.toStdString()), std::string::npos);
    QDirIterator it(folder(), QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().compare(QStringLiteral("Vandrel.INI"), Qt::CaseInsensitive) == 0) continue;
        ++files;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_FALSE(f.readAll().contains(kPassword.toUtf8())) << path.toStdString();
    }
    EXPECT_GE(files, 2); // Tillnet.txt and the publisher's log at least
    // A login others can read is said once, without its values.
    QFile log(pos::LogFile::fileFor(folder(), QStringLiteral("JRQLOG/JRQP"), QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("can be read by other users"), 1);
}

// A settings file others can read is worth a warning only when it holds a
// login: the addresses and ports in it are no secret.
TEST_F(PublisherTest, AReadableSettingsFileIsWarnedOfOnlyWhenItHoldsALogin)
{
    const struct {
        const char* name;
        QString login;
        int warnings;
    } cases[] = {{"user and password", QStringLiteral("UserName=till\nPassword=pw\n"), 1},
                 {"password only", QStringLiteral("Password=pw\n"), 1},
                 {"no login", QString(), 0},
                 {"empty login keys", QStringLiteral("UserName=\nPassword=\n"), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString logPath = pos::LogFile::fileFor(folder(), QStringLiteral("JRQLOG/JRQP"), QDate::currentDate());
        QFile::remove(logPath);
        configure({}, QStringLiteral("[PROXY]\nProxyServer=127.0.0.1:%1\nDirectory=pub/addr.bin\n").arg(ftp.port()) + c.login);
        QFile::setPermissions(QDir(folder()).filePath(QStringLiteral("Vandrel.INI")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        pos::AddressPublisher publisher(folder());
        publisher.setAddressSource([] { return QList<QHostAddress>{}; });
        publisher.PublishServerAddress();
        QFile log(logPath);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll().count("can be read by other users"), c.warnings);
    }
}

TEST_F(PublisherTest, ASilentServerEndsTheRunInItsLimitWhileTheTillsAreServed)
{
    ftp.setSilent(true);
    startEngine(proxyIni(ftp.port()));
    pos::AddressPublisher& publisher = engine->publisher();
    publisher.setAddressSource([] { return QList<QHostAddress>{kA}; });
    publisher.setLimits({400, 800});
    publisher.setRetryInterval(60000);
    QSignalSpy finished(&publisher, &pos::AddressPublisher::runFinished);
    QElapsedTimer clock;
    clock.start();
    publisher.start();

    tillsim::TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    ASSERT_TRUE(till.sendRaw(tillsim::TillSimulator::saleStream(500, "0001")));
    ASSERT_TRUE(waitStored(500));
    pos::MainFrame window(*engine);
    window.view()->OnQuery();
    ASSERT_TRUE(waitUntil([&] { return !window.view()->isQuerying(); }));
    EXPECT_EQ(window.view()->countText(), QStringLiteral("共有记录：500条"));
    EXPECT_FALSE(publisher.state().idle); // the run still waits on the server

    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 3000));
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_FALSE(publisher.state().published);
    EXPECT_TRUE(publisher.state().idle); // so the timer tries again

    // The server answers again: the next tick publishes.
    ftp.setSilent(false);
    publisher.setRetryInterval(50);
    ASSERT_TRUE(waitUntil([&] { return publisher.state().published; }, 5000));
}

TEST(FtpUrl, PathsAreRelativeToTheLoginFolderUnlessAbsoluteAndEncoded)
{
    const struct {
        const char* host;
        const char* path;
        const char* url;
        int port;
    } cases[] = {
        {"ftp.example", "pub/addr.bin", "ftp://ftp.example:21/pub/addr.bin", 21},
        {"ftp.example:2121", "/srv/a.bin", "ftp://ftp.example:2121/%2Fsrv/a.bin", 2121},
        {"h", "a b/c#d?.bin", "ftp://h:21/a%20b/c%23d%3F.bin", 21},
    };
    for (const auto& c : cases) {
        QString host;
        int port = 0;
        ASSERT_TRUE(ftp::splitHost(QString::fromLatin1(c.host), &host, &port));
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(ftp::fileUrl(host, port, QString::fromLatin1(c.path)), QByteArray(c.url));
    }
}

} // namespace
