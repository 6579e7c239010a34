#include "pos/server_link.h"

#include "pos_transfer/inifile.h"
#include "pos_transfer/instance.h"
#include "pos_transfer/journal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <optional>

#include <cerrno>
#include <csignal>

namespace pos {

namespace {

// How long a start waits for the server to say which set it serves.
constexpr int kStartWaitMs = 10000;

Launcher& launcher()
{
    static Launcher l;
    return l;
}

ProcessLauncher& processLauncher()
{
    static ProcessLauncher l;
    return l;
}

bool alive(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

QString servedByAnotherText(const QString& serving)
{
    const QString set = QFileInfo(serving).absoluteDir().dirName();
    return QStringLiteral("数据传输服务程序已在运行，正在接收账套“%1”的数据（%2），不能同时为本账套接收。\n"
                          "请先退出数据传输服务程序（文件→退出），再按“传输”为本账套启动。")
        .arg(set, QDir::toNativeSeparators(serving));
}

// The database the server of `programFolder` serves once the server holding
// its lock has said so itself: the process started, or the one another
// clerk started at the same moment, which took the lock first. A file left
// by a server killed earlier names a process gone, and is no answer even
// while the new server holds the lock and has not said it yet. Nothing
// when no server runs there once the one started has ended, or after the
// wait.
std::optional<QString> servedAfterStart(const QString& programFolder, qint64 pid)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kStartWaitMs) {
        const bool started = alive(pid);
        const qint64 holder = serverProcess(programFolder);
        const std::optional<ServerAnnouncement> a = readAnnouncement(programFolder);
        if (a && holder != 0 && announcedByHolder(programFolder, *a, holder) && serverProcess(programFolder) == holder)
            return a->database;
        if (!started && holder == 0) return std::nullopt;
        QThread::msleep(10);
    }
    return std::nullopt;
}

// A line's section name when it is a section header.
std::optional<QString> sectionOf(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('[')) return std::nullopt;
    const qsizetype close = t.indexOf(']');
    return QString::fromUtf8(t.mid(1, close < 0 ? -1 : close - 1)).trimmed();
}

bool isKey(const QByteArray& line, const QString& key)
{
    const qsizetype eq = line.indexOf('=');
    return eq > 0 && QString::fromUtf8(line.left(eq)).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

void setIniValue(const QString& folder, const QString& fileName, const QString& section, const QString& key,
                 const QString& value)
{
    const QString path = IniFile(folder, fileName).path();
    QByteArray content;
    if (QFile in(path); in.open(QIODevice::ReadOnly)) content = in.readAll();
    const QByteArray eol = content.contains("\r\n") || content.isEmpty() ? "\r\n" : "\n";
    const QByteArray entry = key.toUtf8() + '=' + value.toUtf8();

    // Lines with their endings, so that the rest is written back byte for byte.
    QList<QByteArray> lines;
    for (qsizetype at = 0; at < content.size();) {
        const qsizetype nl = content.indexOf('\n', at);
        const qsizetype end = nl < 0 ? content.size() : nl + 1;
        lines << content.mid(at, end - at);
        at = end;
    }
    qsizetype insertAt = -1; // after the section's last line
    bool inSection = false, done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        if (const auto s = sectionOf(lines[i])) {
            if (inSection) break;
            inSection = s->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection) insertAt = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (isKey(lines[i], key)) {
            const QByteArray ending = lines[i].endsWith("\r\n") ? "\r\n" : lines[i].endsWith('\n') ? "\n" : "";
            lines[i] = entry + ending;
            done = true;
        } else if (!lines[i].trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (!lines.isEmpty() && !lines.back().endsWith('\n')) lines.back() += eol;
        if (insertAt < 0) lines << '[' + section.toUtf8() + ']' + eol, insertAt = lines.size();
        lines.insert(insertAt, entry + eol);
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(lines.join());
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.commit();
}

void setLauncher(Launcher l) { launcher() = std::move(l); }

void setProcessLauncher(ProcessLauncher l) { processLauncher() = std::move(l); }

QString vStartTransferServer(const QString& programFolder, const QString& productDbPath,
                             const QString& executableFolder)
{
    // The server outlives this program and refuses a second start: one that
    // serves another set would go on storing the tills' sales there while
    // this set's clerk believes them coming here.
    if (const std::optional<QString> serving = runningServerDatabase(programFolder);
        serving && ReceivedJournal::databaseKey(*serving) != ReceivedJournal::databaseKey(productDbPath)) {
        return servedByAnotherText(*serving);
    }
    // A server of another program folder on this set would refuse to start.
    if (const std::optional<QString> other = serverOfSet(productDbPath);
        other && QDir(*other).absolutePath() != QDir(programFolder).absolutePath())
        return servedElsewhereText(productDbPath, *other);
    setIniValue(programFolder, kIniName, QStringLiteral("DATABASE"), QStringLiteral("ProductDatabase"), productDbPath);
    const QString program = QDir(executableFolder).filePath(QStringLiteral("tillvex"));
    const QStringList args{QStringLiteral("--home"), programFolder};
    const QString failed = QStringLiteral("无法启动数据传输服务程序：") + program;
    if (launcher()) return launcher()(program, args) ? QString() : failed;
    qint64 pid = 0;
    if (processLauncher()) pid = processLauncher()(program, args);
    else if (!QProcess::startDetached(program, args, {}, &pid)) pid = 0;
    if (pid <= 0) return failed;
    // Another clerk may have pressed at the same moment: whichever set the
    // one server read is the one it serves, and only its clerk is told so.
    const std::optional<QString> serving = servedAfterStart(programFolder, pid);
    if (!serving) {
        if (const std::optional<QString> other = serverOfSet(productDbPath)) return servedElsewhereText(productDbPath, *other);
        return failed;
    }
    if (ReceivedJournal::databaseKey(*serving) == ReceivedJournal::databaseKey(productDbPath)) return {};
    setIniValue(programFolder, kIniName, QStringLiteral("DATABASE"), QStringLiteral("ProductDatabase"), *serving);
    return servedByAnotherText(*serving);
}

} // namespace pos
