// The server's main window: its commands, and closing while received
// records still wait.
#include "server_fixture.h"

#include "platform/db/schema.h"
#include "pos_transfer/journal.h"
#include "pos_transfer/logfile.h"
#include "pos_transfer/mainframe.h"

#include <QAction>
#include <QStatusBar>
#include <QThread>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolBar>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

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

QString dailyLog(const QString& home)
{
    QFile f(pos::LogFile::fileFor(home, QStringLiteral("JRQLOG/JRQW"), QDate::currentDate()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The status bar's label of what holds the tills' records back, of `w`
// shown.
QLabel* shownIntake(pos::MainFrame& w)
{
    w.show();
    return w.findChild<QLabel*>(QStringLiteral("intakeState"));
}

// The disk of `folder` filled by a file "filler" in it, but for `leave` bytes.
void fillDisk(const QString& folder, qint64 leave)
{
    QFile f(QDir(folder).filePath(QStringLiteral("filler")));
    if (!f.open(QIODevice::WriteOnly)) return;
    const QByteArray chunk(4096, 'x');
    struct statvfs fs {};
    while (::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 &&
           qint64(fs.f_bavail) * qint64(fs.f_frsize) > leave && f.write(chunk) == chunk.size() && f.flush()) {
    }
}

// A "Receive.txt" that cannot be opened (mode 0400, left so by a run as
// root) holds no till back: every sale is read, journaled and stored, the
// cause is told once in the log and shown in the status bar while it
// lasts, and once the file can be written again it takes the lines that
// come.
TEST_F(MainFrameTest, AReceiveLogThatCannotBeOpenedIsToldAndEverySaleIsStored)
{
    const QString receive = QDir(fx.programFolder()).filePath(pos::kReceiveLogName);
    {
        QFile f(receive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier line\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(receive, QFileDevice::ReadOwner));
    NoModeOverride asAnOrdinaryUser;
    const int probe = ::open(QFile::encodeName(receive).constData(), O_WRONLY | O_APPEND);
    ASSERT_LT(probe, 0) << "a file of mode 0400 can be written here: the case cannot be made";
    ASSERT_EQ(errno, EACCES);

    startEngine();
    pos::MainFrame w(*engine);
    w.show();
    auto* intake = w.findChild<QLabel*>(QStringLiteral("intakeState"));
    ASSERT_NE(intake, nullptr);
    constexpr int kSales = 400;
    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
    // Sent as a till sends them, a few at a time: each read finds the file
    // closed to it again.
    const std::string stream = TillSimulator::saleStream(kSales, "0001");
    for (std::size_t at = 0, k = 0; at < stream.size(); ++k) {
        std::size_t end = at;
        for (int n = 0; n < 50 && end < stream.size(); ++n) end += 5 + std::uint8_t(stream[end + 3]);
        ASSERT_TRUE(till.sendRaw(std::string_view(stream).substr(at, end - at)));
        at = end;
        pump(20);
    }
    ASSERT_TRUE(waitStored(kSales, 15000)) << "stored " << engine->storedCount() << "\n"
                                           << dailyLog(fx.programFolder()).toStdString();
    EXPECT_EQ(count(QStringLiteral("Sale")), kSales);
    EXPECT_TRUE(waitUntil([&] { return intake->text() == QStringLiteral("Receive.txt 无法写入, 收到的数据照常保存"); }))
        << intake->text().toStdString();
    const QString log = dailyLog(fx.programFolder());
    EXPECT_EQ(log.count(QStringLiteral("Receive.txt cannot be written")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("read no further"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("disk full"))) << log.toStdString();
    QFile kept(receive);
    ASSERT_TRUE(QFile::setPermissions(receive, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("an earlier line\r\n"));
    kept.close();

    // Writable again: the next sales have their lines.
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(3, "0002")));
    ASSERT_TRUE(waitStored(kSales + 3));
    EXPECT_TRUE(waitUntil([&] { return intake->text().isEmpty(); })) << intake->text().toStdString();
    EXPECT_TRUE(dailyLog(fx.programFolder()).contains(QStringLiteral("Receive.txt is written again")));
    EXPECT_EQ(receiveLines().size(), 1 + 3); // the earlier line and the three (the hello came before)
}

// "Receive.txt" closed to the server during a run (made read-only, a
// directory put in its place), or still read-only when the program disk
// has filled, and then writable again: no sale is held back while it is
// closed, the status bar names each cause as it comes and clears once it
// goes, and the lines that come once it is writable are whole, never glued
// to or split at what was written before.
TEST_F(MainFrameTest, AReceiveLogClosedDuringARunIsToldAndResumesWithWholeLines)
{
    enum Route { MadeReadOnly, DirectoryInItsPlace, ReadOnlyThenDiskFull };
    const struct {
        const char* name;
        Route route;
    } cases[] = {{"made read-only during the run", MadeReadOnly},
                 {"a directory put in its place", DirectoryInItsPlace},
                 {"read-only, then writable on a full program disk", ReadOnlyThenDiskFull}};
    const QString closedText = QStringLiteral("Receive.txt 无法写入, 收到的数据照常保存");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        const QString home = scratch.filePath(QStringLiteral("program"));
        const QString set = scratch.filePath(QStringLiteral("sets/A/product.db"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(set).absolutePath()));
        ASSERT_TRUE(QDir().mkpath(home));
        const QByteArray where = QFile::encodeName(home);
        const bool small = c.route == ReadOnlyThenDiskFull;
        if (small && ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=4m,mode=0700") != 0) {
            ADD_FAILURE() << "no small disk could be mounted: " << std::strerror(errno);
            continue;
        }
        const std::unique_ptr<const char, std::function<void(const char*)>> unmount(where.constData(), [small](const char* p) {
            if (small) ::umount2(p, MNT_DETACH);
        });
        ASSERT_TRUE(QDir().mkpath(QDir(home).filePath(pos::Engine::kLogFolder)));
        {
            db::Database d(set);
            db::applySchema(d, db::Template::Product);
        }
        writeIni(home, set);
        NoModeOverride asAnOrdinaryUser;
        engine = std::make_unique<pos::Engine>(home);
        engine->start(QHostAddress(QHostAddress::LocalHost));
        TillSimulator till;
        ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
        pos::MainFrame w(*engine);
        QLabel* intake = shownIntake(w);
        ASSERT_NE(intake, nullptr);
        ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(100, "0001")));
        ASSERT_TRUE(waitStored(100));
        const QString receive = QDir(home).filePath(pos::kReceiveLogName);
        if (c.route == DirectoryInItsPlace) {
            ASSERT_TRUE(QFile::remove(receive));
            ASSERT_TRUE(QDir().mkdir(receive));
        } else {
            ASSERT_TRUE(QFile::setPermissions(receive, QFileDevice::ReadOwner));
            const int probe = ::open(QFile::encodeName(receive).constData(), O_WRONLY | O_APPEND);
            if (probe >= 0) ::close(probe);
            ASSERT_LT(probe, 0) << "a file of mode 0400 can be written here: the case cannot be made";
        }
        ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(100, "0002")));
        ASSERT_TRUE(waitStored(200)) << "stored " << engine->storedCount() << "\n" << dailyLog(home).toStdString();
        EXPECT_TRUE(waitUntil([&] { return intake->text() == closedText; })) << intake->text().toStdString();
        EXPECT_EQ(dailyLog(home).count(QStringLiteral("Receive.txt cannot be written")), 1) << dailyLog(home).toStdString();

        // Writable again (on a full disk first, which holds the reading and
        // cuts the first write), then the next sales.
        const QString filler = QDir(home).filePath(QStringLiteral("filler"));
        if (small) fillDisk(home, 0);
        if (c.route == DirectoryInItsPlace) ASSERT_TRUE(QDir().rmdir(receive));
        else ASSERT_TRUE(QFile::setPermissions(receive, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        constexpr int kLater = 300;
        const std::string later = TillSimulator::saleStream(kLater, "0003");
        std::jthread sender([&] { till.sendRaw(later); });
        if (small) {
            EXPECT_TRUE(waitUntil([&] { return intake->text() == QStringLiteral("磁盘空间不足, 暂停接收收银机数据"); }))
                << intake->text().toStdString();
            pump(300);
            ASSERT_TRUE(QFile::remove(filler));
        }
        ASSERT_TRUE(waitStored(200 + kLater, 15000)) << "stored " << engine->storedCount() << "\n"
                                                     << dailyLog(home).toStdString();
        sender.join();
        EXPECT_TRUE(waitUntil([&] { return intake->text().isEmpty(); })) << intake->text().toStdString();
        EXPECT_TRUE(dailyLog(home).contains(QStringLiteral("Receive.txt is written again"))) << dailyLog(home).toStdString();
        QFile kept(receive);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = kept.readAll().split('\n');
        EXPECT_EQ(lines.takeLast(), QByteArray()); // every line ended
        ASSERT_GE(lines.size(), kLater);
        // The first sales' lines are kept; the last ones are the later
        // sales' lines, whole.
        EXPECT_EQ(lines.size(), (c.route == DirectoryInItsPlace ? 0 : 100) + kLater);
        int wrong = 0;
        for (int k = 0; k < kLater; ++k)
            wrong += lines[lines.size() - kLater + k] !=
                     QByteArray::fromStdString(TillSimulator::saleLine(k + 1, "A1", "0003", "2024-05-01")) + "\r";
        EXPECT_EQ(wrong, 0);
        till.close();
        engine->stop(0);
        engine.reset();
    }
}

// The status bar and the log name the cause that holds the tills' records
// in the journal, each in its own words: busy only while another program
// holds the write lock. A second cause replacing the first is named in its
// turn; once the cause is gone the status bar returns to its ready text and
// every sale is stored (but where no database is set, which only another
// INI and start can mend).
TEST_F(MainFrameTest, TheStatusBarAndTheLogNameTheTrueCause)
{
    enum Case {
        Busy,
        FolderGone,
        BusyThenFolderGone,
        NotADatabase,
        NoneSet,
        DatabaseDiskFull,
        ProgramDiskFull,
        ProgramDiskFullAndBusy,
        ProgramFolderUnwritable
    };
    const struct {
        const char* name;
        Case c;
        const char* shown;
        const char* logged;
    } cases[] = {
        {"another program holds the write lock", Busy, "数据库忙, 收到的数据暂存", "is busy (another program writes it)"},
        {"the set's folder moved away", FolderGone, "找不到数据库, 收到的数据暂存", "is not found (its folder gone"},
        {"busy, then the set's folder moved away", BusyThenFolderGone, "找不到数据库, 收到的数据暂存",
         "is not found (its folder gone"},
        {"the product file is not a database", NotADatabase, "数据库文件已损坏或不是数据库, 收到的数据暂存",
         "is not a database"},
        {"no product database set (a fresh program folder)", NoneSet, "未设置数据库, 收到的数据暂存",
         "no product database is set"},
        {"the database's disk full", DatabaseDiskFull, "数据库磁盘空间不足, 收到的数据暂存",
         "the disk of the product database"},
        {"the program folder's disk full", ProgramDiskFull, "磁盘空间不足, 暂停接收收银机数据",
         "no room on its disk"},
        {"the program folder's disk full and another program holding the write lock", ProgramDiskFullAndBusy,
         "磁盘空间不足, 暂停接收收银机数据; 数据库忙, 收到的数据暂存", "is busy (another program writes it)"},
        {"the program folder not writable (left so by a run as root)", ProgramFolderUnwritable,
         "无法建立收到数据的日志, 暂停接收收银机数据", "cannot be made: cannot write"},
    };
    QStringList notMade;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        QString home = scratch.filePath(QStringLiteral("program"));
        QString set = scratch.filePath(QStringLiteral("sets/A/product.db"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(set).absolutePath()));
        // A small disk for the set's folder or the program folder.
        const QByteArray small = QFile::encodeName(c.c == DatabaseDiskFull ? QFileInfo(set).absolutePath() : home);
        const bool programDiskFull = c.c == ProgramDiskFull || c.c == ProgramDiskFullAndBusy;
        const bool onSmallDisk = c.c == DatabaseDiskFull || programDiskFull;
        if (onSmallDisk) {
            ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(small)));
            if (::mount("tmpfs", small.constData(), "tmpfs", 0, "size=4m,mode=0700") != 0) {
                notMade << QStringLiteral("%1 (%2)").arg(QLatin1String(c.name), QString::fromLocal8Bit(std::strerror(errno)));
                continue;
            }
        }
        const std::unique_ptr<const char, std::function<void(const char*)>> unmount(
            small.constData(), [onSmallDisk](const char* p) {
                if (onSmallDisk) ::umount2(p, MNT_DETACH);
            });
        ASSERT_TRUE(QDir().mkpath(QDir(home).filePath(pos::Engine::kLogFolder)));
        if (c.c == NotADatabase) {
            QFile f(set);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        } else {
            db::Database d(set);
            db::applySchema(d, db::Template::Product);
        }
        if (c.c == NoneSet) {
            QFile ini(QDir(home).filePath(QStringLiteral("Vandrel.INI")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[OUT]\nJRQPort1=0\nJRQPort2=0\n");
        } else {
            writeIni(home, set);
        }
        std::unique_ptr<db::Database> other;
        const bool busy = c.c == Busy || c.c == BusyThenFolderGone || c.c == ProgramDiskFullAndBusy;
        if (busy) {
            other = std::make_unique<db::Database>(set);
            other->exec(QStringLiteral("BEGIN IMMEDIATE"));
            other->exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
        }
        // Root writes whatever the mode says: this thread, which makes the
        // journal at the start, is kept to it.
        std::optional<NoModeOverride> asOwnerOnly;
        if (c.c == ProgramFolderUnwritable) {
            asOwnerOnly.emplace();
            ASSERT_TRUE(QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        engine = std::make_unique<pos::Engine>(home);
        engine->setWriterBusyTimeout(200);
        engine->start(QHostAddress(QHostAddress::LocalHost));
        pos::MainFrame w(*engine);
        QLabel* intake = shownIntake(w);
        ASSERT_NE(intake, nullptr);
        TillSimulator till;
        ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
        const QString setFolder = QFileInfo(set).absolutePath();
        const QString movedFolder = scratch.filePath(QStringLiteral("sets/A moved"));
        if (c.c == FolderGone) {
            ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(1, "0001")));
            ASSERT_TRUE(waitStored(1));
            ASSERT_TRUE(QDir().rename(setFolder, movedFolder));
        }
        // Filled but for the room the program folder keeps for the log's
        // lines, not for the journal's reserve.
        if (onSmallDisk) fillDisk(QString::fromLocal8Bit(small), programDiskFull ? 1024 * 1024 : 0);
        // On the program disk, more than its room.
        const int sent = programDiskFull ? 30000 : 200;
        const std::string sales = TillSimulator::saleStream(sent, "0002");
        std::jthread sender([&] { till.sendRaw(sales); });
        if (c.c == BusyThenFolderGone) {
            EXPECT_TRUE(waitUntil([&] { return intake->text() == QStringLiteral("数据库忙, 收到的数据暂存"); }, 10000))
                << intake->text().toStdString();
            ASSERT_TRUE(QDir().rename(setFolder, movedFolder));
        }
        EXPECT_TRUE(waitUntil([&] { return intake->text() == QString::fromUtf8(c.shown); }, 10000))
            << intake->text().toStdString();
        EXPECT_TRUE(waitUntil([&] { return dailyLog(home).contains(QLatin1String(c.logged)); }, 3000))
            << dailyLog(home).toStdString();
        if (!busy) EXPECT_FALSE(dailyLog(home).contains(QStringLiteral("busy (another program")));
        if (c.c == ProgramFolderUnwritable) EXPECT_FALSE(dailyLog(home).contains(QStringLiteral("no room")));

        // The cause gone.
        if (onSmallDisk) QFile::remove(QDir(QString::fromLocal8Bit(small)).filePath(QStringLiteral("filler")));
        if (other) other->exec(QStringLiteral("ROLLBACK"));
        other.reset();
        if (c.c == ProgramFolderUnwritable)
            ASSERT_TRUE(QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        if (c.c == FolderGone || c.c == BusyThenFolderGone) ASSERT_TRUE(QDir().rename(movedFolder, setFolder));
        if (c.c == NotADatabase) { // a good copy put over it (the same file, as cp writes it)
            const QString good = scratch.filePath(QStringLiteral("good.db"));
            {
                db::Database d(good);
                db::applySchema(d, db::Template::Product);
            }
            QFile from(good), to(set);
            ASSERT_TRUE(from.open(QIODevice::ReadOnly));
            ASSERT_TRUE(to.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(to.write(from.readAll()), from.size());
        }
        sender.join();
        if (c.c != NoneSet) {
            EXPECT_TRUE(waitUntil([&] { return intake->text().isEmpty(); }, 15000)) << intake->text().toStdString();
            EXPECT_TRUE(waitStored((c.c == FolderGone ? 1 : 0) + sent, 30000))
                << "stored " << engine->storedCount() << "\n" << dailyLog(home).toStdString();
            EXPECT_TRUE(dailyLog(home).contains(QStringLiteral("the product database takes records again")) ||
                        c.c == ProgramDiskFull || c.c == ProgramFolderUnwritable)
                << dailyLog(home).toStdString();
        }
        till.close();
        engine->stop(0);
        engine.reset();
    }
    if (!notMade.isEmpty()) GTEST_SKIP() << "no small disk could be mounted for: " << notMade.join(u", ").toStdString();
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
// as root) is named where the user looks, and left as it is; once the
// running server has read it, the status bar no longer names it.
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
    pos::MainFrame w(*engine);
    EXPECT_EQ(w.statusBar()->currentMessage(),
              QStringLiteral("无法读取收到数据的日志 Received.20261229-080000.jnl, 其中的数据暂未保存"));
    QThread::msleep(300);
    struct stat st{};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    EXPECT_EQ(qint64(st.st_size), bytes.size());
    // Read once it can be, while the server runs: the text goes.
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);
    EXPECT_TRUE(waitUntil([&] { return w.statusBar()->currentMessage() == QStringLiteral("就绪"); }, 10000))
        << w.statusBar()->currentMessage().toStdString();
    engine->stop(0);
    // Another database's records: kept for it, as they were.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

} // namespace
