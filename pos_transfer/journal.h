// The journals of received records: every record a till sends is appended
// to one, numbered, before the writer sees it, so that a server killed
// while records wait (the database busy or out of reach, the writer
// behind) stores them after a later start. A journal belongs to the one
// product database it was received for, named in its header, and to one
// run of the server: each start begins a journal of its own
// ("Received.<time>.jnl" in the program folder), so that its numbers never
// meet a mark of what is stored that another run wrote. A database is
// named by its identity (platform/db/identity.h), not by its path: the
// records follow it when its set is renamed, and never go into a cleared
// database or a new one made under its name. The product database keeps,
// in the writer's own transactions, the number of the last record stored
// from each journal: a record is stored once however often it is read
// back, and never into a database it was not received for.
//
// Each read block of records is one write() to the file, so a killed
// process loses none it had journaled. A journal found damaged when it is
// opened (a bad byte, a cut-off tail after a power failure) is set aside
// under another name, never cut: what can still be read from it goes into
// a fresh journal of the same identity, and damage() says what happened.
// One that cannot be read (its mode, a later release's header) is kept as
// it is, never taken for no journal (kept()); one an earlier release set
// aside because it could not read this one's header is taken back when it
// reads whole (takenBack()).
#pragma once

#include "pos_transfer/seen_databases.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace pos {

class ReceivedJournal {
public:
    // Whom a journal's records belong to.
    enum class Owner : quint8 {
        Identity, // the database of identity(), wherever it lies
        // The database at database(), whose identity could not be read
        // when they came: in the run that received them, the one the writer
        // reaches there; later, the database of identity() (the identity
        // last read from that same file on an earlier start) by the rule of
        // Identity, or, when none was known, the first one found there.
        AtPath,
        Unnamed, // received while no database was named: the first one served
        // A journal of an older format: a database (at database(), when it
        // names one) that holds a mark of it, so has stored from it before.
        Marked,
        // The database file file() at database() when they came, whose
        // identity could not be read (another program held it locked): that
        // file wherever it now lies, whatever its identity (a clear keeps
        // the file, a rename moves it), never a copy of it.
        File,
    };

    // Opens the journal at `path`, or creates it (readable by the owner
    // only) for the product database of identity `identity` (hex; empty
    // when not known) in the file `file` found at `database`, numbering
    // from `firstNumber`; with `identityRead` false the identity is only
    // the one last read there (Owner::AtPath), or, when none is given but
    // the file, the records are that file's (Owner::File). An existing file
    // is narrowed to its owner.
    explicit ReceivedJournal(const QString& path, const QString& identity = {}, const QString& database = {},
                             quint64 firstNumber = 1, bool identityRead = true, const FileIdentity& file = {});
    ~ReceivedJournal();
    ReceivedJournal(const ReceivedJournal&) = delete;
    ReceivedJournal& operator=(const ReceivedJournal&) = delete;

    // A new journal for this run of the server, in `folder`, under a name
    // no other journal has.
    static std::unique_ptr<ReceivedJournal> begin(const QString& folder, const QString& identity,
                                                  const QString& database, quint64 firstNumber,
                                                  bool identityRead = true, const FileIdentity& file = {});
    // The journals in `folder`, oldest first (by their first numbers),
    // damaged ones set aside as on any open. Leftovers of an interrupted
    // rewrite ("….new") are removed: the file they were to replace is whole.
    static std::vector<std::unique_ptr<ReceivedJournal>> openAll(const QString& folder);
    // Why it is kept as it is, its records not read (it cannot be read, or
    // a later release wrote it), for the log; empty when it was read.
    const QString& kept() const { return kept_; }
    // Whether it was set aside as damaged by an earlier release that could
    // not read it, and is whole: its records are stored as any journal's.
    bool takenBack() const { return takenBack_; }
    // Kept only because the file could not be opened (a mode that keeps
    // this user out): worth trying again while the server runs.
    bool unopened() const { return unopened_; }
    // Whether its records were read (or it was made here).
    bool readable() const { return readable_; }
    // Opens the journal at `path` again as openAll() opens what it finds
    // there (one set aside as damaged is only read, when whole).
    static std::unique_ptr<ReceivedJournal> reopen(const QString& path);
    // What the log says of it as found: its damage, why it is kept unread,
    // why it is not written, that it was taken back.
    QStringList foundNotes() const;
    // The form of a database path the journals keep and compare: one for
    // every spelling of the path ("./" in it, a symbolic link to a folder).
    static QString databaseKey(const QString& path);

