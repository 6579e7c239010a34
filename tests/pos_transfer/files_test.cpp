// "Vandrel.INI" read as the tills' platform reads it, and the daily logs.
#include "pos_transfer/inifile.h"
#include "pos_transfer/logfile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the file or replaces its content with exactly these bytes. The ASSERT inside ends this
// helper only, not the test that called it, so after a failed open the test runs on and its own
// checks fail as well.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(IniFile, SectionsAndKeysWithoutRegardToCase)
{
    QTemporaryDir dir;
    // The file name, the section and the keys are written in another case than they are asked for
    // below. The value of 60 letters is there to be cut, and UserName comes twice, differing in
    // case only, to settle which one counts.
    writeFile(dir.filePath(QStringLiteral("vandrel.ini")),
              "[out]\njrqport1=8181abc\nJRQPort2=\n[PROXY]\nProxyServer=" + QByteArray(60, 'h') +
                  "\nUserName=first\nusername=second\n[Database]\nProductDatabase=/data/product.db\n");
    const pos::IniFile ini(dir.path(), pos::kIniName);
    // Only the leading digits count: "8181abc" gives 8181, and the default 81 stays unused because
    // the key is there.
    EXPECT_EQ(ini.getInt(QStringLiteral("OUT"), QStringLiteral("JRQPort1"), 81), 8181);
    EXPECT_EQ(ini.getInt(QStringLiteral("OUT"), QStringLiteral("JRQPort2"), 82), 0); // present but empty
    EXPECT_EQ(ini.getInt(QStringLiteral("OUT"), QStringLiteral("Missing"), 82), 82);
    // The last argument bounds the length, so 49 of the 60 letters come back.
    EXPECT_EQ(ini.getString(QStringLiteral("proxy"), QStringLiteral("proxyserver"), {}, 49), QString(49, u'h'));
    // Of two keys that differ in case only, the first in the file wins.
    EXPECT_EQ(ini.getString(QStringLiteral("PROXY"), QStringLiteral("UserName")), QStringLiteral("first"));
    EXPECT_EQ(ini.getString(QStringLiteral("PROXY"), QStringLiteral("Directory"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(pos::ServerSettings::read(ini).productDatabase, QStringLiteral("/data/product.db"));
}

TEST(IniFile, WithoutTheFileThePortsAre81And82)
{
    QTemporaryDir dir;
    // The folder is empty, so a missing file has to act like a file without keys: no failure, just
    // the defaults.
    const pos::ServerSettings s = pos::ServerSettings::read(pos::IniFile(dir.path(), pos::kIniName));
    EXPECT_EQ(s.port1, 81);
    EXPECT_EQ(s.port2, 82);
    EXPECT_TRUE(s.allowedTills.isEmpty());
}

TEST(LogFile, StartingDeletesTheLogsOfAMonthAgo)
{
    // A log's name is its base followed by month and day, without the year: "JRQ1" and "0205" make
    // JRQ10205.txt. Starting on 5 March deletes the same day of the month before and the two days
    // after it, 0205 to 0207, and leaves 0204 and 0208 on either side. The January case shows the
    // step back over the year's end, to 1210 up to 1212.
    const struct {
        QDate today;
        QStringList deleted, kept;
    } cases[] = {
        {QDate(2025, 3, 5), {"JRQ10205.txt", "JRQ10206.txt", "JRQ10207.txt"}, {"JRQ10204.txt", "JRQ10208.txt", "JRQ10305.txt"}},
        {QDate(2025, 1, 10), {"JRQ11210.txt", "JRQ11211.txt", "JRQ11212.txt"}, {"JRQ11209.txt", "JRQ11213.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("JRQLOG"));
        // The old logs must lie there before the LogFile is made, since constructing it is what
        // deletes them; nothing is printed in this test.
        for (const QString& n : c.deleted + c.kept) writeFile(dir.filePath(QStringLiteral("JRQLOG/") + n), "x");
        pos::LogFile log(dir.path(), QStringLiteral("JRQLOG/JRQ1"), c.today);
        for (const QString& n : c.deleted) EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("JRQLOG/") + n))) << n.toStdString();
        for (const QString& n : c.kept) EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("JRQLOG/") + n))) << n.toStdString();
    }
}

