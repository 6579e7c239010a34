// No received record is lost or stored twice: the journal file itself, the
// bound on the records held in memory, and the server killed with SIGKILL
// while the product database is held by another program.
#include "killed_server.h"

#include "pos_transfer/journal.h"
#include "pos_transfer/logfile.h"
#include "pos_transfer/recordqueue.h"
#include "pos_transfer/seen_databases.h"
#include "pos_transfer/stored_mark.h"
#include "pos_transfer/workers.h"
#include "platform/db/identity.h"
#include "platform/db/schema.h"
#include "accounts/account_sets.h"
#include "accounts/clear_data.h"
#include "platform/db/files.h"
#include "platform/secret/secret.h"
#include "shell/connections.h"

#include <QDate>
#include <QFileInfo>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <set>
#include <thread>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

using namespace postest;
using tillsim::TillSimulator;

namespace {

// Where a journal's first record begins: past the header's two copies
// (each 77 bytes and the database's path).
qint64 headerEnd(const QByteArray& journal) { return 2 * (77 + qFromLittleEndian<quint16>(journal.constData() + 73)); }

std::vector<QByteArray> payloadsOf(const std::vector<pos::ReceivedJournal::Entry>& entries)
{
    std::vector<QByteArray> out;
    for (const auto& e : entries) out.push_back(e.payload);
    return out;
}

// A journal of the second format ("TVJ2": no database named), of journal
// `id`, its records numbered from 1.
QByteArray secondFormatJournal(const QByteArray& id, const std::vector<QByteArray>& payloads)
{
    QByteArray copy("TVJ2" + id + QByteArray(8, '\0') + QByteArray(2, '\0'));
    qToLittleEndian(quint64(1), copy.data() + 20);
    qToLittleEndian(qChecksum(QByteArrayView(copy.constData(), 28)), copy.data() + 28);
    QByteArray file = copy + copy;
    quint64 n = 0;
    for (const QByteArray& payload : payloads) {
        QByteArray e(8 + 2 + payload.size() + 2, '\0');
        qToLittleEndian(++n, e.data());
        qToLittleEndian(quint16(payload.size()), e.data() + 8);
        std::memcpy(e.data() + 10, payload.constData(), std::size_t(payload.size()));
        qToLittleEndian(qChecksum(QByteArrayView(e.constData(), e.size() - 2)), e.data() + e.size() - 2);
        file += e;
    }
    return file;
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

// The tills go on being journaled while the journal starts afresh (its new
// file waits for the disk): what they sent meanwhile is in the new file,
// numbered on, and nothing of it is lost or doubled.
TEST(ReceivedJournal, RecordsAppendedWhileItStartsAfreshAreKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(pos::ReceivedJournal::kFileName);
    constexpr int kRecords = 20000;
    quint64 restarts = 0, lastFirst = 1;
    {
        pos::ReceivedJournal j(path);
        ASSERT_TRUE(j.isOpen()) << j.error().toStdString();
        std::atomic<bool> done{false};
        std::thread tills([&] {
            for (int n = 1; n <= kRecords; ++n) j.append(QByteArray("1;") + QByteArray::number(n) + ';');
            done = true;
        });
        while (!done) {
            // Every record so far counted stored, so that each try restarts.
            j.restartIfStored(j.nextNumber() - 1, 0);
            if (j.firstNumber() != lastFirst) ++restarts;
            lastFirst = j.firstNumber();
        }
        tills.join();
        EXPECT_TRUE(j.error().isEmpty()) << j.error().toStdString();
    }
    EXPECT_GT(restarts, 1u);
    pos::ReceivedJournal again(path);
    ASSERT_EQ(again.nextNumber(), quint64(kRecords) + 1);
    const auto entries = again.read(again.firstNumber(), kRecords);
    ASSERT_EQ(entries.size(), std::size_t(kRecords + 1 - int(again.firstNumber())));
    for (const auto& e : entries) ASSERT_EQ(e.payload, QByteArray("1;") + QByteArray::number(e.number) + ';');
}

// Its disk full (the tills faster than the writer, or the database held),
// a journal whose every record is stored gives its room back in place:
// the same file, cut to its header, with no new file needing room first;
// numbering goes on, also read again from the file. While a record waits
// it keeps them all.
TEST(ReceivedJournal, OnAFullDiskItsRoomIsGivenBackInPlaceOnceAllIsStored)
{
    const SmallDisk small(1);
    if (!small.mounted()) GTEST_SKIP() << small.whyNot();
    const QString path = QDir(small.path()).filePath(QStringLiteral("Received.x.jnl"));
    pos::ReceivedJournal j(path, QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"), QStringLiteral("/sets/a/product.db"));
    ASSERT_TRUE(j.isOpen()) << j.error().toStdString();
    const QList<QByteArray> block(100, QByteArray("1;") + QByteArray(200, 'x') + ';');
    while (j.hasRoom() && j.append(block) != 0) {
    }
    const quint64 last = j.nextNumber() - 1;
    ASSERT_GT(last, 1000u);
    EXPECT_FALSE(j.tryRoom());
    const auto inode = [&] {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode();

    EXPECT_EQ(j.restartIfStored(last - 1), QString()); // one record waits: nothing is given back
    EXPECT_FALSE(j.tryRoom());
    EXPECT_EQ(j.firstNumber(), 1u);

    EXPECT_EQ(j.restartIfStored(last), QString()); // smaller than 1 MB, but its disk is full
    EXPECT_TRUE(j.tryRoom());
    EXPECT_EQ(inode(), before);
    EXPECT_LT(QFileInfo(path).size(), 1000);
    EXPECT_EQ(j.firstNumber(), last + 1);
    EXPECT_EQ(j.append(block), last + 1);
    pos::ReceivedJournal again(path);
    EXPECT_TRUE(again.damage().isEmpty()) << again.damage().toStdString();
    EXPECT_EQ(again.firstNumber(), last + 1);
    EXPECT_EQ(again.nextNumber(), last + 1 + quint64(block.size()));
    EXPECT_EQ(payloadsOf(again.read(last + 1, 1)), (std::vector<QByteArray>{block.first()}));
}

// A start takes back a journal that an earlier release, unable to read its
// header, set aside as "<name>.<time>.damaged", when it reads whole; it
// leaves alone (as it found them) one really damaged, kept for a person to
// look at, and a later release's journal, which it does not set aside.
TEST(ReceivedJournal, OnlyAWholeJournalSetAsideIsTakenBackAndALaterReleasesIsKept)
{
    QByteArray whole;
    QString id;
    {
        QTemporaryDir dir;
        pos::ReceivedJournal j(dir.filePath(QStringLiteral("Received.x.jnl")), QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"),
                               QStringLiteral("/sets/a/product.db"), 7);
        j.append(QList<QByteArray>{"1;a;", "1;b;", "1;c;"});
        id = j.id();
        QFile f(j.path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        whole = f.readAll();
    }
    QByteArray oneCopyDamaged = whole, cut = whole.left(whole.size() - 5), later = whole;
    oneCopyDamaged[6] = char(oneCopyDamaged[6] ^ 1);
    later[3] = later[later.indexOf("TVJ5", 4) + 3] = '6';
    const QByteArray secondId = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray second = secondFormatJournal(secondId, {"1;a;", "1;b;", "1;c;"});
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;
        bool taken;
        const char* kept; // what kept() says, for one kept unread
        bool secondFormat = false;  // taken back by the rules of the second format
        const char* copy = nullptr; // a second name the same file was set aside under too
    } cases[] = {
        {"set aside whole, of the second format", "Received.jnl.20261229-090000.damaged", second, true, nullptr, true},
        {"set aside twice", "Received.20261229-081500.jnl.20261229-090000.damaged", whole, true, nullptr, false,
         "Received.20261229-081500.jnl.20261229-093000.damaged"},
        {"a later release's, set aside", "Received.20261229-081500.jnl.20261229-090000.damaged", later, false,
         "written by a later release"},
        {"set aside whole", "Received.20261229-081500.jnl.20261229-090000.damaged", whole, true, nullptr},
        {"set aside whole, the oldest layout's name", "Received.jnl.20261229-090000-2.damaged", whole, true, nullptr},
        {"set aside with its last record cut", "Received.20261229-081500.jnl.20261229-090000.damaged", cut, false, nullptr},
        {"set aside with one header copy damaged", "Received.20261229-081500.jnl.20261229-090000.damaged", oneCopyDamaged,
         false, nullptr},
        {"a later release's journal", "Received.20261229-081500.jnl", later, false, "written by a later release"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QStringList files{QLatin1String(c.file)};
        if (c.copy) files << QLatin1String(c.copy);
        for (const QString& name : files) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        const auto all = pos::ReceivedJournal::openAll(dir.path());
        ASSERT_EQ(all.size(), c.taken || c.kept ? std::size_t(files.size()) : 0u);
        for (const auto& j : all) {
            if (!c.taken) break;
            // Copies of one journal: its mark keeps them from being stored twice.
            EXPECT_TRUE(j->takenBack());
            EXPECT_EQ(j->id(), QString::fromLatin1((c.secondFormat ? secondId : QByteArray::fromHex(id.toLatin1())).toHex()));
            EXPECT_EQ(j->owner(), c.secondFormat ? pos::ReceivedJournal::Owner::Marked : pos::ReceivedJournal::Owner::Identity);
            const quint64 first = c.secondFormat ? 1 : 7;
            EXPECT_EQ(payloadsOf(j->read(first, 10)), (std::vector<QByteArray>{"1;a;", "1;b;", "1;c;"}));
        }
        if (c.kept) EXPECT_TRUE(all[0]->kept().contains(QLatin1String(c.kept))) << all[0]->kept().toStdString();
        files.sort();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
        for (const QString& name : files) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.bytes);
        }
    }
}

// The identity last read at each path, kept per path (the latest read),
// and the file it was read from (device, inode, birth time), also for a
// later start, readable by its owner only; a line an older server wrote
// (no birth time) is read as it was meant.
TEST(SeenDatabases, TheIdentityLastReadAtEachPathIsKept)
{
    QTemporaryDir dir;
    const pos::FileIdentity first{1, 10, 1767000000, 5, true}, replaced{1, 11, 1767000001, 0, true},
        older{2, 12, 0, 0, true};
    const QString a = QStringLiteral("/sets/甲/product.db"), b = QStringLiteral("/sets/乙/product.db"),
                  c = QStringLiteral("/sets/丁 \t/product.db");
    {
        QFile f(QDir(dir.path()).filePath(pos::SeenDatabases::kFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("dd\t2\t12\t%1\n").arg(c).toUtf8());
    }
    pos::SeenDatabases seen(dir.path());
    seen.remember(a, first, QStringLiteral("aa"));
    seen.remember(b, first, QStringLiteral("bb"));
    const struct {
        const char* name;
        QString key;
        QString identity;
        pos::FileIdentity file;
    } cases[] = {{"one path", a, QStringLiteral("aa"), first},
                 {"another path", b, QStringLiteral("bb"), first},
                 {"written by an older server", c, QStringLiteral("dd"), older},
                 {"a path never read", QStringLiteral("/sets/丙/product.db"), QString(), {}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const pos::SeenDatabases later(dir.path()); // as a later start reads it
        EXPECT_EQ(later.lastAt(k.key), k.identity);
        const pos::FileIdentity file = later.lastFileAt(k.key);
        EXPECT_EQ(file.valid, k.file.valid);
        EXPECT_EQ(file.device, k.file.device);
        EXPECT_EQ(file.inode, k.file.inode);
        EXPECT_EQ(file.bornSeconds, k.file.bornSeconds);
        EXPECT_EQ(file.bornNanoseconds, k.file.bornNanoseconds);
    }
    seen.remember(a, replaced, QStringLiteral("cc")); // read again, a database made anew there
    EXPECT_EQ(pos::SeenDatabases(dir.path()).lastAt(a), QStringLiteral("cc"));
    EXPECT_EQ(seen.lastAt(b), QStringLiteral("bb"));
    EXPECT_EQ(QFileInfo(QDir(dir.path()).filePath(pos::SeenDatabases::kFileName)).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              0);
}

// A memory left unreadable (mode 000, by a run as root) is kept as it is:
// a start that reads a set writes nothing over it, and what it held is
// there again once it can be read.
TEST(SeenDatabases, AMemoryThatCannotBeReadIsNotWrittenOver)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(pos::SeenDatabases::kFileName);
    const pos::FileIdentity first{1, 10, 1767000000, 5, true}, second{1, 11, 1767000001, 0, true};
    const QString a = QStringLiteral("/sets/甲/product.db"), b = QStringLiteral("/sets/乙/product.db");
    pos::SeenDatabases(dir.path()).remember(a, first, QStringLiteral("aa"));
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    {
        postest::NoModeOverride asAnOrdinaryUser;
        if (QFile(path).open(QIODevice::ReadOnly)) GTEST_SKIP() << "a file of mode 000 can be read here";
        pos::SeenDatabases seen(dir.path());
        EXPECT_TRUE(seen.unreadable());
        seen.remember(b, second, QStringLiteral("bb"));
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const pos::SeenDatabases later(dir.path());
    EXPECT_FALSE(later.unreadable());
    EXPECT_EQ(later.lastAt(a), QStringLiteral("aa"));
}

// A journal that cannot be written says why: the cause of the failed write
// (here a file size limit, as a full disk gives its own), not that of the
// cleanup after it.
TEST(ReceivedJournal, AJournalThatCannotBeWrittenGivesTheWritesCause)
{
    QTemporaryDir dir;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 16; // less than a header
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto j = pos::ReceivedJournal::begin(dir.path(), QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"),
                                               QStringLiteral("/sets/a/product.db"), 1);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(j->isOpen());
    EXPECT_TRUE(j->error().contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << j->error().toStdString();
    EXPECT_FALSE(j->error().contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << j->error().toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A journal whose first record is numbered 0 (an old or crafted file)
// gives every record back, the one numbered 0 too, also read again from
// the file.
TEST(ReceivedJournal, AJournalBeginningAtZeroGivesItsFirstRecordBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Received.x.jnl"));
    const QList<QByteArray> payloads{"1;a;", "1;b;", "1;c;"};
    {
        pos::ReceivedJournal j(path, QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"), QStringLiteral("/sets/a/product.db"), 0);
        ASSERT_TRUE(j.isOpen());
        j.append(payloads);
        EXPECT_EQ(payloadsOf(j.read(0, 10)), std::vector<QByteArray>(payloads.begin(), payloads.end()));
    }
    pos::ReceivedJournal again(path);
    EXPECT_EQ(again.firstNumber(), 0u);
    EXPECT_EQ(again.nextNumber(), 3u);
    EXPECT_EQ(payloadsOf(again.read(0, 10)), std::vector<QByteArray>(payloads.begin(), payloads.end()));
}

// A journal names the product database it was received for, by identity
// and path, in both copies of its header: one damaged copy (wherever the
// byte) still gives whom it belongs to, the database, the journal's own id
// and every record, also once the journal is written anew and read again.
TEST(ReceivedJournal, ItsHeaderNamesTheDatabaseAlsoWithOneCopyDamaged)
{
    using Owner = pos::ReceivedJournal::Owner;
    const QString database = QStringLiteral("/sets/年度 2025/product.db");
    const QString identity = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    const pos::FileIdentity file{0x0801, 0x1234567, 1767000000, 123456789, true}, none;
    const struct {
        const char* name;
        QString identity, database;
        bool identityRead;
        pos::FileIdentity file;
        Owner owner;
    } owners[] = {{"its identity, its file", identity, database, true, file, Owner::Identity},
                  {"its identity, of a file not told", identity, database, true, none, Owner::Identity},
                  {"not there: the identity and file read there before", identity, database, false, file, Owner::AtPath},
                  {"locked: its file", QString(), database, false, file, Owner::File},
                  {"locked, not held", QString(), database, false, none, Owner::AtPath},
                  {"no database named", QString(), QString(), true, none, Owner::Unnamed}};
    for (const auto& o : owners) {
        const qint64 copy = 4 + 16 + 8 + 1 + 16 + 28 + 2 + o.database.toUtf8().size() + 2;
        const struct {
            const char* name;
            qint64 at; // byte flipped; -1 for none
        } cases[] = {{"whole", -1}, {"first copy's number", 20}, {"first copy's owner", 28},
                     {"first copy's database identity", 33}, {"first copy's file device", 45},
                     {"first copy's file inode", 55}, {"first copy's file birth", 70},
                     {"first copy's path length", 73}, {"first copy's checksum", copy - 1},
                     {"second copy's owner", copy + 28}, {"second copy's database identity", copy + 33},
                     {"second copy's file inode", copy + 55}, {"second copy's checksum", 2 * copy - 1}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(o.name) + ", " + c.name);
            QTemporaryDir dir;
            QString path, id;
            {
                auto j = pos::ReceivedJournal::begin(dir.path(), o.identity, o.database, 41, o.identityRead, o.file);
                ASSERT_TRUE(j->isOpen()) << j->error().toStdString();
                path = j->path();
                id = j->id();
                EXPECT_EQ(j->append(QList<QByteArray>{"1;a;", "1;b;"}), 41u);
            }
            EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("Received.")));
            if (c.at >= 0) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                f.seek(c.at);
                const char flipped = char(f.read(1)[0] ^ 0x5A);
                f.seek(c.at);
                f.write(&flipped, 1);
            }
            for (int open = 1; open <= 2; ++open) { // the second reads the file as the first wrote it anew
                SCOPED_TRACE(open);
                auto all = pos::ReceivedJournal::openAll(dir.path());
                ASSERT_EQ(all.size(), 1u);
                EXPECT_EQ(all[0]->owner(), o.owner);
                EXPECT_EQ(all[0]->database(), o.database);
                EXPECT_EQ(all[0]->identity(), o.identity);
                const pos::FileIdentity read = all[0]->file();
                EXPECT_EQ(read.valid, o.file.valid);
                EXPECT_EQ(read.device, o.file.device);
                EXPECT_EQ(read.inode, o.file.inode);
                EXPECT_EQ(read.bornSeconds, o.file.bornSeconds);
                EXPECT_EQ(read.bornNanoseconds, o.file.bornNanoseconds);
                EXPECT_EQ(all[0]->id(), id);
                EXPECT_EQ(all[0]->damage().isEmpty(), c.at < 0 || open == 2) << all[0]->damage().toStdString();
                EXPECT_EQ(payloadsOf(all[0]->read(41, 10)), (std::vector<QByteArray>{"1;a;", "1;b;"}));
            }
        }
    }
}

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

qlonglong salesOf(db::Database& db, const char* shop)
{
    return db.value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale WHERE Shop = ?"), {QString::fromLatin1(shop)})
        .toLongLong();
}

// A run whose journal names another database than the one the writer finds
// at the path (replaced between the start and the writer's open) stores
// nothing into it: the records wait in the journal for their own database.
TEST_F(JournalTest, ARunsJournalOfAnotherIdentityStoresNothingIntoTheDatabaseAtItsPath)
{
    const QString path = fx.product().path();
    ASSERT_FALSE(db::identity(fx.product()).isEmpty());
    auto journal = pos::ReceivedJournal::begin(fx.programFolder(), QStringLiteral("00112233445566778899aabbccddeeff"),
                                               path, 1);
    ASSERT_TRUE(journal->isOpen());
    pos::RecordQueue queue;
    queue.attach(journal.get(), 100);
    QList<QByteArray> payloads;
    std::vector<pos::ReceivedRecord> records;
    for (int n = 1; n <= 3; ++n) {
        const std::string p = TillSimulator::saleLine(n, "A1", "0001", "2024-05-01");
        payloads << QByteArray::fromStdString(p);
        records.push_back(pos::parsePayload(p));
    }
    queue.push(journal->append(payloads), std::move(records));
    pos::LogFile log(fx.programFolder(), QStringLiteral("JRQLOG/JRQW"));
    pos::WriterThread writer(path, queue, journal.get(), &log);
    writer.setBusyTimeout(100);
    writer.start();
    EXPECT_TRUE(waitUntil([&] { return writerLogOf(fx.programFolder()).contains(QStringLiteral("is another than the one this run began with")); }))
        << writerLogOf(fx.programFolder()).toStdString();
    pump(300);
    writer.stop(0);
    writer.wait();
    EXPECT_EQ(count(QStringLiteral("Sale")), 0);
    EXPECT_FALSE(writer.storedAllOfJournal());
    EXPECT_EQ(journal->nextNumber() - journal->firstNumber(), 3u);
}

// The served file overwritten in place (the same file, another database's
// contents: a restore by copying into it) while records wait for it, this
// run's or an earlier run's being stored: none of them goes into it, and
// they stay in their journal.
TEST_F(JournalTest, RecordsWaitingForADatabaseReplacedInPlaceAreNotStoredIntoIt)
{
    enum Waiting { ThisRuns, AnEarlierRuns };
    const struct {
        const char* name;
        Waiting waiting;
    } cases[] = {{"this run's records", ThisRuns}, {"an earlier run's journal", AnEarlierRuns}};
    QTemporaryDir elsewhere;
    const QString otherPath = QDir(elsewhere.path()).filePath(QStringLiteral("product.db"));
    {
        db::Database b(otherPath);
        db::applySchema(b, db::Template::Product);
        b.run(QStringLiteral("INSERT INTO Sale (nID, Shop) VALUES (1, '0009')"));
    }
    const QDir folder(fx.programFolder());
    db::Database& a = fx.product();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : folder.entryList({QStringLiteral("Received*")})) QFile::remove(folder.filePath(f));
        QFile::remove(pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQW"), QDate::currentDate()));
        a.exec(QStringLiteral("DELETE FROM Sale"));
        db::Transaction renew(a);
        db::renewIdentity(a);
        renew.commit();
        db::Database other(a.path());
        other.exec(QStringLiteral("ATTACH DATABASE ? AS src"), {otherPath});
        auto holdA = [&] {
            other.exec(QStringLiteral("BEGIN IMMEDIATE"));
            other.exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
        };
        if (c.waiting == AnEarlierRuns) { // 50 records left waiting by a run
            startEngine({}, 100);
            holdA();
            TillSimulator till;
            ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
            ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(50, "0001")));
            ASSERT_TRUE(waitUntil([&] { return engine->queuedCount() == 50; }));
            engine->stop(0);
            engine.reset();
            other.exec(QStringLiteral("ROLLBACK"));
            holdA();
            startEngine({}, 100);
            ASSERT_TRUE(waitUntil([&] { return writerLogOf(fx.programFolder()).contains(QStringLiteral("holds 50 records of an earlier run")); }))
                << writerLogOf(fx.programFolder()).toStdString();
        } else {
            startEngine({}, 100);
            TillSimulator till;
            ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
            ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(1, "0000"))); // the writer has it open
            ASSERT_TRUE(waitStored(1));
            holdA();
            ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(50, "0001")));
            ASSERT_TRUE(waitUntil([&] { return engine->queuedCount() == 50; }));
        }
        pump(300); // the writer fails on the lock and tries again
        for (const char* t : {"DatabaseIdentity", "Sale"})
            other.exec(QStringLiteral("DELETE FROM main.%1").arg(QLatin1String(t)));
        for (const char* t : {"DatabaseIdentity", "Sale"})
            other.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM src.%1").arg(QLatin1String(t)));
        other.exec(QStringLiteral("DELETE FROM main.Bar_Temp WHERE Barcode = 'held'"));
        other.exec(QStringLiteral("COMMIT"));
        EXPECT_TRUE(waitUntil([&] { return writerLogOf(fx.programFolder()).contains(QStringLiteral("was emptied or made anew")); }))
            << writerLogOf(fx.programFolder()).toStdString();
        pump(300);
        EXPECT_EQ(salesOf(a, "0001"), 0);
        EXPECT_EQ(count(QStringLiteral("Sale")), 1); // the other database's
        engine->stop(0);
        engine.reset();
        EXPECT_EQ(folder.entryList({QStringLiteral("Received.*.jnl")}).size(), 1); // the one that holds the 50
    }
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
        for (const QString& f : folder.entryList({QStringLiteral("Received*")})) QFile::remove(folder.filePath(f));
        QFile::remove(log);

        startEngine({}, 100);
        std::unique_ptr<db::Database> other;
        if (!c.stored) other = hold();
        {
            TillSimulator till;
            ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
            ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(300, "0001")));
            ASSERT_TRUE(c.stored ? waitStored(300) : waitUntil([&] { return engine->queuedCount() == 300; }));
            // A normal stop removes a journal whose records are all stored:
            // the file as a kill leaves it.
            const QStringList journals = folder.entryList({QStringLiteral("Received.*.jnl")});
            ASSERT_EQ(journals.size(), 1);
            QFile::remove(folder.filePath(QStringLiteral("kept")));
            ASSERT_TRUE(QFile::copy(folder.filePath(journals.first()), folder.filePath(QStringLiteral("kept"))));
            engine->stop(0);
            engine.reset();
            EXPECT_EQ(QFile::exists(folder.filePath(journals.first())), !c.stored);
            QFile::remove(folder.filePath(journals.first()));
            ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral("kept")), folder.filePath(journals.first())));
        }
        other.reset();
        ASSERT_EQ(count(QStringLiteral("Sale")), c.stored ? 300 : 0);

        const QStringList journals = folder.entryList({QStringLiteral("Received.*.jnl")});
        ASSERT_EQ(journals.size(), 1);
        const QString journal = journals.first();
        QFile f(folder.filePath(journal));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        qint64 cut = size; // what is left of the file
        if (c.damage == CutTail || c.damage == CutWholeRecords) {
            // Past the header and 250 records (number, length, payload, checksum).
            const QByteArray bytes = f.readAll();
            qint64 at = headerEnd(bytes);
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
        const QStringList aside = folder.entryList({journal + QStringLiteral(".*.damaged")});
        if (c.damage == CutWholeRecords) {
            EXPECT_TRUE(aside.isEmpty());
        } else {
            ASSERT_EQ(aside.size(), 1);
            EXPECT_TRUE(logText.contains(journal + QStringLiteral(" was damaged"))) << logText.toStdString();
            EXPECT_TRUE(logText.contains(aside.first())) << logText.toStdString();
            EXPECT_EQ(QFileInfo(folder.filePath(aside.first())).size(), cut);
        }
        // Records it had stored were lost from the journal's end: the log says so once.
        const bool lostStored = c.stored && (c.damage == CutTail || c.damage == CutWholeRecords);
        EXPECT_EQ(logText.count(journal + QStringLiteral(" ended at record 250, but records up to 300 are stored: it "
                                                         "lost its last records")),
                  lostStored ? 1 : 0)
            << logText.toStdString();
        // Every journal is gone once all it held is stored.
        EXPECT_EQ(folder.entryList({QStringLiteral("Received.*.jnl")}).size(), 1);
        engine->stop(0);
        engine.reset();
    }
}