    bool isOpen() const { return fd_ >= 0; }
    // Not made for a cause other than its disk's room (its folder not
    // writable, say): waiting for room would not mend it.
    bool unmadeButForRoom() const;
    const QString& error() const { return error_; }
    const QString& path() const { return path_; }
    QString fileName() const;
    // Names this journal in the product database's mark of what is stored.
    const QString& id() const { return id_; }
    Owner owner() const { return owner_; }
    // The identity of the product database its records were received for
    // (Owner::Identity), the one last read at its path (Owner::AtPath, empty
    // when none was known), else empty.
    const QString& identity() const { return identity_; }
    // The path of that database when they came; empty when none was named.
    const QString& database() const { return database_; }
    // The database's file: the one its identity was read from (also for
    // Owner::AtPath, the file last read at the path) or the one locked
    // (Owner::File); not valid when not known (journals of older formats).
    const FileIdentity& file() const { return file_; }
    // Makes the journal one of the database of `identity` in `file` (now at
    // `database`), keeping its records and numbers: before a writer stores
    // from one that named none, so that it never goes to another later.
    bool belongTo(const QString& identity, const QString& database, const FileIdentity& file);

    // Appends a payload; its number, or 0 when it could not be written.
    quint64 append(const QByteArray& payload);
    // Appends the payloads with one write(); the number of the first (the
    // others follow it), or 0 when they could not be written.
    quint64 append(const QList<QByteArray>& payloads);

    // Whether the next read block of the tills can be journaled: the file
    // keeps kRoom bytes set aside on its disk beyond its end (where the
    // file system can), and its last write went through. A full disk makes
    // it false; tryRoom() looks again (and makes a journal that could not
    // be created at first).
    bool hasRoom() const;
    bool tryRoom();
    // Twice what a read block of 64 KiB can grow to as records (the
    // smallest record stored, "1;", takes 14 bytes for its frame's 7).
    static constexpr qint64 kRoom = 256 * 1024;

    // Number of the first record the file holds and of the next one to come.
    quint64 firstNumber() const;
    quint64 nextNumber() const;
    // What was wrong with the file when it was opened and where it was set
    // aside, for the log; empty when it was whole.
    const QString& damage() const { return damage_; }

    struct Entry {
        quint64 number;
        QByteArray payload;
    };
    // Up to `max` records from number `from` on.
    std::vector<Entry> read(quint64 from, std::size_t max);

    // Starts the file afresh in place (numbering goes on) once every
    // record in it is stored and it has grown past `minBytes`, or its disk
    // has no room. The cause when it cannot, the first time only (until it
    // can again); else empty.
    QString restartIfStored(quint64 storedUpTo, qint64 minBytes = 1 << 20);
    // Deletes the file once every record in it is stored.
    bool remove();
    // A locked start while the set was being cleared marks its journal (a
    // file beside it): its records came for the set as the clear leaves it,
    // so the identity the clear renews takes them. Without the mark, a
    // journal named by its file alone waits once the file's identity has
    // changed.
    bool markMadeDuringClear();
    bool madeDuringClear() const;

    // The journal of servers before journals belonged to a database.
    static inline const QString kFileName = QStringLiteral("Received.jnl");

private:
    struct TakeBack {};
    // A journal set aside as damaged, read only when it is whole.
    ReceivedJournal(const QString& path, TakeBack);
    // Reads the file at path_; false when there is none (else it is read,
    // set aside, or kept: kept_). `takingBack`: read it only, when whole.
    bool load(bool takingBack);
    // Sets the damaged file aside; where that fails, keeps it (kept_).
    bool setAsideOrKeep(const QString& what, quint64 first, const QByteArray& entries, int recovered, int lost);
    // Sets kRoom bytes aside beyond the end (caller holds the mutex).
    void keepRoom();
    bool create(quint64 firstNumber, const QByteArray& entries = {}, quint64 count = 0);
    // Keeps the damaged file under a dated name beside the journal and
    // writes what could be read from it as the journal anew.
    bool setAside(const QString& what, quint64 first, const QByteArray& entries, int recovered, int lost);

    QString path_;
    QString id_;
    Owner owner_ = Owner::Identity;
    QString identity_;
    FileIdentity file_;
    QString database_;
    QString error_;
    QString damage_;
    QString kept_;
    mutable QMutex mutex_;
    int fd_ = -1;
    quint64 first_ = 1;
    quint64 next_ = 1;
    qint64 size_ = 0;
    qint64 headerSize_ = 0;
    bool room_ = false;
    bool canSetAside_ = true; // the file system sets space aside (fallocate)
    bool unmade_ = false;     // could not be created: tryRoom() makes it
    int unmadeCause_ = 0;     // errno of the last try to create it
    bool readable_ = false;   // its records read or written (it may not be writable)
    bool takenBack_ = false;
    bool unopened_ = false;
    bool restartFailing_ = false;
    bool cutUnfinished_ = false; // its records cut, its header not yet rewritten
    // Where the last read() stopped, so the next one need not scan again.
    quint64 hintNumber_ = 0;
    qint64 hintOffset_ = 0;
    std::map<quint64, qint64> blocks_; // where each appended block begins: first number, offset
};

} // namespace pos
