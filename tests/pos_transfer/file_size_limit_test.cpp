// The real server under a file size limit (ulimit -f), the limit's signal
// as the system gives it: a write past the limit fails as on a full disk,
// and the server goes on serving instead of ending of the signal.
#include "killed_server.h"

#include <QFileInfo>
#include <sys/resource.h>

namespace postest {

// Receive.txt, the largest file, a few bytes short of the limit: the
// tills' lines find no room for themselves. The server stays, stores the
// sales it journaled, each once and whole, and closes as 退出 does.
TEST_F(KilledServerTest, AWritePastAFileSizeLimitLeavesTheServerServing)
{
    const QString receive = QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt"));
    {
        QFile f(receive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray line = "1;0001;older line;\r\n";
        for (int i = 0; i < (4 << 20) / line.size(); ++i) f.write(line);
    }
    const rlim_t limit = rlim_t(QFileInfo(receive).size()) + 8;
    server_.setChildProcessModifier([limit] {
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::signal(SIGXFSZ, SIG_DFL); // as a shell started from the desktop leaves it
    });
    startServer();
    TillSimulator till;
    ASSERT_TRUE(connect(till));
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(3, "0001")));
    waitUntil([&] { return count(QStringLiteral("Sale")) >= 3 || server_.state() != QProcess::Running; }, 10000);
    pump(500); // a write the limit refused has had its time
    ASSERT_EQ(server_.state(), QProcess::Running) << "ended with " << server_.exitCode();
    EXPECT_EQ(count(QStringLiteral("Sale")), 3);
    EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale")).toLongLong(), 3);
    EXPECT_LE(QFileInfo(receive).size(), qint64(limit));
    till.close();
    stopServerNormally();
}

} // namespace postest