// The one journal of servers before journals named their database
// ("Received.jnl", second format): it is stored only into a database that
// holds a mark of it, the rest of it once; any other keeps its hands off.
TEST_F(JournalTest, AnOlderJournalIsStoredOnlyIntoTheDatabaseThatStoredFromIt)
{
    const QByteArray id = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    std::vector<QByteArray> payloads;
    for (int n = 1; n <= 4; ++n) payloads.push_back(QByteArray::fromStdString(TillSimulator::saleLine(n, "A1", "0009", "2024-05-01")));
    const QByteArray file = secondFormatJournal(id, payloads);
    const QString older = QDir(fx.programFolder()).filePath(pos::ReceivedJournal::kFileName);
    const struct {
        const char* name;
        quint64 mark; // stored from it before; 0 for never
        qlonglong stored;
    } cases[] = {{"the served set stored two of its four", 2, 2}, {"the served set never stored from it", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.product().exec(QStringLiteral("DELETE FROM Sale"));
        fx.product().exec(QStringLiteral("DROP TABLE IF EXISTS PosJournal"));
        if (c.mark) {
            pos::storedmark::prepare(fx.product());
            pos::storedmark::save(fx.product(), QString::fromLatin1(id.toHex()), c.mark);
        }
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file);
        f.close();

        startEngine();
        const QString log = pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQW"), QDate::currentDate());
        auto logText = [&] {
            QFile l(log);
            return l.open(QIODevice::ReadOnly) ? QString::fromUtf8(l.readAll()) : QString();
        };
        const QString outcome = c.mark ? QStringLiteral("Received.jnl: every record in it is stored; removed")
                                       : QStringLiteral("Received.jnl names no database and this one has never stored");
        EXPECT_TRUE(waitUntil([&] { return logText().contains(outcome); })) << logText().toStdString();
        pump(100);
        EXPECT_EQ(count(QStringLiteral("Sale")), c.stored);
        if (c.stored) {
            EXPECT_EQ(fx.product().value(QStringLiteral("SELECT MIN(nID) FROM Sale")).toInt(), 3);
        }
        EXPECT_EQ(QFile::exists(older), c.mark == 0);
        engine->stop(0);
        engine.reset();
        QFile::remove(log);
    }
}

