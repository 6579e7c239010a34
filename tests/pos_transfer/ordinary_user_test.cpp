// Tillvex started by a user who may not open ports below 1024, as the
// program starts (through a probe run under that user; as root the probe
// runs as "nobody"): its default ports 81 and 82 end the start with a box
// that says the system keeps them and names the settings to change; with
// both set above 1024 in Vandrel.INI it listens.
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// A port free a moment ago, above 1024.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// Whether ports below 1024 are kept from ordinary users on this system.
bool lowPortsAreKept()
{
    QFile f(QStringLiteral("/proc/sys/net/ipv4/ip_unprivileged_port_start"));
    return !f.open(QIODevice::ReadOnly) || f.readAll().trimmed().toInt() > 82;
}

class OrdinaryUserTest : public testkit::TovalinTest {
protected:
    // Runs the probe on `folder` as an ordinary user; false when this user
    // cannot become one.
    bool runAsOrdinaryUser(const QString& folder, QString* out, int* status)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList env = QProcess::systemEnvironment();
        env << QStringLiteral("HOME=") + folder << QStringLiteral("QT_QPA_PLATFORM=offscreen");
        p.setEnvironment(env);
        if (::geteuid() == 0) {
            if (QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody"), folder}) != 0)
                return false;
            p.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                QStringLiteral("--clear-groups"), QStringLiteral(LISTEN_PROBE_EXE), folder});
        } else {
            p.start(QStringLiteral(LISTEN_PROBE_EXE), {folder});
        }
        if (!p.waitForStarted() || !p.waitForFinished(60000)) return false;
        *out = QString::fromUtf8(p.readAll());
        *status = p.exitCode();
        return true;
    }
};

TEST_F(OrdinaryUserTest, TheDefaultPortsAreNamedAsTheSystemsAndPortsAbove1024Listen)
{
    if (!lowPortsAreKept()) GTEST_SKIP() << "this system lets every user open ports below 1024";
    const int high1 = freePort(), high2 = freePort();
    ASSERT_TRUE(high1 > 1024 && high2 > 1024 && high1 != high2);
    const struct {
        const char* what;
        QString ports; // the [OUT] lines of Vandrel.INI
        int status;
        QStringList says;
    } cases[] = {
        {"the defaults, 81 and 82", QString(), 1,
         {"无法监听端口 81: 1024 以下的端口由系统保留，普通用户不能使用",
          "请在程序文件夹的 Vandrel.INI 中把 JRQPort1 改为 1024 以上的端口",
          "无法监听端口 82: 1024 以下的端口由系统保留，普通用户不能使用",
          "请在程序文件夹的 Vandrel.INI 中把 JRQPort2 改为 1024 以上的端口", "listening 0 0"}},
        {"both above 1024", QStringLiteral("JRQPort1=%1\nJRQPort2=%2\n").arg(high1).arg(high2), 0,
         {QStringLiteral("listening %1 %2").arg(high1).arg(high2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("JRQLOG")));
        const QString product = QDir(folder.path()).filePath(QStringLiteral("product.db"));
        ASSERT_TRUE(QFile::copy(fx.product().path(), product));
        QFile ini(QDir(folder.path()).filePath(QStringLiteral("Vandrel.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[OUT]\n%1[DATABASE]\nProductDatabase=%2\n").arg(c.ports, product).toUtf8());
        ini.close();
        QString out;
        int status = -1;
        if (!runAsOrdinaryUser(folder.path(), &out, &status)) GTEST_SKIP() << "cannot run as an ordinary user";
        EXPECT_EQ(status, c.status) << out.toStdString();
        for (const QString& text : c.says) EXPECT_TRUE(out.contains(text)) << text.toStdString() << "\n" << out.toStdString();
        EXPECT_EQ(out.contains(QStringLiteral("这个地址被保护了")), false) << "the toolkit's words";
    }
}

} // namespace