TEST(LogFile, LinesAreTimedAndPrivateAndNeedTheLogFolder)
{
    QTemporaryDir dir;
    // JRQLOG does not exist yet. Printing then drops the line quietly and does not create the
    // file.
    pos::LogFile missing(dir.path(), QStringLiteral("JRQLOG/JRQ1"));
    missing.print(QStringLiteral("nowhere"));
    EXPECT_FALSE(QFile::exists(missing.currentFile()));

    QDir(dir.path()).mkpath(QStringLiteral("JRQLOG"));
    pos::LogFile log(dir.path(), QStringLiteral("JRQLOG/JRQ1"));
    log.print(QStringLiteral("accepted"));
    QFile f(log.currentFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The pattern is anchored at both ends, so the file holds this one line and nothing else. A
    // daily log ends its lines with LF alone, while Receive.txt uses CR LF.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d>accepted\n$")).match(QString::fromUtf8(f.readAll())).hasMatch());
    // Masking with the two read bits leaves the owner's rights out of the comparison: neither the
    // group nor others may read the log.
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST(LogFile, ReceiveTxtKeepsEveryPayloadInOrder)
{
    QTemporaryDir dir;
    // The same payload goes in twice because a repeated one must not be merged with the one before
    // it.
    pos::appendReceiveLog(dir.path(), "1;a;");
    pos::appendReceiveLog(dir.path(), "1;a;");
    QFile f(dir.filePath(QStringLiteral("Receive.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1;a;\r\n1;a;\r\n"));
}

// A line cut off by a kill or a full disk, in a daily log or in
// Receive.txt, is ended before the next start writes: the next line begins
// a line of its own and no stray line end is added.
TEST(LogFile, ALineCutOffIsEndedBeforeTheNextIsWritten)
{
    // The kind decides the path, the call that writes the next line and the line end expected.
    enum Kind { Log, Receive };
    const struct {
        const char* name;
        Kind kind;
        QByteArray before, after; // the file's bytes before the next line is written, and after (new line aside)
    } cases[] = {
        {"log cut inside a line", Log, "10:00:00>accep", "10:00:00>accep\n"},
        {"log whole", Log, "10:00:00>accepted\n", "10:00:00>accepted\n"},
        {"Receive.txt cut inside a line", Receive, "1;a;\r\n1;b", "1;a;\r\n1;b\r\n"},
        {"Receive.txt cut between CR and LF", Receive, "1;a;\r", "1;a;\r\n"},
        {"Receive.txt whole", Receive, "1;a;\r\n", "1;a;\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("JRQLOG"));
        // fileFor gives today's path without constructing a LogFile, so the cut line can be put in
        // place before any log code touches the file.
        const QString path = c.kind == Log ? pos::LogFile::fileFor(dir.path(), QStringLiteral("JRQLOG/JRQ1"), QDate::currentDate())
                                           : QDir(dir.path()).filePath(QStringLiteral("Receive.txt"));
        writeFile(path, c.before);
        if (c.kind == Log) {
            pos::LogFile(dir.path(), QStringLiteral("JRQLOG/JRQ1")).print(QStringLiteral("next"));
        } else {
            // For Receive.txt, ending the cut line is a call of its own that comes before the
            // first append; for a daily log, making the LogFile and printing is enough.
            pos::endCutReceiveLine(dir.path());
            pos::appendReceiveLog(dir.path(), "1;c;");
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith(c.after)) << bytes.toStdString();
        // What follows the mended part must be the new line exactly, which is how a stray line end
        // would show. For "1;a;\r" the mended part is 6 bytes, so the check starts at the seventh
        // and expects "1;c;\r\n".
        const QByteArray added = bytes.mid(c.after.size());
        if (c.kind == Log) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d>next\n$")).match(QString::fromUtf8(added)).hasMatch()) << bytes.toStdString();
        } else {
            EXPECT_EQ(added, QByteArray("1;c;\r\n"));
        }
    }
}

} // namespace