// A journal an earlier release set aside, taken back while the server
// serves another set than the one it names: nothing of it goes into the
// served set, and the file waits as it was for its own.
TEST_F(JournalTest, AJournalTakenBackForAnotherSetWaitsForIt)
{
    const QDir folder(fx.programFolder());
    const QString aside = folder.filePath(QStringLiteral("Received.20261229-081500.jnl.20261229-090000.damaged"));
    QByteArray bytes;
    {
        pos::ReceivedJournal j(folder.filePath(QStringLiteral("Received.20261229-081500.jnl")),
                               QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"), QStringLiteral("/sets/b/product.db"));
        j.append(QByteArray::fromStdString(TillSimulator::saleLine(1, "A1", "0009", "2024-05-01")));
        ASSERT_TRUE(QFile::rename(j.path(), aside));
        QFile f(aside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    startEngine();
    const QString log = pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQW"), QDate::currentDate());
    const auto logText = [&] {
        QFile l(log);
        return l.open(QIODevice::ReadOnly) ? QString::fromUtf8(l.readAll()) : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return logText().contains(QStringLiteral("received for /sets/b/product.db: kept until")); }))
        << logText().toStdString();
    pump(100);
    EXPECT_EQ(count(QStringLiteral("Sale")), 0);
    engine->stop(0);
    engine.reset();
    QFile f(aside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

// The numbers of a till's sales missing below its last one stored ("12 40").
QString missingSales(db::Database& db, const char* shop)
{
    QStringList missing;
    for (const QVariantList& r :
         db.rows(QStringLiteral("WITH RECURSIVE last (i) AS (SELECT COALESCE(MAX(CAST(nID AS INTEGER)), 0) FROM Sale WHERE Shop = ?1), "
                                "n (i) AS (SELECT 1 FROM last WHERE i > 0 UNION ALL SELECT n.i + 1 FROM n, last "
                                "WHERE n.i < last.i) SELECT i FROM n WHERE i NOT IN (SELECT CAST(nID AS INTEGER) FROM Sale "
                                "WHERE Shop = ?1)"),
                 {QString::fromLatin1(shop)}))
        missing << r[0].toString();
    return missing.join(u' ');
}

// `count` sale lines of a shop, a new card and a VIP sale on it.
std::string records(const char* shop, int count, const char* card)
{
    std::string s = TillSimulator::saleStream(count, shop);
    s += pos::buildFrame(TillSimulator::newCard(card, "Li", "2024-05-01"));
    s += pos::buildFrame(TillSimulator::vipSale(shop, 1, card, "10", "0.9", "2024-05-01"));
    return s;
}

// The set holds `sales` lines and, with `card`, that card with its VIP sale.
void expectSet(db::Database& d, qlonglong sales, const char* card)
{
    EXPECT_EQ(postest::count(d, QStringLiteral("Sale")), sales);
    EXPECT_EQ(postest::count(d, QStringLiteral("VIP_Data")), card ? 1 : 0);
    EXPECT_EQ(postest::count(d, QStringLiteral("Sale_VIP")), card ? 1 : 0);
    EXPECT_EQ(postest::count(d, QStringLiteral("Buy_VIP")), card ? 1 : 0);
    if (card) {
        EXPECT_EQ(d.value(QStringLiteral("SELECT CardNo FROM VIP_Data")).toString(), QString::fromLatin1(card));
    }
}

// Two account sets served in turn, A, B and A again, as the data-transfer
// window writes the product database before each start: the sales, new
// cards (code 4) and VIP sales (code 2) of each run are stored once, into
// the set they were received for, also when they still wait in A's journal
// while the server serves B; the log says which journal serves which set.
TEST_F(KilledServerTest, EachSetGetsTheRecordsReceivedForItOnceAcrossSwitches)
{
    const QString folderB = QDir(fx.programFolder()).filePath(QStringLiteral("data/B"));
    ASSERT_TRUE(QDir().mkpath(folderB));
    db::Database setB(QDir(folderB).filePath(QStringLiteral("product.db")));
    db::applySchema(setB, db::Template::Product);
    db::Database& setA = fx.product();
    const struct {
        const char* name;
        bool waiting; // A held by another program: A's records still wait at a kill
    } cases[] = {{"every record stored, normal stops", false}, {"A's records waiting at a kill", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear({&setA, &setB});
        QFile::remove(QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt")));

        serve(setA.path());
        startServer();
        std::unique_ptr<db::Database> other;
        if (c.waiting) {
            other = std::make_unique<db::Database>(setA.path());
            other->exec(QStringLiteral("BEGIN IMMEDIATE"));
            other->exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
        }
        send(records("0001", 300, "A1"), 302);
        if (c.waiting) {
            stopServer();
            other->exec(QStringLiteral("ROLLBACK"));
            other.reset();
        } else {
            ASSERT_TRUE(waitUntil([&] { return postest::count(setA, QStringLiteral("Sale_VIP")) == 1; }, 10000));
            stopServerNormally();
        }

        serve(setB.path());
        startServer();
        send(records("0002", 20, "B1"), 324);
        ASSERT_TRUE(waitUntil([&] { return postest::count(setB, QStringLiteral("Sale_VIP")) == 1; }, 10000));
        QThread::msleep(300); // nothing more may come
        expectSet(setB, 20, "B1");
        EXPECT_EQ(sales(setB, "0002"), 20);
        expectSet(setA, c.waiting ? 0 : 300, c.waiting ? nullptr : "A1");
        stopServerNormally();

        serve(setA.path());
        startServer();
        send(TillSimulator::saleStream(5, "0003"), 329);
        ASSERT_TRUE(waitUntil([&] { return postest::count(setA, QStringLiteral("Sale")) >= 305; }, 10000));
        QThread::msleep(300);
        expectSet(setA, 305, "A1");
        EXPECT_EQ(sales(setA, "0001"), 300);
        EXPECT_EQ(sales(setA, "0003"), 5);
        expectSet(setB, 20, "B1");
        stopServerNormally();

        const QString log = writerLog();
        EXPECT_EQ(log.count(QStringLiteral("journals the records received for ") + setA.path()), 2) << log.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("journals the records received for ") + setB.path()), 1) << log.toStdString();
        if (c.waiting) {
            EXPECT_TRUE(log.contains(QStringLiteral("holds 302 records received for %1: kept until the server serves it")
                                         .arg(setA.path())))
                << log.toStdString();
        }
    }
}

// A set emptied through the program's own clear, or deleted and made again
// under its name, between two runs of the server: nothing it held before,
// stored or still waiting in a journal, comes back into it, and the card is
// not sent to the shops again.
TEST_F(KilledServerTest, AClearedOrRemadeSetNeverGetsItsOldRecordsBack)
{
    enum Change { Clear, Remake };
    enum End { Stop, Kill, KillWaiting };
    const struct {
        const char* name;
        Change change;
        End end;
    } cases[] = {
        {"cleared, stopped normally", Clear, Stop},
        {"cleared, killed", Clear, Kill},
        {"cleared, killed with the records waiting", Clear, KillWaiting},
        {"deleted and made again, stopped normally", Remake, Stop},
        {"deleted and made again, killed", Remake, Kill},
        {"deleted and made again, killed with the records waiting", Remake, KillWaiting},
    };
    accounts::AccountSets sets(shell::baseDb(), fx.programFolder());
    const QString remade = QStringLiteral("乙");
    ASSERT_EQ(sets.create({remade, {}, QStringLiteral("admin1")}), QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.change == Clear ? fx.product().path() : productOf(fx.programFolder(), remade);
        {
            db::Database d(path);
            clear({&d});
        }
        QFile::remove(QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt")));
        serve(path);
        startServer();
        std::unique_ptr<db::Database> other;
        if (c.end == KillWaiting) other = hold(path);
        send(records("0001", 100, "A1"), 102);
        if (c.end != KillWaiting) {
            db::Database d(path);
            ASSERT_TRUE(waitUntil([&] { return postest::count(d, QStringLiteral("Sale_VIP")) == 1; }, 10000));
        }
        if (c.end == Stop) stopServerNormally();
        else stopServer();
        if (other) other->exec(QStringLiteral("ROLLBACK"));
        other.reset();

        if (c.change == Clear) {
            ASSERT_EQ(accounts::clearHeldAccountSet(shell::accountSetUsage(), shell::mainDb(), shell::productDb(),
                                                    secret::hashPassword(QStringLiteral("fresh1"))),
                      QString());
        } else {
            ASSERT_EQ(sets.remove(remade, {}), QString());
            ASSERT_EQ(sets.create({remade, {}, QStringLiteral("admin1")}), QString());
        }

        startServer();
        TillSimulator shop; // would get the card again
        ASSERT_TRUE(connect(shop));
        send(TillSimulator::saleStream(5, "0003"), 107);
        db::Database d(path);
        ASSERT_TRUE(waitUntil([&] { return postest::count(d, QStringLiteral("Sale")) >= 5; }, 10000));
        stopAndDrain(shop); // nothing more may come, nor a card be sent
        expectSet(d, 5, nullptr);
        EXPECT_EQ(sales(d, "0003"), 5);
        EXPECT_TRUE(shop.takeReceived().empty());
    }
}

// Records waiting for a set (another program held its database) when the
// set is renamed and a new set is made under its old name: the renamed set
// gets them, the new one none.
TEST_F(KilledServerTest, ARenamedSetsWaitingRecordsFollowItAndNoneGoToANewSetOfItsOldName)
{
    accounts::AccountSets sets(shell::baseDb(), fx.programFolder());
    const QString first = QStringLiteral("甲"), renamed = QStringLiteral("丙");
    ASSERT_EQ(sets.create({first, {}, QStringLiteral("admin1")}), QString());
    const QString oldPath = productOf(fx.programFolder(), first);
    serve(oldPath);
    startServer();
    {
        auto other = hold(oldPath);
        send(records("0001", 100, "A1"), 102);
        stopServer();
        other->exec(QStringLiteral("ROLLBACK"));
    }
    ASSERT_EQ(sets.rename(first, renamed, {}), QString());
    ASSERT_EQ(sets.create({first, {}, QStringLiteral("admin1")}), QString());

    startServer(); // for the new set of the old name
    send(TillSimulator::saleStream(5, "0003"), 107);
    {
        db::Database fresh(oldPath);
        ASSERT_TRUE(waitUntil([&] { return postest::count(fresh, QStringLiteral("Sale")) >= 5; }, 10000));
        QThread::msleep(300); // nothing more may come
        expectSet(fresh, 5, nullptr);
    }
    stopServerNormally();

    const QString newPath = productOf(fx.programFolder(), renamed);
    serve(newPath);
    startServer();
    {
        db::Database set(newPath);
        ASSERT_TRUE(waitUntil([&] { return postest::count(set, QStringLiteral("Sale_VIP")) == 1; }, 10000));
        QThread::msleep(300);
        expectSet(set, 100, "A1");
        EXPECT_EQ(sales(set, "0001"), 100);
    }
    stopServerNormally();
    EXPECT_TRUE(writerLog().contains(
        QStringLiteral("holds 102 records received for %1: kept until the server serves it").arg(oldPath)))
        << writerLog().toStdString();
    EXPECT_TRUE(QDir(fx.programFolder()).entryList({QStringLiteral("Received.*.jnl")}).isEmpty()) << writerLog().toStdString();
}

// A database deleted while a start stores what an earlier run left for it,
// then made again at its path: the new database gets none of those
// records, neither those already stored into the deleted one nor the rest.
TEST_F(KilledServerTest, ADatabaseDeletedWhileAnEarlierJournalIsStoredGivesNoneToOneMadeAtItsPath)
{
    constexpr int kWaiting = 3000;
    const QString path = fx.product().path();
    db::Database& deleted = fx.product();
    clear({&deleted});
    // The record numbered 401 fails to store, so that the start is caught
    // with the first 400 stored: the writer retries it until the end.
    deleted.exec(QStringLiteral("CREATE TRIGGER stall BEFORE INSERT ON Sale WHEN NEW.nID = 401 "
                                "BEGIN SELECT RAISE(ABORT, 'failing'); END"));
    startServer();
    {
        auto other = hold(path);
        send(TillSimulator::saleStream(kWaiting, "0001"), kWaiting);
        stopServer();
        other->exec(QStringLiteral("ROLLBACK"));
    }

    startServer();
    ASSERT_TRUE(waitUntil([&] { return postest::count(deleted, QStringLiteral("Sale")) >= 400; }, 10000));
    QThread::msleep(300);
    ASSERT_EQ(postest::count(deleted, QStringLiteral("Sale")), 400);
    for (const char* end : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(end));
    {
        db::Database made(path);
        db::applySchema(made, db::Template::Product);
    }
    ASSERT_TRUE(waitUntil([&] { return writerLog().contains(QStringLiteral("the product database %1 is gone").arg(path)); }, 10000))
        << writerLog().toStdString();
    stopServer();

    startServer();
    send(TillSimulator::saleStream(5, "0003"), kWaiting + 5);
    db::Database made(path);
    ASSERT_TRUE(waitUntil([&] { return postest::count(made, QStringLiteral("Sale")) >= 5; }, 10000));
    QThread::msleep(300); // nothing more may come
    EXPECT_EQ(postest::count(made, QStringLiteral("Sale")), 5);
    EXPECT_EQ(sales(made, "0003"), 5);
    stopServer();
}

// Records received while no product database is named (a first start
// before the key is written) belong to the first database the server
// serves: stored there once, after a kill or a normal stop.
TEST_F(KilledServerTest, RecordsReceivedWithNoDatabaseNamedGoToTheFirstOneServed)
{
    const struct {
        const char* name;
        bool kill;
    } cases[] = {{"killed", true}, {"stopped normally", false}};
    db::Database& setA = fx.product();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear({&setA});
        QFile::remove(QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt")));
        serve(QString());
        startServer();
        send(TillSimulator::saleStream(50, "0001"), 50);
        if (c.kill) stopServer();
        else stopServerNormally();

        serve(setA.path());
        startServer();
        send(TillSimulator::saleStream(5, "0002"), 55);
        ASSERT_TRUE(waitUntil([&] { return postest::count(setA, QStringLiteral("Sale")) >= 55; }, 10000));
        stopServer();
        startServer();
        send(TillSimulator::saleStream(1, "0003"), 56);
        ASSERT_TRUE(waitUntil([&] { return postest::count(setA, QStringLiteral("Sale")) >= 56; }, 10000));
        QThread::msleep(300); // nothing more may come
        EXPECT_EQ(postest::count(setA, QStringLiteral("Sale")), 56);
        EXPECT_EQ(sales(setA, "0001"), 50);
        stopServer();
        EXPECT_EQ(writerLog().count(QStringLiteral("holds 50 records received while no product database was named")), 1)
            << writerLog().toStdString();
    }
}

// One database named by two spellings of its path ("./" in it, a symbolic
// link to its folder): what waits under one spelling is stored once under
// the other, and the log names it by one path.
TEST_F(KilledServerTest, TwoSpellingsOfADatabasesPathNameOneDatabase)
{
    db::Database& setA = fx.product();
    const QFileInfo file(setA.path());
    const QString link = QDir(fx.programFolder()).filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(file.absolutePath(), link));
    const struct {
        const char* name;
        QString spelled;
    } cases[] = {{"\"./\" in it", file.absolutePath() + QStringLiteral("/./") + file.fileName()},
                 {"a link to its folder", link + u'/' + file.fileName()}};
    const QString key = pos::ReceivedJournal::databaseKey(setA.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear({&setA});
        QFile::remove(QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt")));
        serve(c.spelled);
        startServer();
        {
            auto other = hold(setA.path());
            send(TillSimulator::saleStream(100, "0001"), 100);
            stopServer();
            other->exec(QStringLiteral("ROLLBACK"));
        }
        serve(setA.path());
        startServer();
        send(TillSimulator::saleStream(5, "0002"), 105);
        ASSERT_TRUE(waitUntil([&] { return postest::count(setA, QStringLiteral("Sale")) >= 105; }, 10000));
        stopServer();
        serve(c.spelled);
        startServer();
        send(TillSimulator::saleStream(5, "0003"), 110);
        ASSERT_TRUE(waitUntil([&] { return postest::count(setA, QStringLiteral("Sale")) >= 110; }, 10000));
        QThread::msleep(300); // nothing more may come
        EXPECT_EQ(postest::count(setA, QStringLiteral("Sale")), 110);
        EXPECT_EQ(sales(setA, "0001"), 100);
        EXPECT_EQ(sales(setA, "0002"), 5);
        EXPECT_EQ(sales(setA, "0003"), 5);
        stopServer();
        EXPECT_EQ(writerLog().count(QStringLiteral("journals the records received for %1\n").arg(key)), 3)
            << writerLog().toStdString();
    }
}

// A journal that lost its tail after its records were stored, then a run
// whose product database never opens (its folder missing, as a share not
// yet mounted; or held by compaction's exclusive lock), ended by a kill or
// a normal stop: the next start stores every record once, those of the run
// that could not store included.
TEST_F(KilledServerTest, ARunThatNeverReachesItsDatabaseLosesNoRecordAfterALostTail)
{
    enum Reach { FolderMissing, ExclusiveLock };
    const struct {
        const char* name;
        Reach reach;
        bool kill;       // else a normal stop
        int cutRecords;  // whole records cut off the journal's end; else 7 bytes
    } cases[] = {
        {"folder missing, kill, 50 records cut", FolderMissing, true, 50},
        {"folder missing, kill, 7 bytes cut", FolderMissing, true, 0},
        {"folder missing, stop, 50 records cut", FolderMissing, false, 50},
        {"folder missing, stop, 7 bytes cut", FolderMissing, false, 0},
        {"exclusive lock, kill, 50 records cut", ExclusiveLock, true, 50},
        {"exclusive lock, kill, 7 bytes cut", ExclusiveLock, true, 0},
        {"exclusive lock, stop, 50 records cut", ExclusiveLock, false, 50},
        {"exclusive lock, stop, 7 bytes cut", ExclusiveLock, false, 0},
    };
    db::Database& setA = fx.product();
    const QDir folder(fx.programFolder());
    const QString setFolder = QFileInfo(setA.path()).absolutePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear({&setA});
        QFile::remove(folder.filePath(QStringLiteral("Receive.txt")));
        startServer();
        send(TillSimulator::saleStream(300, "0001"), 300);
        ASSERT_TRUE(waitUntil([&] { return postest::count(setA, QStringLiteral("Sale")) == 300; }, 10000));
        stopServer();

        // The journal loses its tail (a power failure): records already stored.
        const QStringList journals = folder.entryList({QStringLiteral("Received.*.jnl")});
        ASSERT_EQ(journals.size(), 1);
        {
            QFile f(folder.filePath(journals.first()));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const QByteArray bytes = f.readAll();
            qint64 at = headerEnd(bytes);
            for (int k = 0; k < 300 - c.cutRecords; ++k) at += 8 + 2 + qFromLittleEndian<quint16>(bytes.constData() + at + 8) + 2;
            ASSERT_TRUE(f.resize(c.cutRecords ? at : bytes.size() - 7));
        }

        std::unique_ptr<QSqlDatabase> holder;
        // Away from the other sets: a folder unmounted, not a set renamed.
        const QString away = folder.filePath(QStringLiteral("unmounted"));
        if (c.reach == FolderMissing) {
            ASSERT_TRUE(QDir().rename(setFolder, away));
        } else { // as compaction holds it, once no one else has it open
            setA.close();
            holder = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("compaction")));
            holder->setDatabaseName(setA.path());
            holder->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            ASSERT_TRUE(holder->open());
            QSqlQuery q(*holder);
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
            ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')")));
        }
        startServer();
        TillSimulator till;
        ASSERT_TRUE(connect(till));
        ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(100, "0002")));
        // A file that is there but locked is named by the file itself: its
        // till is read meanwhile as any other.
        EXPECT_TRUE(waitUntil([&] { return receiveLines().size() >= 400; }, 15000));
        if (c.kill) stopServer();
        else stopServerNormally();
        till.close();
        const int received = 100;
        EXPECT_EQ(receiveLines().size(), 300 + received);
        if (c.reach == FolderMissing) {
            ASSERT_TRUE(QDir().rename(away, setFolder));
        } else {
            QSqlQuery(*holder).exec(QStringLiteral("ROLLBACK"));
            holder->close();
            holder.reset();
            QSqlDatabase::removeDatabase(QStringLiteral("compaction"));
        }
        ASSERT_EQ(sales(setA, "0002"), 0); // the run stored none

        startServer();
        send(TillSimulator::saleStream(20, "0003"), 320 + received);
        EXPECT_TRUE(waitUntil([&] { return postest::count(setA, QStringLiteral("Sale")) >= 320 + received; }, 15000));
        QThread::msleep(300); // nothing more may come
        EXPECT_EQ(postest::count(setA, QStringLiteral("Sale")), 320 + received);
        EXPECT_EQ(sales(setA, "0001"), 300);
        EXPECT_EQ(sales(setA, "0002"), received);
        EXPECT_EQ(sales(setA, "0003"), 20);
        stopServer();
    }
}

