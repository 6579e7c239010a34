// The real server killed and started again over the fixture's account set:
// the fixture the journal's tests share, with the lock another program's
// compaction takes.
#pragma once

#include "server_fixture.h"

#include "platform/db/files.h"
#include "pos_transfer/logfile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <csignal>
#include <memory>
#include <string>

namespace postest {

using tillsim::TillSimulator;

class JournalTest : public ServerTest {
protected:
    bool autoStart() const override { return false; }
};

inline QString writerLogOf(const QString& programFolder)
{
    QFile f(pos::LogFile::fileFor(programFolder, QStringLiteral("JRQLOG/JRQW"), QDate::currentDate()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The tillvex program on loopback ports the system chooses, over the
// fixture's account set. Each start gets its ports anew and tells them, so
// that no other test can take a port between its choice and the bind.
class KilledServerTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        serve(fx.product().path());
    }
    void TearDown() override
    {
        stopServer();
        JournalTest::TearDown();
    }
    // Names the product database the next start serves, as the office
    // program does before it starts the server.
    void serve(const QString& productDb)
    {
        QFile ini(QDir(fx.programFolder()).filePath(QStringLiteral("Vandrel.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[OUT]\nJRQPort1=0\nJRQPort2=0\n[DATABASE]\nProductDatabase=%1\n").arg(productDb).toUtf8());
    }
    // `killAtRename`: "before:N" or "after:N", the n-th rename onto a journal;
    // `killInReceiveWrite`: "N", half through the n-th write to Receive.txt;
    // `killAtCut`: "N", right after the n-th ftruncate() of a journal;
    // `failCut`: "N", the n-th ftruncate() of a journal fails.
    void startServer(const char* killAtRename = nullptr, const char* killInReceiveWrite = nullptr,
                     const char* killAtCut = nullptr, const char* failCut = nullptr)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (killAtRename || killInReceiveWrite || killAtCut || failCut)
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KILL_AT_RENAME_LIB));
        if (killAtCut) env.insert(QStringLiteral("KILL_AT_JOURNAL_CUT"), QString::fromLatin1(killAtCut));
        if (failCut) env.insert(QStringLiteral("FAIL_JOURNAL_CUT"), QString::fromLatin1(failCut));
        if (killAtRename) env.insert(QStringLiteral("KILL_AT_JOURNAL_RENAME"), QString::fromLatin1(killAtRename));
        if (killInReceiveWrite) env.insert(QStringLiteral("KILL_IN_RECEIVE_WRITE"), QString::fromLatin1(killInReceiveWrite));
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.setStandardOutputFile(QProcess::nullDevice());
        port_ = port2_ = 0;
        QFile::remove(portsFile());
        server_.start(exe_.isEmpty() ? QStringLiteral(TILLVEX_EXE) : exe_, {QStringLiteral("--home"), home_.isEmpty() ? fx.programFolder() : home_, QStringLiteral("--bind"),
                                                    QStringLiteral("127.0.0.1"), QStringLiteral("--ports-file"), portsFile()});
        ASSERT_TRUE(server_.waitForStarted());
    }
    // Starts the server in `folder` (a small disk's) instead of the
    // fixture's program folder, for the fixture's set.
    void useProgramFolder(const QString& folder)
    {
        home_ = folder;
        ASSERT_TRUE(QDir(home_).mkpath(QStringLiteral("JRQLOG")));
        writeIni(home_, fx.product().path());
    }
    QString portsFile() const { return QDir(fx.programFolder()).filePath(QStringLiteral("ports.txt")); }
    void stopServer()
    {
        if (server_.state() == QProcess::NotRunning) return;
        ::kill(pid_t(server_.processId()), SIGKILL);
        server_.waitForFinished();
    }
    // SIGTERM: the server closes as "退出" does after OK.
    void stopServerNormally()
    {
        ::kill(pid_t(server_.processId()), SIGTERM);
        ASSERT_TRUE(server_.waitForFinished(40000));
        EXPECT_EQ(server_.exitStatus(), QProcess::NormalExit);
    }
    // Stops the server as stopServerNormally does, and reads what `shop`
    // got until the server's end closes its connection: what the server
    // would still store or send has come by then, so the counts and cards
    // read after are final, without waiting a while for more to come.
    void stopAndDrain(TillSimulator& shop)
    {
        stopServerNormally();
        EXPECT_TRUE(waitUntil([&] { return shop.closedByServer(); }, 5000)) << "the shop's connection stays open";
    }
    // To the first port, or with `second` to the second (at most four
    // tills a port).
    bool connect(TillSimulator& till, bool second = false)
    {
        // A start waits out a locked database before it listens and tells
        // its port.
        for (int attempt = 0; attempt < 600; ++attempt) {
            if (port_ == 0) {
                QFile f(portsFile());
                if (f.open(QIODevice::ReadOnly)) {
                    port_ = f.readLine().trimmed().toUShort();
                    port2_ = f.readLine().trimmed().toUShort();
                }
            }
            if (port_ != 0 && till.connectTo(second ? port2_ : port_)) return true;
            QThread::msleep(25);
        }
        return false;
    }
    QString writerLog() const
    {
        QFile f(pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQW"), QDate::currentDate()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Starts afresh: no journals, no Receive.txt, no log, empty POS tables.
    void clear(std::initializer_list<db::Database*> databases)
    {
        const QDir folder(fx.programFolder());
        for (const QString& f : folder.entryList({QStringLiteral("Received*")})) QFile::remove(folder.filePath(f));
        QFile::remove(pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQW"), QDate::currentDate()));
        for (db::Database* d : databases) {
            for (const char* t : {"Sale", "Sale_VIP", "Buy_VIP", "VIP_Data", "Transmit_Temp"})
                d->exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
            d->exec(QStringLiteral("DROP TABLE IF EXISTS PosJournal"));
        }
    }
    // Sends the stream on a new connection; waits until Receive.txt has
    // `lines` lines, so that every record is journaled.
    void send(const std::string& stream, int lines)
    {
        TillSimulator till;
        ASSERT_TRUE(connect(till));
        ASSERT_TRUE(till.sendRaw(stream));
        ASSERT_TRUE(waitUntil([&] { return receiveLines().size() >= lines; }, 15000)) << receiveLines().size();
    }
    // Another program's write transaction on the database: the server's
    // records wait in its journal until it ends.
    static std::unique_ptr<db::Database> hold(const QString& path)
    {
        auto other = std::make_unique<db::Database>(path);
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        other->exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
        return other;
    }
    std::uint16_t port_ = 0; // told by the running start; 0 until then
    std::uint16_t port2_ = 0;
    QProcess server_;
    QString home_; // the server's program folder when not the fixture's
    QString exe_;  // the program started, when not this tree's (an earlier release)
};

inline qlonglong sales(db::Database& db, const char* shop)
{
    return db.value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale WHERE Shop = ?"), {QString::fromLatin1(shop)})
        .toLongLong();
}

inline QString productOf(const QString& programFolder, const QString& set)
{
    return db::accountSetFiles(programFolder, set).productDb;
}

// The lock the program's compaction at log-in takes: exclusive locking mode
// and a write, held until this ends. No other connection of this process
// may have the file open meanwhile.
class CompactionLock {
public:
    explicit CompactionLock(const QString& path)
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        c.setDatabaseName(path);
        c.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        EXPECT_TRUE(c.open());
        QSqlQuery q(c);
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
        EXPECT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')")));
    }
    ~CompactionLock()
    {
        {
            QSqlDatabase c = QSqlDatabase::database(kName);
            QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
            c.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }

private:
    static inline const QString kName = QStringLiteral("compaction");
};

// Bytes the system holds for a loopback connection: the receive queue of
// the socket at local port `local` whose peer has port `remote`.
inline qint64 receiveQueue(std::uint16_t local, std::uint16_t remote)
{
    QFile f(QStringLiteral("/proc/net/tcp"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString here = QStringLiteral(":%1").arg(local, 4, 16, QLatin1Char('0')).toUpper();
    const QString there = QStringLiteral(":%1").arg(remote, 4, 16, QLatin1Char('0')).toUpper();
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QStringList cols = QString::fromLatin1(line).simplified().split(u' ');
        if (cols.size() > 4 && cols[1].endsWith(here) && cols[2].endsWith(there))
            return cols[4].section(u':', 1).toLongLong(nullptr, 16);
    }
    return -1;
}

} // namespace postest
