// What the server knows of a product database that is no longer at the
// path it serves: the identity it last read there and the file it read it
// from ("tillvex.seen" in the program folder, readable by its owner only).
// Records received while no file is at the path then name the database
// they came for, so that the set renamed (or moved) takes them and a set
// made later at the path none; the server finds a renamed set beside the
// path by its file, which a rename moves and a copy (a backup) does not
// share. A file that is there but cannot be read (locked) is never named
// by this memory: a clear keeps the file and renews its identity, so only
// reading it tells.
#pragma once

#include <QMutex>
#include <QString>
#include <optional>

namespace pos {

// Which file a path names, so that a file deleted or replaced under the
// same name is told from the one opened, and the set renamed from a copy.
// An inode number is taken again by a file made after the first is gone:
// its birth time tells them apart (where the file system keeps none, or a
// record made before it was kept, it is 0 and the number alone tells).
struct FileIdentity {
    quint64 device = 0, inode = 0;
    qint64 bornSeconds = 0;
    quint32 bornNanoseconds = 0;
    bool valid = false;
    static FileIdentity of(const QString& path);
    // The file an open descriptor names (one opened with O_PATH will do).
    static FileIdentity ofDescriptor(int fd);
    bool bornKnown() const { return bornSeconds != 0 || bornNanoseconds != 0; }
    bool operator==(const FileIdentity& o) const
    {
        return valid == o.valid && device == o.device && inode == o.inode &&
               (!bornKnown() || !o.bornKnown() || (bornSeconds == o.bornSeconds && bornNanoseconds == o.bornNanoseconds));
    }
};

class SeenDatabases {
public:
    explicit SeenDatabases(const QString& programFolder);

    // The database at `key` (a journal's database key) is the file `file`
    // and has `identity`. Nothing is written while the memory is there but
    // cannot be read: it is kept as it is, never written over.
    void remember(const QString& key, const FileIdentity& file, const QString& identity);
    // Whether the memory is there but cannot be read (left so by a run as
    // another user).
    bool unreadable() const;
    // The identity last read at `key`; empty when none was. Asked only
    // when no file is at the path.
    QString lastAt(const QString& key) const;
    // The file it was read from; not valid when none was.
    FileIdentity lastFileAt(const QString& key) const;
    // The identity last read from `file`, wherever it lay, as this memory
    // held it when it was made (before this run read anything); empty when
    // none was. A clear keeps the file and renews its identity: records
    // named by the file alone (received while it was locked) are its
    // database's only while it still has this identity.
    QString identityBeforeOf(const FileIdentity& file) const;

    static inline const QString kFileName = QStringLiteral("tillvex.seen");
    // Databases remembered at most (the most recently read are kept).
    static constexpr int kLimit = 64;

private:
    struct Entry {
        QString identity;
        FileIdentity file;
        QString key;
    };
    QList<Entry> load() const;
    std::optional<Entry> entryAt(const QString& key) const;

    QString path_;
    mutable QMutex mutex_;
    QList<Entry> before_; // as the file was when this memory was made
};

} // namespace pos