// A kill right before or after each rename onto a journal: the one that
// begins a run's journal and the one that rewrites a damaged journal; and
// inside the fresh start in place of a journal past 1 MB whose every
// record is stored, between cutting its records and rewriting its header.
// Every record is stored once all the same.
TEST_F(KilledServerTest, AKillInsideAJournalsRenameCostsNoRecord)
{
    enum Where { RunsJournal, DamagedJournal, AfreshAtOneMegabyte };
    const struct {
        const char* name;
        Where where;
        const char* kill;
        const char* cut = nullptr; // killed inside the fresh start in place instead
    } cases[] = {
        {"a run's journal, before", RunsJournal, "before:1"},
        {"a run's journal, after", RunsJournal, "after:1"},
        {"a damaged journal, before", DamagedJournal, "before:1"},
        {"a damaged journal, after", DamagedJournal, "after:1"},
        {"afresh at 1 MB, its records cut, its header not yet rewritten", AfreshAtOneMegabyte, nullptr, "1"},
    };
    db::Database& setA = fx.product();
    const QDir folder(fx.programFolder());
    constexpr int kMany = 25000; // past 1 MB of journal
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear({&setA});
        QFile::remove(folder.filePath(QStringLiteral("Receive.txt")));
        // 100 records waiting in the journal of a killed run.
        startServer();
        auto other = std::make_unique<db::Database>(setA.path());
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        other->exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('held')"));
        send(TillSimulator::saleStream(100, "0001"), 100);
        stopServer();
        other->exec(QStringLiteral("ROLLBACK"));
        other.reset();
        int old = 100;
        if (c.where == DamagedJournal) { // its last record cut
            const QStringList journals = folder.entryList({QStringLiteral("Received.*.jnl")});
            ASSERT_EQ(journals.size(), 1);
            QFile f(folder.filePath(journals.first()));
            ASSERT_TRUE(f.resize(f.size() - 7));
            old = 99;
        }

        startServer(c.kill, nullptr, c.cut);
        if (c.where == AfreshAtOneMegabyte) {
            TillSimulator till;
            ASSERT_TRUE(connect(till));
            ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(kMany, "0002")));
        }
        ASSERT_TRUE(server_.waitForFinished(30000));
        EXPECT_EQ(server_.exitStatus(), QProcess::CrashExit);
        const qlonglong received = receiveLines().size();

        startServer();
        send(TillSimulator::saleStream(20, "0003"), int(received) + 20);
        // Records journaled while the journal started afresh may have lost
        // their line in Receive.txt to the kill (it is written after the
        // journal): they are stored all the same. So every logged record is
        // stored, and the till's stored records are its first ones, each once.
        const qlonglong logged = old + (received - 100) + 20;
        EXPECT_TRUE(waitUntil([&] { return postest::count(setA, QStringLiteral("Sale")) >= logged; }, 20000));
        QThread::msleep(300); // nothing more may come
        const qlonglong stored = sales(setA, "0002");
        EXPECT_EQ(postest::count(setA, QStringLiteral("Sale")), old + stored + 20);
        EXPECT_EQ(missingSales(setA, "0002"), QString());
        EXPECT_EQ(sales(setA, "0001"), old);
        EXPECT_EQ(sales(setA, "0003"), 20);
        // Past 1 MB the journal starts afresh once all it holds is stored,
        // which may come before the till's last records are read (a till
        // is read no faster than its records are stored).
        if (c.where == AfreshAtOneMegabyte) {
            EXPECT_GT(received, 100);
            EXPECT_GE(stored, received - 100);
            EXPECT_LE(stored, kMany);
        } else {
            EXPECT_EQ(received, 100);
            EXPECT_EQ(stored, 0);
        }
        stopServer();
    }
}

