#include "shell/clock.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every folder of the desktop program and its harness. The POS transfer
// server and the two controls are programs of their own with their own
// clocks; tests may compare against the system's date.
const char* const kProgramFolders[] = {"app",      "platform", "shell", "accounts", "settings", "masterdata",
                                       "documents", "stock",   "finance", "pos",    "queries",  "navigation",
                                       "testkit",  "data"};

// The ways code can read the system's date or time of day: Qt, the C and
// C++ libraries, and SQL run by SQLite.
const QRegularExpression kSystemDate(
    QStringLiteral(R"(QDate::currentDate|QDateTime::currentDateTime|QDateTime::currentM?Secs|QTime::currentTime|)"
                   R"(\bstd::time\s*\(|\btime\s*\(\s*(nullptr|NULL|0)\s*\)|\blocaltime|\bgmtime|system_clock|)"
                   R"('now'|\bcurrent_(date|time|timestamp)\b)"),
    QRegularExpression::CaseInsensitiveOption);

QStringList systemDateReads()
{
    QStringList hits;
    for (const char* folder : kProgramFolders) {
        const QString root = QStringLiteral(TOVALIN_SOURCE_DIR "/") + QLatin1String(folder);
        QDirIterator it(root, {"*.cpp", "*.h", "*.sql"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                hits << path + QStringLiteral(": unreadable");
                continue;
            }
            int line = 0;
            while (!f.atEnd()) {
                const QString text = QString::fromUtf8(f.readLine());
                ++line;
                if (kSystemDate.match(text).hasMatch())
                    hits << QStringLiteral("%1:%2: %3").arg(path.mid(int(strlen(TOVALIN_SOURCE_DIR)) + 1)).arg(line)
                                .arg(text.trimmed());
            }
        }
    }
    return hits;
}

} // namespace

// A date a scenario fixes reaches every window only when nothing else asks
// the system: the clock is the one place that does.
TEST(Clock, OnlyTheProgramClockReadsTheSystemDate)
{
    const QStringList hits = systemDateReads();
    QStringList outside;
    for (const QString& h : hits)
        if (!h.startsWith(QLatin1String("shell/clock.cpp:"))) outside << h;
    EXPECT_TRUE(outside.isEmpty()) << outside.join('\n').toStdString();
    // The scan sees the clock's own reads, so it does look where it should.
    EXPECT_FALSE(hits.isEmpty());
}

TEST(Clock, AFixedDayHoldsForDateAndTimeUntilReleased)
{
    shell::setToday(QDate(2024, 2, 29));
    EXPECT_EQ(shell::today(), QDate(2024, 2, 29));
    EXPECT_EQ(shell::now().date(), QDate(2024, 2, 29));
    shell::setToday({});
    EXPECT_NE(shell::today(), QDate(2024, 2, 29));
    EXPECT_EQ(shell::now().date(), shell::today());
}

// The platform's services are the ground floor: the program hands them what
// they need of it (the report its print date), they include nothing above.
TEST(Clock, ThePlatformReachesNothingAboveIt)
{
    const QRegularExpression above(QStringLiteral(R"(#include\s+"(?!platform/)[a-z_]+/)"));
    QStringList hits;
    QDirIterator it(QStringLiteral(TOVALIN_SOURCE_DIR "/platform"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        ++files;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
            if (above.match(line).hasMatch()) hits << f.fileName() + QStringLiteral(": ") + line.trimmed();
    }
    EXPECT_GT(files, 20);
    EXPECT_TRUE(hits.isEmpty()) << hits.join(u'\n').toStdString();
}
