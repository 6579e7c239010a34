// What the server knows of a product database it cannot read: which file a
// path names (device and inode, kept while another program holds the file
// locked), and the identity it read from that file on an earlier start
// ("tillvex.seen" in the program folder, readable by its owner only). Records
// received while the database is locked then name the database they came
// for, so that a set renamed, cleared or made again before it is read
// never takes them by its path alone.
#pragma once

#include <QMutex>
#include <QString>

namespace pos {

// Which file a path names, so that a file deleted or replaced under the
// same name is told from the one opened.
struct FileIdentity {
    quint64 device = 0, inode = 0;
    bool valid = false;
    static FileIdentity of(const QString& path);
    bool operator==(const FileIdentity&) const = default;
};

class SeenDatabases {
public:
    explicit SeenDatabases(const QString& programFolder);

    // The database at `key` (a journal's database key) is the file `file`
    // and has `identity`.
    void remember(const QString& key, const FileIdentity& file, const QString& identity);
    // The identity last read at `key`, when that path still names the same
    // file; empty otherwise.
    QString identityAt(const QString& key, const FileIdentity& file) const;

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

    QString path_;
    mutable QMutex mutex_;
};

} // namespace pos
