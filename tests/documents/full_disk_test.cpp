// A posting that fails for want of room on the disk: the account set lives
// on a small file system of its own (a tmpfs), filled up but for a few MB,
// and a purchase of many lines writes more log than that at its commit.
// The failed posting leaves every table as it was, another program and the
// program's next start open the set while the disk is still full, and the
// clerk is told the disk is full, as when a set cannot be opened for it. Mounting needs the right to mount; without
// it the test is skipped.
#include "documents/document_service.h"
#include "documents/purchase.h"
#include "platform/db/database.h"
#include "shell/connections.h"
#include "testkit/cells.h"
#include "testkit/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <sys/mount.h>

using namespace documents;

namespace {

constexpr int kLines = 150000;
constexpr qint64 kRoom = 20 * 1024 * 1024; // left free: less than the posting's log

class FullDiskTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mountPoint_.isValid());
        // A set on the mounted file system, copied from the fixture's.
        shell::closeDatabases();
        disk_ = mountPoint_.filePath(QStringLiteral("disk"));
        QDir().mkpath(disk_);
        if (::mount("tovalin-full-disk", QFile::encodeName(disk_).constData(), "tmpfs", 0, "size=256m") != 0)
            GTEST_SKIP() << "cannot mount a small file system here";
        mounted_ = true;
        std::filesystem::copy(fx.programFolder().toStdString(), disk_.toStdString(),
                              std::filesystem::copy_options::recursive);
        shell::setProgramFolder(disk_);
        shell::enterAccountSet(testkit::kSetName);
    }
    void TearDown() override
    {
        shell::closeDatabases();
        if (mounted_ && ::umount2(QFile::encodeName(disk_).constData(), MNT_DETACH) != 0)
            ADD_FAILURE() << "the small file system stays mounted at " << disk_.toStdString();
    }

    // An entered purchase of kLines lines, each of a barcode of its own.
    qint64 bigPurchase()
    {
        DocumentService svc(fx.main(), fx.product(), purchaseKind());
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, QStringLiteral("1|甲供应商"));
        fx.addArticle(QStringLiteral("F0"), QStringLiteral("衬衫"), QStringLiteral("10.00"), QStringLiteral("6.00"));
        svc.writeLine(no1, {QStringLiteral("1|甲供应商"), QStringLiteral("F0"), QStringLiteral("6"), QStringLiteral("2")});
        db::Transaction tx(fx.main());
        fx.main().run(QStringLiteral("INSERT INTO cycg_input SELECT no1, barcode || n, idname, price, amount1, summoneny, "
                                     "m_huohao, m_year, m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, "
                                     "m_define3 FROM cycg_input, (WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                     "FROM r WHERE n < ?) SELECT n FROM r) WHERE no1 = ?"),
                      {kLines - 1, QString::number(no1)});
        tx.commit();
        for (db::Database* d : {&fx.main(), &fx.product()}) d->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return no1;
    }
    // Takes all but `room` bytes of the file system.
    void fillUp(qint64 room, const QString& name = QStringLiteral("filler"))
    {
        QFile filler(QDir(disk_).filePath(name));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        qint64 left = available() - room;
        const QByteArray block(1024 * 1024, '\1');
        while (left > 0) {
            const qint64 n = std::min<qint64>(left, block.size());
            ASSERT_EQ(filler.write(block.constData(), n), n);
            left -= n;
        }
        ASSERT_TRUE(filler.flush());
    }
    qint64 available() const { return QStorageInfo(disk_).bytesAvailable(); }
    // The set's files as they are now, kept aside and put back.
    void keep()
    {
        shell::closeDatabases();
        for (const QString& f : setFiles()) QFile::copy(f, f + QStringLiteral(".kept"));
        shell::enterAccountSet(testkit::kSetName);
    }
    void putBack()
    {
        shell::closeDatabases();
        for (const QString& f : setFiles()) {
            for (const char* suffix : {"-wal", "-shm", ""}) QFile::remove(f + QLatin1String(suffix));
            QFile::rename(f + QStringLiteral(".kept"), f);
        }
        shell::enterAccountSet(testkit::kSetName);
    }
    // The bytes of both files' logs and their indexes.
    qint64 logBytes() const
    {
        qint64 n = 0;
        for (const QString& f : setFiles())
            for (const char* suffix : {"-wal", "-shm"}) n += QFileInfo(f + QLatin1String(suffix)).size();
        return n;
    }
    QStringList setFiles() const
    {
        const QDir set(QDir(disk_).filePath(QStringLiteral("data/") + testkit::kSetName));
        return {set.filePath(testkit::kSetName + QStringLiteral(".db")), set.filePath(QStringLiteral("product.db"))};
    }
    testkit::Tables tables() { return testkit::readTables({{"main", &fx.main()}, {"product", &fx.product()}}); }

    // Another program enters the set and takes both files' write lock.
    void anotherProgramOpens()
    {
        QProcess p;
        p.start(QStringLiteral(KILL_AT_STATEMENT_EXE), {disk_, testkit::kSetName, QStringLiteral("hold"), QStringLiteral("0")});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().startsWith("held"));
    }

    QTemporaryDir mountPoint_;
    QString disk_;
    bool mounted_ = false;
};

TEST_F(FullDiskTest, AFailedPostingLeavesTheSetAsItWasAndOpenable)
{
    const qint64 no1 = bigPurchase();
    const testkit::Tables before = tables();
    // What the posting takes of the disk (its logs and their indexes), with
    // room enough; then the same posting with room for all but the last
    // step of the log's index.
    keep();
    const qint64 logs = logBytes();
    DocumentService(fx.main(), fx.product(), purchaseKind()).vPostDocument(no1, QDate(2026, 3, 1));
    const qint64 taken = logBytes() - logs;
    putBack();
    fillUp(taken - 16 * 1024);

    QString message;
    try {
        DocumentService(fx.main(), fx.product(), purchaseKind()).vPostDocument(no1, QDate(2026, 3, 1));
        ADD_FAILURE() << "the posting found room on a full disk";
    } catch (const db::DbError& e) {
        message = db::causeText(e);
    }
    // SQLite calls this one an I/O error: the log's index could not grow.
    EXPECT_EQ(message, db::kDiskFull);
    EXPECT_EQ(testkit::differences(tables(), before, "after", "before").toStdString(), "");
    // The rolled-back pages are out of the log while the program still can.
    EXPECT_EQ(QFileInfo(setFiles().first() + QStringLiteral("-wal")).size(), 0);

    // The disk is still full.
    anotherProgramOpens();
    shell::closeDatabases();
    shell::enterAccountSet(testkit::kSetName);
    EXPECT_EQ(testkit::differences(tables(), before, "restarted", "before").toStdString(), "");

    // With no room at all the set cannot be opened, and the clerk is told why.
    shell::closeDatabases();
    fillUp(0, QStringLiteral("filler2"));
    try {
        fx.main();
        ADD_FAILURE() << "the set opened on a disk without room";
    } catch (const db::DbError& e) {
        EXPECT_EQ(db::causeText(e), db::kDiskFull) << e.what();
    }
}

} // namespace