// Killed half through logging a read block in Receive.txt, the records of
// that block were journaled first: each is stored after the restart, also
// the one whose line was cut, and the next payload logged begins a line of
// its own instead of ending the cut one.
TEST_F(KilledServerTest, AKillInsideAWriteToReceiveTxtCostsNoRecordAndNoLaterLine)
{
    for (const char* write : {"1", "3"}) {
        SCOPED_TRACE(write);
        clear({&fx.product()});
        QFile::remove(QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt")));
        startServer(nullptr, write);
        {
            TillSimulator till;
            ASSERT_TRUE(connect(till));
            // A few records a read block, until the server is gone.
            for (int n = 1; n <= 5000 && till.sendFrame(TillSimulator::saleLine(n, "A1", "0001", "2024-05-01")); ++n)
                QThread::usleep(200);
            ASSERT_TRUE(server_.waitForFinished(30000));
            EXPECT_EQ(server_.exitStatus(), QProcess::CrashExit);
        }
        const QList<QByteArray> killed = receiveLines();
        ASSERT_FALSE(killed.isEmpty());
        const int cut = int(killed.size()); // the records are numbered in their order
        const QByteArray whole = QByteArray::fromStdString(TillSimulator::saleLine(cut, "A1", "0001", "2024-05-01"));
        ASSERT_TRUE(whole.startsWith(killed.last()) && killed.last() != whole) << killed.last().toStdString();

        startServer();
        QList<QByteArray> later;
        std::string stream;
        for (int n = 1; n <= 20; ++n) {
            const std::string line = TillSimulator::saleLine(n, "A1", "0002", "2024-05-01");
            later.append(QByteArray::fromStdString(line));
            stream += pos::buildFrame(line);
        }
        send(stream, cut + 20);
        const auto texts = [](const QList<QByteArray>& lines) {
            std::vector<std::string> out;
            for (const QByteArray& l : lines) out.push_back(l.toStdString());
            return out;
        };
        EXPECT_EQ(texts(receiveLines()), texts(killed + later));
        EXPECT_TRUE(waitUntil([&] { return sales(fx.product(), "0002") == 20; }, 10000));
        const qlonglong stored = sales(fx.product(), "0001");
        EXPECT_GE(stored, cut);
        EXPECT_EQ(postest::count(fx.product(), QStringLiteral("Sale")), stored + 20); // none twice
        EXPECT_EQ(fx.product().value(QStringLiteral("SELECT MAX(nID) FROM Sale WHERE Shop = '0001'")).toLongLong(), stored);
        stopServer();
    }
}

// B a copy of A's product database (a backup restored as a second set, a
// set copied to start another shop), so both have one identity, served in
// either order, once each or in turns, each run ending by a stop or a kill
// with its records waiting (another program holds the set) or all stored:
// each set ends with exactly its own sales, cards, VIP sales and points, and
// the shops of each set are sent only its own cards.
class CopiedSetTest : public KilledServerTest {
protected:
    enum Composition { CopiedBefore, InTurns };
    struct Run {
        int set; // 0 for A, 1 for B
        std::string shop, card;
        int sales;
    };
    // Starts the server for `path` with a shop connected (its hello read)
    // before anything can be stored: the set is held meanwhile, and stays
    // held (returned) until released.
    std::unique_ptr<db::Database> startWithShop(const QString& path, TillSimulator& shop, int& lines)
    {
        auto other = hold(path);
        serve(path);
        startServer();
        EXPECT_TRUE(connect(shop));
        EXPECT_TRUE(shop.sendFrame(TillSimulator::hello("shop")));
        ++lines;
        EXPECT_TRUE(waitUntil([&] { return receiveLines().size() >= lines; }, 10000));
        return other;
    }
    static void release(std::unique_ptr<db::Database>& other)
    {
        if (other) other->exec(QStringLiteral("ROLLBACK"));
        other.reset();
    }
    void runCase(Composition composition, bool bFirst, bool waiting, bool kill)
    {
        const QString paths[2] = {fx.product().path(),
                                  QDir(fx.programFolder()).filePath(QStringLiteral("data/B/product.db"))};
        ASSERT_TRUE(QDir().mkpath(QFileInfo(paths[1]).absolutePath()));
        clear({&fx.product()});
        QFile::remove(QDir(fx.programFolder()).filePath(QStringLiteral("Receive.txt")));
        for (const char* end : {"", "-wal", "-shm"}) QFile::remove(paths[1] + QLatin1String(end));
        // Copied by SQLite: a file copy here would close this process's
        // descriptor on the open database, and with it its locks.
        fx.product().run(QStringLiteral("VACUUM INTO ?"), {paths[1]});
        db::Database copy(paths[1]);
        db::Database* sets[2] = {&fx.product(), &copy};
        ASSERT_EQ(db::identity(copy), db::identity(fx.product()));

        const int first = bFirst ? 1 : 0;
        const int turns = composition == CopiedBefore ? 2 : 4;
        std::vector<Run> runs;
        std::set<std::string> sent[2]; // cards the shops of each set were sent
        auto collect = [&](int set, TillSimulator& shop) {
            for (const std::string& p : shop.takeReceived()) {
                const std::size_t a = p.find(';'), b = a == std::string::npos ? a : p.find(';', a + 1);
                if (b != std::string::npos) sent[set].insert(p.substr(a + 1, b - a - 1));
            }
        };
        int lines = 0;
        for (int i = 0; i < turns; ++i) {
            const int set = (first + i) % 2;
            const Run run{set, std::string(1, set ? 'B' : 'A') + std::to_string(i) + "00",
                          std::string("C") + (set ? "B" : "A") + std::to_string(i), 20 + i};
            runs.push_back(run);
            TillSimulator shop;
            std::unique_ptr<db::Database> other = startWithShop(paths[set], shop, lines);
            if (!waiting) release(other);
            lines += run.sales + 2;
            send(records(run.shop.c_str(), run.sales, run.card.c_str()), lines);
            if (!waiting) {
                ASSERT_TRUE(waitUntil([&] { return sales(*sets[set], run.shop.c_str()) == run.sales &&
                                                   sets[set]->value(QStringLiteral("SELECT COUNT(*) FROM Sale_VIP WHERE CardNo = ?"),
                                                                    {QString::fromStdString(run.card)}).toInt() == 1; },
                                      10000));
            }
            collect(set, shop);
            if (kill) {
                stopServer();
            } else if (waiting) { // the stop stores what waits once the set is free
                ::kill(pid_t(server_.processId()), SIGTERM);
                QThread::msleep(300);
            } else {
                stopServerNormally();
            }
            release(other);
            if (!kill && waiting) {
                ASSERT_TRUE(server_.waitForFinished(40000));
            }
            collect(set, shop);
        }
        // Each set served once more, the first one first: what still waits
        // for it is stored, its cards sent to its shops.
        for (int set : {first, 1 - first}) {
            TillSimulator shop;
            std::unique_ptr<db::Database> other = startWithShop(paths[set], shop, lines);
            release(other);
            std::set<std::string> own;
            qlonglong total = 0;
            for (const Run& r : runs)
                if (r.set == set) own.insert(r.card), total += r.sales;
            EXPECT_TRUE(waitUntil([&] {
                collect(set, shop);
                return postest::count(*sets[set], QStringLiteral("Sale")) >= total &&
                       postest::count(*sets[set], QStringLiteral("Sale_VIP")) >= qlonglong(own.size());
            }, 15000)) << writerLog().toStdString();
            stopAndDrain(shop); // nothing more may come, nor a card be sent
            collect(set, shop);
        }
        for (int set : {0, 1}) {
            SCOPED_TRACE(set ? "B" : "A");
            db::Database& d = *sets[set];
            std::set<std::string> own;
            qlonglong total = 0;
            for (const Run& r : runs) {
                EXPECT_EQ(sales(d, r.shop.c_str()), r.set == set ? r.sales : 0) << r.shop;
                if (r.set == set) own.insert(r.card), total += r.sales;
            }
            EXPECT_EQ(postest::count(d, QStringLiteral("Sale")), total);
            std::set<std::string> cards, vipSales, points;
            for (const auto& row : d.rows(QStringLiteral("SELECT CardNo FROM VIP_Data")))
                cards.insert(row[0].toString().toStdString());
            for (const auto& row : d.rows(QStringLiteral("SELECT CardNo FROM Sale_VIP")))
                vipSales.insert(row[0].toString().toStdString());
            for (const auto& row : d.rows(QStringLiteral("SELECT CardNo, Cent FROM Buy_VIP")))
                points.insert(row[0].toString().toStdString() + "=" + row[1].toString().toStdString());
            EXPECT_EQ(cards, own);
            EXPECT_EQ(postest::count(d, QStringLiteral("Sale_VIP")), qlonglong(own.size()));
            EXPECT_EQ(vipSales, own);
            std::set<std::string> ownPoints;
            for (const std::string& c : own) ownPoints.insert(c + "=10");
            EXPECT_EQ(points, ownPoints);
            // A card a kill caught between its row and the sockets reaches
            // no shop; none ever reaches another set's.
            EXPECT_TRUE(std::includes(own.begin(), own.end(), sent[set].begin(), sent[set].end()));
        }
    }
};

TEST_F(CopiedSetTest, ACopyServedOnceBesideItsOriginalTakesNoneOfItsRecords)
{
    for (bool bFirst : {true, false})
        for (bool waiting : {true, false})
            for (bool kill : {true, false}) {
                SCOPED_TRACE(std::string(bFirst ? "B first" : "A first") + (waiting ? ", records waiting" : ", all stored") +
                             (kill ? ", killed" : ", stopped"));
                runCase(CopiedBefore, bFirst, waiting, kill);
            }
}

TEST_F(CopiedSetTest, ACopyServedInTurnsWithItsOriginalTakesNoneOfItsRecords)
{
    for (bool bFirst : {true, false})
        for (bool waiting : {true, false})
            for (bool kill : {true, false}) {
                SCOPED_TRACE(std::string(bFirst ? "B first" : "A first") + (waiting ? ", records waiting" : ", all stored") +
                             (kill ? ", killed" : ", stopped"));
                runCase(InTurns, bFirst, waiting, kill);
            }
}

// Sales sent while the served set has been renamed, deleted, renamed by a
// program killed once its folder had moved, or cleared, with the server
// started after the change or locked out at its start (the database held
// as compaction holds it), each run ended by a stop or a kill: every set
// holds exactly the sales the server read for it, once, but a cleared set
// those a killed run read while locked out of it, which wait in their
// journal; a set made later at the old path holds none, nor does a backup
// kept from before the change.
TEST_F(KilledServerTest, EachSetHoldsItsOwnSalesThroughRenamesDeletesAndClears)
{
    enum Change { Rename, Delete, KilledRename, Clear };
    enum Start { AfterTheChange, LockedOut };
    const struct {
        const char* name;
        Change change;
    } changes[] = {{"renamed", Rename}, {"deleted", Delete}, {"rename killed after its folder moved", KilledRename},
                   {"cleared", Clear}};
    accounts::AccountSets sets(shell::baseDb(), fx.programFolder());
    const QString name = QStringLiteral("甲"), renamed = QStringLiteral("丙");
    const QDir folder(fx.programFolder());
    const QString backup = folder.filePath(QStringLiteral("backups/product.db"));
    const auto shopLines = [&](const char* shop) {
        qlonglong n = 0;
        for (const QByteArray& l : receiveLines()) n += l.contains(QByteArray(";") + shop + ';') ? 1 : 0;
        return n;
    };
    // Serves `path` until a marker sale is stored: what earlier runs left
    // for it is stored before.
    const auto drainInto = [&](const QString& path) {
        serve(path);
        startServer();
        const qlonglong lines = receiveLines().size();
        send(TillSimulator::saleStream(1, "0009"), int(lines) + 1);
        db::Database d(path);
        EXPECT_TRUE(waitUntil([&] { return sales(d, "0009") >= 1; }, 10000)) << path.toStdString();
        stopServerNormally();
    };
    for (const auto& c : changes)
        for (const Start start : {AfterTheChange, LockedOut})
            for (const bool kill : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (start == LockedOut ? ", locked out at the start" : ", started after") +
                             (kill ? ", killed" : ", stopped"));
                for (const QString& set : {name, renamed})
                    if (QFileInfo::exists(QFileInfo(productOf(fx.programFolder(), set)).absolutePath())) sets.remove(set, {});
                QDir(QFileInfo(productOf(fx.programFolder(), renamed)).absolutePath()).removeRecursively();
                QDir(QFileInfo(backup).absolutePath()).removeRecursively();
                ASSERT_TRUE(QDir().mkpath(QFileInfo(backup).absolutePath()));
                QFile::remove(folder.filePath(pos::SeenDatabases::kFileName));
                QFile::remove(folder.filePath(QStringLiteral("Receive.txt")));
                const bool fixtures = c.change == Clear; // the program clears the set it is in
                if (!fixtures) {
                    ASSERT_EQ(sets.create({name, {}, QStringLiteral("admin1")}), QString());
                }
                const QString path = fixtures ? fx.product().path() : productOf(fx.programFolder(), name);
                {
                    db::Database d(path);
                    clear({&d});
                }
                // Served as every day, then kept as a backup.
                serve(path);
                startServer();
                send(TillSimulator::saleStream(5, "0001"), 5);
                {
                    db::Database d(path);
                    ASSERT_TRUE(waitUntil([&] { return sales(d, "0001") == 5; }, 10000));
                    d.exec(QStringLiteral("VACUUM INTO '%1'").arg(backup));
                }
                stopServerNormally();

                QString owner; // where the sales read after the change belong
                switch (c.change) {
                case Rename:
                    ASSERT_EQ(sets.rename(name, renamed, {}), QString());
                    owner = productOf(fx.programFolder(), renamed);
                    break;
                case Delete: ASSERT_EQ(sets.remove(name, {}), QString()); break;
                case KilledRename: // the folder moved, the list not yet changed
                    owner = productOf(fx.programFolder(), renamed);
                    ASSERT_TRUE(QDir().rename(QFileInfo(path).absolutePath(), QFileInfo(owner).absolutePath()));
                    break;
                case Clear:
                    fx.product().close();
                    ASSERT_EQ(accounts::clearHeldAccountSet(shell::accountSetUsage(), shell::mainDb(), shell::productDb(),
                                                            secret::hashPassword(QStringLiteral("fresh1"))),
                              QString());
                    fx.product().close(); // as the program leaves it to the server
                    owner = path;
                    break;
                }

                // The INI still names the old path, as only 传输 rewrites it.
                std::unique_ptr<CompactionLock> lock;
                if (start == LockedOut && !owner.isEmpty()) lock = std::make_unique<CompactionLock>(owner);
                startServer();
                TillSimulator till;
                ASSERT_TRUE(connect(till));
                ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(5, "0002")));
                if (lock && !kill) lock.reset(); // the lock passes before the stop
                waitUntil([&] { return shopLines("0002") == 5; }, lock ? 1500 : 10000);
                // A set made at the old path while the run goes on, which the
                // run's writer then finds there.
                const bool madeDuringTheRun = c.change == Rename || c.change == Delete;
                if (madeDuringTheRun) {
                    ASSERT_EQ(sets.create({name, {}, QStringLiteral("admin1")}), QString());
                    db::Database later(path);
                    waitUntil([&] { return writerLog().contains(QStringLiteral("is not the one last read there")) ||
                                           sales(later, "0002") > 0; },
                              5000);
                }
                if (kill) stopServer();
                else stopServerNormally();
                lock.reset();
                till.close();
                const qlonglong read = shopLines("0002");
                if (!kill) {
                    EXPECT_EQ(read, 5);
                }

                // A set made later at the old path, then each set served in
                // turn; the backup after the set it was taken of (of a set
                // deleted it would be the heir).
                if (c.change == KilledRename) { // its name is still listed
                    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
                    db::Database made(path);
                    db::applySchema(made, db::Template::Product);
                } else if (c.change != Clear && !madeDuringTheRun) {
                    ASSERT_EQ(sets.create({name, {}, QStringLiteral("admin1")}), QString());
                }
                if (c.change != Clear) drainInto(path);
                if (!owner.isEmpty()) {
                    drainInto(owner);
                    drainInto(backup);
                    db::Database kept(backup);
                    EXPECT_EQ(sales(kept, "0001"), 5);
                    EXPECT_EQ(sales(kept, "0002"), 0);
                }
                if (c.change != Clear) {
                    db::Database later(path);
                    EXPECT_EQ(sales(later, "0001"), 0);
                    EXPECT_EQ(sales(later, "0002"), 0);
                }
                // Read through a start locked out of a cleared set and never
                // read by that run: nothing tells whether they came before
                // the clear or after, and a cleared set never gets its old
                // sales: they wait in their journal, as a deleted set's do.
                const bool waitsForClear = c.change == Clear && start == LockedOut && kill;
                if (!owner.isEmpty() && !waitsForClear) {
                    db::Database theirs(owner);
                    EXPECT_EQ(sales(theirs, "0001"), c.change == Clear ? 0 : 5);
                    EXPECT_EQ(sales(theirs, "0002"), read);
                    EXPECT_EQ(postest::count(theirs, QStringLiteral("Sale")), (c.change == Clear ? 0 : 5) + read + 1);
                } else { // deleted (or cleared since): never lost, they wait in their journal
                    if (waitsForClear) {
                        db::Database theirs(owner);
                        EXPECT_EQ(sales(theirs, "0002"), 0);
                    }
                    quint64 waiting = 0;
                    for (const QString& f : folder.entryList({QStringLiteral("Received.*.jnl")})) {
                        pos::ReceivedJournal j(folder.filePath(f));
                        waiting += j.nextNumber() - j.firstNumber();
                    }
                    EXPECT_EQ(waiting, quint64(read));
                }
                if (c.change == KilledRename) {
                    ASSERT_TRUE(QDir(QFileInfo(owner).absolutePath()).removeRecursively());
                }
                if (fixtures) {
                    db::Database d(path);
                    clear({&d});
                }
            }
}


