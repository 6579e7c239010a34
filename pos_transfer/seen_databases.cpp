#include "pos_transfer/seen_databases.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

namespace pos {

FileIdentity FileIdentity::of(const QString& path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {quint64(st.st_dev), quint64(st.st_ino), true};
}

SeenDatabases::SeenDatabases(const QString& programFolder) : path_(QDir(programFolder).filePath(kFileName)) {}

// One line a database: identity, device, inode and key, separated by tabs
// (the key last, as it may hold anything but a line end).
QList<SeenDatabases::Entry> SeenDatabases::load() const
{
    QList<Entry> out;
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() < 4) continue;
        bool devOk = false, inoOk = false;
        Entry e{QString::fromLatin1(parts[0]), {parts[1].toULongLong(&devOk), parts[2].toULongLong(&inoOk), true},
                QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3))};
        if (devOk && inoOk && !e.identity.isEmpty() && !e.key.isEmpty()) out << e;
    }
    return out;
}

void SeenDatabases::remember(const QString& key, const FileIdentity& file, const QString& identity)
{
    if (key.isEmpty() || !file.valid || identity.isEmpty() || key.contains(u'\n')) return;
    QMutexLocker lock(&mutex_);
    QList<Entry> all = load();
    for (const Entry& e : all)
        if (e.key == key && e.file == file && e.identity == identity) return; // known already
    all.removeIf([&](const Entry& e) { return e.key == key; });
    all.prepend({identity, file, key});
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly)) return; // only a help: without it locked starts go by the path
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (qsizetype k = 0; k < std::min<qsizetype>(all.size(), kLimit); ++k)
        out.write(all[k].identity.toLatin1() + '\t' + QByteArray::number(all[k].file.device) + '\t' +
                  QByteArray::number(all[k].file.inode) + '\t' + all[k].key.toUtf8() + '\n');
    if (out.commit()) QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString SeenDatabases::lastAt(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    for (const Entry& e : load())
        if (e.key == key) return e.identity;
    return {};
}

} // namespace pos
