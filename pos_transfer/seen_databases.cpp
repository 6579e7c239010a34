/*
 * Remembers, in a small text file in the program folder, which identity was last read from which
 * database path and from which file on disk. The constructor takes a snapshot of it for
 * identityBeforeOf(), while lookups by path read the file anew under the mutex. remember()
 * rewrites the file as a whole, with the latest change first.
 */
#include "pos_transfer/seen_databases.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace pos {

namespace {

FileIdentity statxOf(int dirFd, const char* path, int flags)
{
    struct statx st{};
    // On failure, such as a missing path, the result keeps its defaults; valid is set only at the
    // end.
    if (::statx(dirFd, path, flags, STATX_INO | STATX_BTIME, &st) != 0) return {};
    FileIdentity file;
    file.device = quint64(::makedev(st.stx_dev_major, st.stx_dev_minor));
    file.inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME) {
        file.bornSeconds = st.stx_btime.tv_sec;
        file.bornNanoseconds = st.stx_btime.tv_nsec;
    }
    file.valid = true;
    return file;
}

} // namespace

// Without flags a symbolic link is followed, so link and target give the same identity.
FileIdentity FileIdentity::of(const QString& path) { return statxOf(AT_FDCWD, QFile::encodeName(path).constData(), 0); }

FileIdentity FileIdentity::ofDescriptor(int fd) { return statxOf(fd, "", AT_EMPTY_PATH); }

SeenDatabases::SeenDatabases(const QString& programFolder) : path_(QDir(programFolder).filePath(kFileName))
{
    before_ = load();
}

// One line a database: identity, device, inode, the file's birth time
// ("seconds.nanoseconds", 0 when not known) and key, separated by tabs (the
// key last, as it may hold anything but a line end). Lines written before
// the birth time was kept have the key fourth: a key is an absolute path,
// which begins with "/" as a birth time never does.
QList<SeenDatabases::Entry> SeenDatabases::load() const
{
    QList<Entry> out;
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() < 4) continue;
        bool devOk = false, inoOk = false, bornOk = true;
        Entry e{QString::fromLatin1(parts[0]), {}, {}};
        e.file.device = parts[1].toULongLong(&devOk);
        e.file.inode = parts[2].toULongLong(&inoOk);
        e.file.valid = true;
        // The key is cut from the line by offset, since it may hold tabs itself. For lengths 2, 1
        // and 2 plus three tabs it starts at 8; a birth field "0.0" and its tab move that to 12.
        qsizetype keyAt = parts[0].size() + parts[1].size() + parts[2].size() + 3;
        if (!parts[3].startsWith('/') && parts.size() > 4) {
            const QList<QByteArray> born = parts[3].split('.');
            bool secOk = false, nsecOk = born.size() < 2;
            e.file.bornSeconds = born[0].toLongLong(&secOk);
            // The part after the dot is a plain count: "17.5" means 5 nanoseconds, not half a
            // second.
            if (born.size() > 1) e.file.bornNanoseconds = born[1].toUInt(&nsecOk);
            bornOk = secOk && nsecOk;
            keyAt += parts[3].size() + 1;
        }
        e.key = QString::fromUtf8(line.mid(keyAt));
        if (devOk && inoOk && bornOk && !e.identity.isEmpty() && !e.key.isEmpty()) out << e;
    }
    return out;
}

void SeenDatabases::remember(const QString& key, const FileIdentity& file, const QString& identity)
{
    if (key.isEmpty() || !file.valid || identity.isEmpty() || key.contains(u'\n')) return;
    QMutexLocker lock(&mutex_);
    // load() gives an empty list for a file it cannot open, and writing that back would lose the
    // other entries.
    if (unreadable()) return;
    QList<Entry> all = load();
    for (const Entry& e : all)
        if (e.key == key && e.file == file && e.file.bornSeconds == file.bornSeconds &&
            e.file.bornNanoseconds == file.bornNanoseconds && e.identity == identity)
            return; // known already
    // One entry per path; the newest goes to the front and the oldest fall off beyond kLimit.
    all.removeIf([&](const Entry& e) { return e.key == key; });
    all.prepend({identity, file, key});
    // Lines go to a temporary file that replaces the old one at commit(), so a broken write leaves
    // the old list.
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly)) return; // only a help: without it locked starts go by the path
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (qsizetype k = 0; k < std::min<qsizetype>(all.size(), kLimit); ++k)
        out.write(all[k].identity.toLatin1() + '\t' + QByteArray::number(all[k].file.device) + '\t' +
                  QByteArray::number(all[k].file.inode) + '\t' + QByteArray::number(all[k].file.bornSeconds) + '.' +
                  QByteArray::number(all[k].file.bornNanoseconds) + '\t' + all[k].key.toUtf8() + '\n');
    if (out.commit()) QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool SeenDatabases::unreadable() const
{
    QFile f(path_);
    return !f.open(QIODevice::ReadOnly) && f.exists();
}

std::optional<SeenDatabases::Entry> SeenDatabases::entryAt(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    for (const Entry& e : load())
        if (e.key == key) return e;
    return std::nullopt;
}

QString SeenDatabases::lastAt(const QString& key) const
{
    const std::optional<Entry> e = entryAt(key);
    return e ? e->identity : QString();
}

QString SeenDatabases::identityBeforeOf(const FileIdentity& file) const
{
    if (!file.valid) return {};
    // Searched by file, not path, so a database renamed on the same file system is still found,
    // while a copy is not.
    for (const Entry& e : before_) // the most recently read first
        if (e.file == file) return e.identity;
    return {};
}

FileIdentity SeenDatabases::lastFileAt(const QString& key) const
{
    const std::optional<Entry> e = entryAt(key);
    return e ? e->file : FileIdentity();
}

} // namespace pos