// A backup of the set restored over it after a kill (another copy of that
// backup served first as a set of its own): the restored set gets what it
// lacks of what was received for it, once; the copy none.
TEST_F(KilledServerTest, ABackupRestoredOverTheSetAfterAKillGetsWhatItLacksOnce)
{
    db::Database& setA = fx.product();
    const QString path = setA.path();
    const QString backup = QDir(fx.programFolder()).filePath(QStringLiteral("backup.db"));
    const QString copyPath = QDir(fx.programFolder()).filePath(QStringLiteral("data/B/product.db"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copyPath).absolutePath()));
    clear({&setA});
    startServer();
    send(TillSimulator::saleStream(30, "0001"), 30);
    ASSERT_TRUE(waitUntil([&] { return sales(setA, "0001") == 30; }, 10000));
    stopServerNormally();
    setA.run(QStringLiteral("VACUUM INTO ?"), {backup});
    setA.run(QStringLiteral("VACUUM INTO ?"), {copyPath});

    startServer();
    send(TillSimulator::saleStream(40, "0002"), 70);
    ASSERT_TRUE(waitUntil([&] { return sales(setA, "0002") == 40; }, 10000));
    {
        auto other = hold(path);
        send(records("0003", 30, "A1"), 102);
        stopServer();
        other->exec(QStringLiteral("ROLLBACK"));
    }
    setA.close();
    for (const char* end : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(end));
    ASSERT_TRUE(QFile::copy(backup, path));

    serve(copyPath);
    startServer();
    send(TillSimulator::saleStream(5, "0004"), 107);
    {
        db::Database copy(copyPath);
        ASSERT_TRUE(waitUntil([&] { return sales(copy, "0004") == 5; }, 10000));
        QThread::msleep(300);
        EXPECT_EQ(postest::count(copy, QStringLiteral("Sale")), 35);
        expectSet(copy, 35, nullptr);
    }
    stopServerNormally();

    serve(path);
    startServer();
    ASSERT_TRUE(waitUntil([&] { return sales(setA, "0003") == 30 && postest::count(setA, QStringLiteral("Sale_VIP")) == 1; }, 10000));
    QThread::msleep(300);
    stopServerNormally();
    EXPECT_EQ(sales(setA, "0001"), 30);
    EXPECT_EQ(sales(setA, "0002"), 40);
    expectSet(setA, 100, "A1");
}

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

