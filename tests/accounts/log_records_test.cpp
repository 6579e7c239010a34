// The two logs of one record a line, the failure log and the operation log,
// when the disk fills under a record or a kill cut one off: no record runs
// on into the next, and the clerk is told of the full disk in Chinese.
#include "accounts/account_sets.h"
#include "accounts/operation_log.h"
#include "platform/db/failure.h"
#include "shell/connections.h"
#include "testkit/fixture.h"
#include "testkit/room.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <functional>

namespace {

class LogRecordsTest : public testkit::TovalinTest {
protected:
    QString file(const QString& name) const { return QDir(fx.programFolder()).filePath(name); }
    QStringList lines(const QString& path) const
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n');
    }
};

} // namespace

// Each log, and each way its last record was cut short (no room at all,
// room for part of the record, a kill in the middle of it): the records
// written before and after stand each on a line of its own, a cut one
// either taken out again or ended, never joined to the next.
TEST_F(LogRecordsTest, ARecordCutShortNeverRunsOnIntoTheNext)
{
    const QString when = QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\t");
    const struct Log {
        const char* name;
        QString path;
        std::function<bool(const QString&)> write; // one record naming the text; false when it was refused
        QString record;                            // a record of the text, after its date, as a pattern
    } logs[] = {
        {"failure log", file(shell::kFailureLog),
         [](const QString& text) {
             const QString log = db::failureLog();
             const qint64 before = QFileInfo(log).size();
             db::logFailure(text, QStringLiteral("database or disk is full [INSERT INTO t]"));
             return QFileInfo(log).size() > before;
         },
         QStringLiteral("%1\\tdatabase or disk is full \\[INSERT INTO t\\]")},
        {"operation log", file(QStringLiteral("zhangtaotxt.txt")),
         [this](const QString& text) {
             return accounts::OperationLog(fx.programFolder()).append(text, QStringLiteral("总店"), QStringLiteral("admin")).isEmpty();
         },
         QStringLiteral("%1\\t总店\\tadmin")},
    };
    enum Cut { NoRoom, PartOfARecord, Killed };
    const struct {
        const char* name;
        Cut cut;
    } cuts[] = {{"no room at all", NoRoom}, {"room for part of the record", PartOfARecord}, {"killed inside it", Killed}};
    for (const Log& log : logs) {
        for (const auto& c : cuts) {
            SCOPED_TRACE(std::string(log.name) + ", " + c.name);
            QFile::remove(log.path);
            ASSERT_TRUE(log.write(QStringLiteral("第一条记录")));
            const qint64 size = QFileInfo(log.path).size();
            QStringList expected{log.record.arg(QStringLiteral("第一条记录"))};
            if (c.cut == Killed) {
                QFile f(log.path);
                ASSERT_TRUE(f.open(QIODevice::Append));
                f.write(QStringLiteral("2026-12-28 20:20:08\t记帐失败，单据和库").toUtf8());
                expected << QStringLiteral("2026-12-28 20:20:08\\t记帐失败，单据和库");
            } else {
                const testkit::RoomUpTo room(size + (c.cut == PartOfARecord ? 12 : 0));
                EXPECT_FALSE(log.write(QStringLiteral("第二条记录")));
            }
            ASSERT_TRUE(log.write(QStringLiteral("第三条记录")));
            expected << log.record.arg(QStringLiteral("第三条记录"));

            const QStringList got = lines(log.path);
            if (got.size() != expected.size() + 1) {
                ADD_FAILURE() << "lines: " << got.join(u'\n').toStdString();
                continue;
            }
            EXPECT_EQ(got.last(), QString()) << "the last record ends its line";
            for (qsizetype i = 0; i < expected.size(); ++i) {
                const QString pattern = (c.cut == Killed && i == 1 ? QString() : when) + expected[i];
                EXPECT_TRUE(QRegularExpression(u'^' + pattern + u'$').match(got[i]).hasMatch()) << got[i].toStdString();
            }
        }
    }
}

// A set chosen while the disk has no room for its log line: the choice is
// made, and the clerk is told in Chinese that the line could not be written
// for a full disk; no path, no English.
TEST_F(LogRecordsTest, AnOperationWhoseLogLineFindsNoRoomIsDoneAndSaysTheDiskIsFull)
{
    accounts::AccountSets sets(shell::baseDb(), fx.programFolder());
    // A log longer than the set list and its log will grow in the choice:
    // only the log's line finds the disk full.
    const QString log = file(QStringLiteral("zhangtaotxt.txt"));
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray line = "2026-01-01 09:00:00\t选择账套\t总店\tadmin\n";
        for (int i = 0; i < (4 << 20) / line.size(); ++i) f.write(line);
    }
    const qint64 size = QFileInfo(log).size();
    QString told;
    {
        const testkit::RoomUpTo room(size + 5);
        told = sets.choose(testkit::kSetName);
    }
    EXPECT_EQ(told, QStringLiteral("操作已完成，但操作日志无法写入：磁盘已满，请腾出磁盘空间。"));
    EXPECT_EQ(QFileInfo(log).size(), size);
    EXPECT_EQ(shell::baseDb().value("SELECT flag FROM zhangtao WHERE name = ?", {testkit::kSetName}).toString(), "选定");
}

// Two programs whose set operations end at the same moment, round after
// round (one a few ms after the other), one of them slow to put its copy in
// place: the day's copy holds
// every line of the log, the other program's too.
TEST_F(LogRecordsTest, TheDaysCopyHoldsBothProgramsLinesWhenTheirOperationsEndTogether)
{
    const accounts::OperationLog log(fx.programFolder());
    const QString copy = log.datedCopyPath(QDate(2026, 12, 29));
    int short_ = 0;
    for (int round = 0; round < 80; ++round) {
        QProcess programs[2];
        for (int p = 0; p < 2; ++p) {
            // The second ends up to 2 ms after the first, which is slow to
            // put its copy in place.
            const QString late = QString::number(p == 0 ? 0 : round % 3), slow = p == 0 ? "4" : "0";
            programs[p].start(QStringLiteral(LOG_LINE_EXE),
                              {fx.programFolder(), QStringLiteral("店%1-%2").arg(round).arg(p), late, slow});
            ASSERT_TRUE(programs[p].waitForReadyRead(10000));
        }
        for (QProcess& program : programs) { // both end together
            program.write("\n");
            ASSERT_TRUE(program.waitForBytesWritten(10000));
        }
        for (QProcess& program : programs) {
            ASSERT_TRUE(program.waitForFinished(10000));
            ASSERT_EQ(program.exitCode(), 0);
        }
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (QString::fromUtf8(f.readAll()) != log.text()) ++short_;
    }
    EXPECT_EQ(short_, 0) << "rounds whose copy lacks lines of the log";
    EXPECT_EQ(log.text().count(u'\n'), 160);
}
