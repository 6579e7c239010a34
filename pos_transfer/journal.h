// The journal of received records ("Received.jnl"): every record a till
// sends is appended here, numbered, before the writer sees it, so that a
// server killed while records wait (the database busy, the writer behind)
// stores them after its next start. The product database keeps, in the
// writer's own transactions, the number of the last record stored from
// this journal: a record is stored once however often it is read back.
//
// Each read block of records is one write() to the file, so a killed
// process loses none it had journaled. A journal found damaged when it is
// opened (a bad byte, a cut-off tail after a power failure) is set aside
// under another name, never cut: what can still be read from it goes into
// a fresh journal of the same identity, and damage() says what happened.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <vector>

namespace db {
class Database;
}

namespace pos {

class ReceivedJournal {
public:
    // Opens (or creates, readable by the owner only) the journal at `path`.
    explicit ReceivedJournal(const QString& path);
    ~ReceivedJournal();
    ReceivedJournal(const ReceivedJournal&) = delete;
    ReceivedJournal& operator=(const ReceivedJournal&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const QString& error() const { return error_; }
    // Names this journal in the product database's mark of what is stored.
    const QString& id() const { return id_; }

    // Appends a payload; its number, or 0 when it could not be written.
    quint64 append(const QByteArray& payload);
    // Appends the payloads with one write(); the number of the first (the
    // others follow it), or 0 when they could not be written.
    quint64 append(const QList<QByteArray>& payloads);

    // Number of the first record the file holds and of the next one to come.
    quint64 firstNumber() const;
    quint64 nextNumber() const;
    // The next number when the file was opened: records numbered from it on
    // were received by this run, so none of them can have been stored before.
    quint64 numberAtOpen() const { return numberAtOpen_; }
    // What was wrong with the file when it was opened and where it was set
    // aside, for the log; empty when it was whole.
    const QString& damage() const { return damage_; }

    struct Entry {
        quint64 number;
        QByteArray payload;
    };
    // Up to `max` records from number `from` on.
    std::vector<Entry> read(quint64 from, std::size_t max);

    // Starts the file afresh (numbering goes on) once every record in it
    // is stored and it has grown past `minBytes`.
    void restartIfStored(quint64 storedUpTo, qint64 minBytes = 1 << 20);
    // Goes on under a new identity, which has no mark of what is stored,
    // holding only the records received since the open, under their numbers
    // (see storedmark::follow).
    bool renew();

    static inline const QString kFileName = QStringLiteral("Received.jnl");

private:
    bool load();
    bool create(quint64 firstNumber, const QByteArray& entries = {}, quint64 count = 0);
    // Keeps the damaged file under a dated name beside the journal and
    // writes what could be read from it as the journal anew.
    bool setAside(const QString& what, quint64 first, const QByteArray& entries, int recovered, int lost);

    QString path_;
    QString id_;
    QString error_;
    QString damage_;
    mutable QMutex mutex_;
    int fd_ = -1;
    quint64 first_ = 1;
    quint64 next_ = 1;
    qint64 size_ = 0;
    qint64 headerSize_ = 0;
    quint64 numberAtOpen_ = 1;
    // Where the last read() stopped, so the next one need not scan again.
    quint64 hintNumber_ = 0;
    qint64 hintOffset_ = 0;
};

// The product database's record of what has been stored from each journal.
namespace storedmark {
// Creates its table when missing (inside the caller's transaction).
void prepare(db::Database& db);
// Number of the last record stored from the journal `id`; 0 for none.
quint64 load(db::Database& db, const QString& id);
void save(db::Database& db, const QString& id, quint64 number);
// Compares the journal with its mark before a run stores anything. A mark
// at or past numberAtOpen() means the file lost its last records after they
// were stored (a power failure): every record it held at the open is stored,
// and the numbers it gives from there on are ones a later start would take
// for stored. It then goes on under a new identity (renew()). The note for
// the log when the journal lost its tail, else empty. Reads only: a
// database another program is writing can be read all the same.
QString follow(db::Database& db, ReceivedJournal& journal);
} // namespace storedmark

} // namespace pos