// The program folder on a 3 MB disk, the database held by another program
// so that every record waits in the journal: once the journal can take no
// more the server reads the till no further, and a kill then loses none of
// what it read. The next start stores every record read, once, in order.
TEST_F(KilledServerTest, OnAFullProgramDiskTheServerReadsNoMoreThanItJournals)
{
    const SmallDisk small(3);
    if (!small.mounted()) GTEST_SKIP() << small.whyNot();
    ASSERT_NO_FATAL_FAILURE(useProgramFolder(small.path()));
    auto other = hold(fx.product().path());
    startServer();
    TillSimulator till;
    ASSERT_TRUE(connect(till));
    const int fd = till.descriptor();
    const std::string stream = TillSimulator::saleStream(250000, "0001");
    std::size_t sent = 0;
    // Sent until the system takes no more for a second: the server stopped
    // reading and the buffers between are full.
    for (QElapsedTimer idle; sent < stream.size();) {
        if (!idle.isValid()) idle.start();
        const ssize_t n = ::send(fd, stream.data() + sent, std::min<std::size_t>(65536, stream.size() - sent),
                                 MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
            idle.restart();
            continue;
        }
        ASSERT_EQ(errno, EAGAIN);
        if (idle.elapsed() > 1000) break;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 50);
    }
    sockaddr_in mine{};
    socklen_t len = sizeof mine;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &len), 0);
    // What the server has read: what was sent less what the system still
    // holds on either side, once that stays the same.
    const auto readSoFar = [&] {
        int unsent = 0;
        const qint64 unread = receiveQueue(port_, ntohs(mine.sin_port));
        return ::ioctl(fd, SIOCOUTQ, &unsent) == 0 && unread >= 0 ? qint64(sent) - unsent - unread : qint64(-1);
    };
    qint64 readBytes = readSoFar();
    for (int same = 0, k = 0; same < 5 && k < 300; ++k, QThread::msleep(100)) {
        const qint64 now = readSoFar();
        same = now == readBytes ? same + 1 : 0;
        readBytes = now;
    }
    ASSERT_GE(readBytes, 0);
    // The records whose frames the server had whole; it holds a byte of
    // the next at most.
    const auto framesWithin = [&](qint64 bytes) {
        qlonglong frames = 0;
        for (qint64 at = 0; at + 5 <= bytes; ++frames) {
            at += 5 + qFromLittleEndian<quint16>(stream.data() + at + 3);
            if (at > bytes) break;
        }
        return frames;
    };
    const qlonglong read = framesWithin(readBytes), readButOne = framesWithin(readBytes - 1);
    stopServer();
    till.close();
    other->exec(QStringLiteral("ROLLBACK"));
    other.reset();

    startServer(); // on the disk still full: the journal left is stored and removed
    EXPECT_TRUE(waitUntil([&] { return count(QStringLiteral("Sale")) >= readButOne; }, 20000))
        << readButOne << writerLogOf(home_).toStdString();
    QThread::msleep(300); // nothing more may come
    const qlonglong stored = count(QStringLiteral("Sale"));
    EXPECT_GE(stored, readButOne);
    EXPECT_LE(stored, read);
    EXPECT_EQ(fx.product().value(QStringLiteral("SELECT COUNT(DISTINCT nID) FROM Sale")).toLongLong(), stored);
    EXPECT_EQ(fx.product().value(QStringLiteral("SELECT MAX(nID) FROM Sale")).toLongLong(), stored);
    stopServer();
}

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

namespace {

// An earlier release cannot read this one's journal header and, at its
// start, sets the journal aside as "<name>.<time>.damaged" (as those
// releases name it; with TILLVEX_PREVIOUS=<an earlier tillvex> that release
// itself starts in between and does it). The next start of this release
// takes it back: every sale waiting in it at a kill or at a stop is stored
// once (those stored before, by their mark, not again), the log names the
// file, and once all it held is stored it is removed.
TEST_F(KilledServerTest, AJournalAnEarlierReleaseSetAsideIsTakenBackAndEachSaleStoredOnce)
{
    const QDir folder(fx.programFolder());
    const struct {
        const char* name;
        bool kill;
        bool twice; // set aside twice, by two starts of earlier releases
    } cases[] = {{"sales waiting at a kill", true, false},
                 {"sales waiting at a stop", false, false},
                 {"sales waiting at a kill, set aside twice", true, true}};
    for (const auto& [name, kill, twice] : cases) {
        SCOPED_TRACE(name);
        clear({&fx.product()});
        QFile::remove(folder.filePath(QStringLiteral("Receive.txt")));
        startServer();
        send(TillSimulator::saleStream(100, "0001"), 100);
        ASSERT_TRUE(waitUntil([&] { return sales(fx.product(), "0001") == 100; }, 10000));
        auto other = hold(fx.product().path());
        send(TillSimulator::saleStream(200, "0002"), 300);
        if (kill) stopServer();
        else stopServerNormally();
        other->exec(QStringLiteral("ROLLBACK"));
        other.reset();
        ASSERT_EQ(sales(fx.product(), "0002"), 0);
        const QStringList journals = folder.entryList({QStringLiteral("Received.*.jnl")});
        ASSERT_EQ(journals.size(), 1);
        const QString earlier = qEnvironmentVariable("TILLVEX_PREVIOUS");
        const QStringList damaged{journals.first() + QStringLiteral(".*.damaged")};
        if (earlier.isEmpty()) {
            ASSERT_TRUE(QFile::rename(folder.filePath(journals.first()),
                                      folder.filePath(journals.first() + QStringLiteral(".20261229-090000.damaged"))));
        } else {
            exe_ = earlier;
            startServer();
            TillSimulator till; // it listens once it has sorted the journals
            EXPECT_TRUE(connect(till));
            EXPECT_TRUE(waitUntil([&] { return !folder.entryList(damaged).isEmpty(); }, 10000));
            stopServer(); // not every earlier release stops on SIGTERM
            exe_.clear();
        }
        ASSERT_EQ(folder.entryList(damaged).size(), 1);
        const QString aside = folder.entryList(damaged).first();
        const QString again = journals.first() + QStringLiteral(".20261229-093000.damaged");
        if (twice) ASSERT_TRUE(QFile::copy(folder.filePath(aside), folder.filePath(again)));

        startServer();
        EXPECT_TRUE(waitUntil([&] { return sales(fx.product(), "0002") == 200; }, 15000)) << writerLog().toStdString();
        QThread::msleep(300); // nothing more may come
        EXPECT_EQ(count(QStringLiteral("Sale")), 300);
        EXPECT_EQ(missingSales(fx.product(), "0001"), QString());
        EXPECT_EQ(missingSales(fx.product(), "0002"), QString());
        EXPECT_TRUE(writerLog().contains(aside + QStringLiteral(" was set aside as damaged by an earlier release")))
            << writerLog().toStdString();
        EXPECT_TRUE(waitUntil([&] { return folder.entryList(damaged).isEmpty(); }, 5000)) << writerLog().toStdString();
        EXPECT_EQ(count(QStringLiteral("Sale")), 300);
        stopServer();
    }
}

// A journal the server cannot open (mode 000, as a run as root leaves it
// for the ordinary user) or cannot write (0400) is never taken for no
// file: it stays as it is, the log names it, the tills are read meanwhile,
// and its sales are stored, once each, as soon as it can be read (the
// running server tries it again every few seconds).
TEST_F(KilledServerTest, AJournalThatCannotBeOpenedIsKeptAndItsSalesStoredOnceItCanBeRead)
{
    if (!runsAsOrdinaryUser()) return;
    const QDir folder(fx.programFolder());
    for (const mode_t mode : {mode_t(0), mode_t(0400)}) {
        SCOPED_TRACE(mode == 0 ? "mode 000" : "mode 0400");
        clear({&fx.product()});
        QFile::remove(folder.filePath(QStringLiteral("Receive.txt")));
        startServer();
        auto other = hold(fx.product().path());
        send(TillSimulator::saleStream(20, "0001"), 20);
        stopServer();
        other->exec(QStringLiteral("ROLLBACK"));
        other.reset();
        const QStringList journals = folder.entryList({QStringLiteral("Received.*.jnl")});
        ASSERT_EQ(journals.size(), 1);
        const QString journal = folder.filePath(journals.first());
        const QByteArray name = QFile::encodeName(journal);
        QByteArray bytes;
        {
            QFile f(journal);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        ASSERT_EQ(::chmod(name.constData(), mode), 0);

        startServer();
        send(TillSimulator::saleStream(5, "0002"), 25);
        EXPECT_TRUE(waitUntil([&] { return sales(fx.product(), "0002") == 5; }, 10000));
        if (mode == 0) {
            QThread::msleep(300);
            EXPECT_EQ(sales(fx.product(), "0001"), 0);
            EXPECT_TRUE(writerLog().contains(journals.first() + QStringLiteral(" cannot be read")))
                << writerLog().toStdString();
            struct stat st{};
            ASSERT_EQ(::stat(name.constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0u);
            EXPECT_EQ(qint64(st.st_size), bytes.size());
            // Readable again while the server runs: this run takes it.
            ASSERT_EQ(::chmod(name.constData(), 0600), 0);
        }
        EXPECT_TRUE(waitUntil([&] { return sales(fx.product(), "0001") == 20; }, 10000)) << writerLog().toStdString();
        if (mode == 0)
            EXPECT_TRUE(writerLog().contains(journals.first() + QStringLiteral(" can be opened now")))
                << writerLog().toStdString();
        if (mode == 0400)
            EXPECT_TRUE(writerLog().contains(QStringLiteral("cannot write %1").arg(journals.first())))
                << writerLog().toStdString();
        QThread::msleep(300); // nothing more may come
        EXPECT_EQ(count(QStringLiteral("Sale")), 25);
        EXPECT_EQ(missingSales(fx.product(), "0001"), QString());
        stopServer();
    }
}

// A journal that can be read in a program folder that cannot be written
// (left so by a run as root): its sales are stored once, the log says it
// cannot be removed, and it stays; a later start, the folder writable
// again, stores none of them again and removes it.
TEST_F(KilledServerTest, AJournalInAFolderThatCannotBeWrittenIsStoredOnceAndKept)
{
    if (!runsAsOrdinaryUser()) return;
    const QDir folder(fx.programFolder());
    startServer();
    auto other = hold(fx.product().path());
    send(TillSimulator::saleStream(20, "0001"), 20);
    stopServer();
    other->exec(QStringLiteral("ROLLBACK"));
    other.reset();
    const QStringList journals = folder.entryList({QStringLiteral("Received.*.jnl")});
    ASSERT_EQ(journals.size(), 1);
    const QByteArray name = QFile::encodeName(folder.path());
    ASSERT_EQ(::chmod(name.constData(), 0500), 0);
    startServer();
    EXPECT_TRUE(waitUntil([&] { return sales(fx.product(), "0001") == 20; }, 10000)) << writerLog().toStdString();
    EXPECT_TRUE(waitUntil([&] { return writerLog().contains(journals.first() + QStringLiteral(": every record in it is "
                                                                                            "stored; it cannot be removed")); },
                          5000))
        << writerLog().toStdString();
    EXPECT_TRUE(folder.exists(journals.first()));
    stopServer();
    ASSERT_EQ(::chmod(name.constData(), 0700), 0);
    startServer();
    EXPECT_TRUE(waitUntil([&] { return !folder.exists(journals.first()); }, 10000)) << writerLog().toStdString();
    EXPECT_EQ(count(QStringLiteral("Sale")), 20);
    EXPECT_EQ(missingSales(fx.product(), "0001"), QString());
    stopServer();
}

// A till's frame half sent when its journal, every record in it stored,
// is cut in place: the rest comes after the cut, and the sale is stored
// once, also through a kill and the next start.
TEST_F(KilledServerTest, AFrameHalfSentWhileTheJournalIsCutIsStoredOnce)
{
    const QDir folder(fx.programFolder());
    startServer();
    TillSimulator till;
    ASSERT_TRUE(connect(till));
    const std::string last = TillSimulator::saleStream(1, "0002");
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(25000, "0001") + last.substr(0, last.size() / 2))); // past 1 MB
    EXPECT_TRUE(waitUntil([&] { return count(QStringLiteral("Sale")) >= 25000; }, 20000)) << count(QStringLiteral("Sale"));
    const QStringList journals = folder.entryList({QStringLiteral("Received.*.jnl")});
    ASSERT_EQ(journals.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(folder.filePath(journals.first())).size() < 4096; }, 5000));
    ASSERT_TRUE(till.sendRaw(last.substr(last.size() / 2)));
    EXPECT_TRUE(waitUntil([&] { return sales(fx.product(), "0002") == 1; }, 10000)) << writerLog().toStdString();
    stopServer();
    startServer();
    EXPECT_TRUE(waitUntil([&] { return !folder.exists(journals.first()); }, 10000)) << writerLog().toStdString();
    EXPECT_EQ(count(QStringLiteral("Sale")), 25001);
    EXPECT_EQ(missingSales(fx.product(), "0001"), QString());
    stopServer();
}

// A fresh start of a journal past 1 MB that fails (the disk refuses the
// cut of its records, or the rewrite of its header after the cut) is said
// in the writer's log, once; the journal takes no record after a half-done
// cut until a later try has started it afresh, so that what comes next,
// waiting for the database at a kill, is stored once by the next start.
TEST_F(KilledServerTest, AFreshStartThatFailsIsLoggedAndCostsNoRecord)
{
    const QDir folder(fx.programFolder());
    for (const char* failing : {"1", "2"}) {
        SCOPED_TRACE(std::string(failing) == "1" ? "the cut refused" : "the header's rewrite refused after the cut");
        clear({&fx.product()});
        QFile::remove(folder.filePath(QStringLiteral("Receive.txt")));
        startServer(nullptr, nullptr, nullptr, failing);
        TillSimulator till;
        ASSERT_TRUE(connect(till));
        ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(25000, "0001"))); // past 1 MB of journal
        EXPECT_TRUE(waitUntil([&] { return count(QStringLiteral("Sale")) >= 25000; }, 20000)) << count(QStringLiteral("Sale"));
        EXPECT_TRUE(waitUntil([&] { return writerLog().contains(QStringLiteral("afresh")); }, 5000))
            << writerLog().toStdString();
        auto other = hold(fx.product().path());
        ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(20, "0002")));
        EXPECT_TRUE(waitUntil([&] { return receiveLines().size() >= 25020; }, 10000)) << receiveLines().size();
        stopServer();
        other->exec(QStringLiteral("ROLLBACK"));
        other.reset();
        EXPECT_EQ(writerLog().count(QStringLiteral("cannot start")), 1) << writerLog().toStdString();
        EXPECT_TRUE(writerLog().contains(QString::fromLocal8Bit(std::strerror(EIO))));

        startServer();
        EXPECT_TRUE(waitUntil([&] { return sales(fx.product(), "0002") == 20; }, 10000)) << writerLog().toStdString();
        QThread::msleep(300); // nothing more may come
        EXPECT_EQ(count(QStringLiteral("Sale")), 25020);
        EXPECT_EQ(missingSales(fx.product(), "0001"), QString());
        EXPECT_EQ(missingSales(fx.product(), "0002"), QString());
        EXPECT_FALSE(writerLog().contains(QStringLiteral("damaged"))) << writerLog().toStdString();
        stopServer();
    }
}

} // namespace

// The program folder on a 32 MB disk while another program holds the
// database for 5 s, and 8 tills sending at full speed: the journal and
// Receive.txt fill the disk and the tills are read no further; once the
// lock is gone and everything the journal holds is stored, its room is
// given back and reading goes on, until every sale the tills sent is
// stored, each once. TILLVEX_FULL_DISK="MB:SECONDS:SALES" sets the disk,
// the lock and each till's sales for a longer measured run (256:60:400000);
// TILLVEX_PREVIOUS=<an earlier tillvex> runs it on that one too and prints
// both figures.
TEST_F(KilledServerTest, AProgramDiskFilledWhileTheDatabaseIsHeldEmptiesAgainAndEverySaleIsStored)
{
    const QStringList knobs = qEnvironmentVariable("TILLVEX_FULL_DISK", QStringLiteral("32:5:60000")).split(u':');
    ASSERT_EQ(knobs.size(), 3);
    const int diskMb = knobs[0].toInt(), lockMs = knobs[1].toInt() * 1000, kSales = knobs[2].toInt();
    constexpr int kTills = 8; // 60,000 sales each: about 47 MB of journal and Receive.txt
    const qlonglong total = qlonglong(kTills) * kSales;
    const QString previous = qEnvironmentVariable("TILLVEX_PREVIOUS");
    for (const QString& exe : previous.isEmpty() ? QStringList{QString()} : QStringList{QString(), previous}) {
        exe_ = exe;
        SCOPED_TRACE(exe.isEmpty() ? "this tree" : "previous release");
        clear({&fx.product()});
        const SmallDisk small(diskMb);
        if (!small.mounted()) GTEST_SKIP() << small.whyNot();
        ASSERT_NO_FATAL_FAILURE(useProgramFolder(small.path()));
        auto other = hold(fx.product().path());
        startServer();
        std::vector<std::unique_ptr<TillSimulator>> tills;
        for (int k = 0; k < kTills; ++k) {
            tills.push_back(std::make_unique<TillSimulator>());
            ASSERT_TRUE(connect(*tills.back(), k % 2 == 1));
        }
        QElapsedTimer since;
        since.start();
        std::atomic<int> sentAll{0};
        std::vector<std::thread> senders;
        for (int k = 0; k < kTills; ++k)
            senders.emplace_back([&, k] {
                const std::string stream =
                    TillSimulator::saleStream(kSales, QByteArray::number(k + 1).rightJustified(4, '0').constData());
                const int fd = tills[std::size_t(k)]->descriptor();
                std::size_t done = 0;
                while (done < stream.size() && since.elapsed() < lockMs + 180000) {
                    const ssize_t n = ::send(fd, stream.data() + done, std::min<std::size_t>(65536, stream.size() - done),
                                             MSG_DONTWAIT | MSG_NOSIGNAL);
                    if (n > 0) done += std::size_t(n);
                    else if (n < 0 && errno != EAGAIN && errno != EINTR) break;
                    else {
                        pollfd p{fd, POLLOUT, 0};
                        ::poll(&p, 1, 100);
                    }
                }
                if (done == stream.size()) ++sentAll;
            });
        const auto roomLeft = [&] {
            struct statvfs disk{};
            return ::statvfs(QFile::encodeName(small.path()).constData(), &disk) == 0
                       ? qint64(disk.f_bavail) * qint64(disk.f_bsize)
                       : -1;
        };
        const bool filled = waitUntil([&] { return roomLeft() < 1024 * 1024; }, lockMs);
        while (since.elapsed() < lockMs) QThread::msleep(20);
        other->exec(QStringLiteral("ROLLBACK"));
        other.reset();
        QElapsedTimer afterLock;
        afterLock.start();
        const bool allStored = waitUntil([&] { return count(QStringLiteral("Sale")) >= total; }, 120000 + kSales / 100);
        const qint64 storedIn = afterLock.elapsed();
        for (std::thread& t : senders) t.join();
        QThread::msleep(300); // nothing more may come
        const qlonglong stored = count(QStringLiteral("Sale"));
        const qlonglong once =
            fx.product().value(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Shop, nID FROM Sale)")).toLongLong();
        std::printf("%s: %d MB program disk (%s during the lock), lock %d s, %d tills: %lld of %lld sales stored "
                    "(%lld distinct), %lld ms after the lock\n",
                    exe.isEmpty() ? "this tree" : qPrintable(exe), diskMb, filled ? "filled" : "not filled",
                    lockMs / 1000, kTills, stored, total, once, qlonglong(storedIn));
        stopServer();
        home_.clear();
        if (!exe.isEmpty()) continue; // the earlier release's figures are printed, not judged
        EXPECT_TRUE(filled) << "the disk never filled";
        EXPECT_TRUE(allStored) << stored << " of " << total << "\n" << writerLogOf(small.path()).toStdString();
        EXPECT_EQ(sentAll.load(), kTills);
        EXPECT_EQ(stored, total);
        EXPECT_EQ(once, total);
    }
    exe_.clear();
}
