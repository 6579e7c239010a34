// The worker threads of the server: the record writer, which stores the
// queued till records (with its checkpoints beside it), and the rebroadcast,
// which passes the card changes in Transmit_Temp on to the shops of the
// first port. Each opens its own connection to the product database on its
// own thread.
#pragma once

#include "platform/db/set_usage.h"
#include "pos_transfer/codec.h"
#include "pos_transfer/journal.h"
#include "pos_transfer/stored_mark.h"
#include "pos_transfer/seen_databases.h"

#include <QAtomicInteger>
#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Database;
class DbError;
}

namespace pos {

class LogFile;
class RecordQueue;
class ReceivedJournal;
struct QueuedRecord;

// A stop request that also ends a sleep early, and a wake-up for idle waits.
class Signal {
public:
    // Sleeps up to `ms`; returns early on stop or wake.
    void sleepFor(int ms);
    void wake();
    void requestStop();
    bool stopRequested() const;

private:
    mutable QMutex mutex_;
    QWaitCondition cond_;
    bool stop_ = false;
    bool woken_ = false;
};

// Opens the product database, retrying while it cannot be opened (the
// reason is logged once per failure streak). Null when stopped first.
// `usage`, when given, is made to hold the database's account set first;
// `failed`, when given, is set to 1 at the first failure.
std::unique_ptr<db::Database> openProductDb(const QString& path, LogFile* log, Signal& signal,
                                            int busyTimeoutMs = 5000, db::SetUsage* usage = nullptr,
                                            QAtomicInt* failed = nullptr);

// How the server names itself to those who ask who holds a set.
inline const QString kProgramName = QStringLiteral("Tillvex");

// Copies what the writer committed into the database file, on a
// connection of its own: a checkpoint waits for the disk twice, and done
// by the writer after a commit it would hold every till's next records
// behind those of the till that filled the log.
class CheckpointThread : public QThread {
public:
    CheckpointThread(QString dbPath, LogFile* log);
    ~CheckpointThread() override;

    void stop();

    static constexpr int kIntervalMs = 100;

protected:
    void run() override;

private:
    QString dbPath_;
    LogFile* log_;
    Signal signal_;
};

// Why the writer cannot store: another program holds the write lock, the
// database is not found (its folder gone, the file deleted or replaced
// while served), the file is not a database, none is set in the INI, its
// disk is full, or another failure (the log has SQLite's text).
enum class StoreHold { None, Busy, NotFound, NotADatabase, NotSet, DiskFull, Failing };
// The cause of a failure of the database at `path`.
StoreHold storeHoldOf(const db::DbError& e, const QString& path);

class WriterThread : public QThread {
public:
    // `afterStore` runs on this thread after records were stored (the
    // number stored, and whether any of them queued a rebroadcast).
    // `journal` (may be null) is where the queued records were journaled.
    WriterThread(QString dbPath, RecordQueue& queue, ReceivedJournal* journal, LogFile* log,
                 std::function<void(int, bool)> afterStore = {});
    ~WriterThread() override;

    // Stops after the records already queued are written, or after
    // `drainLimitMs` of failing to write them (then logged as not stored).
    void stop(int drainLimitMs = 30000);
    quint64 stored() const { return stored_.loadRelaxed(); }
    // Journals of earlier runs, oldest first: once the database is open,
    // those whose records belong to it are stored (what they hold that is
    // not stored yet) before the queue, each file removed once it is; the
    // others are kept for their own database (set before start).
    void setBacklog(std::vector<std::unique_ptr<ReceivedJournal>> journals);
    // Journals of earlier runs that could not be opened at the start (their
    // mode keeps this user out), by path: tried again every
    // kUnopenedRetryMs while the database is served; each read joins the
    // backlog when its records are this database's. `read` is told each
    // path once it has been read, or is gone (set before start).
    void setUnopened(QStringList paths, std::function<void(const QString&)> read);
    static constexpr qint64 kUnopenedRetryMs = 3000;
    // The served set, held already by the caller (set before start).
    void holdSet(db::SetUsage usage) { usage_ = std::move(usage); }
    // Whether every record of this run's journal is stored (after the
    // thread has finished).
    bool storedAllOfJournal() const;
    // The number of the last record of this run's journal stored so far.
    quint64 storedUpTo() const { return storedUpTo_.loadAcquire(); }
    // Whether the writer cannot store now (the database busy, locked, not
    // there or no longer the one served): what comes waits in the journal.
    // A transaction that has waited kBusyAfterMs for another program's
    // lock counts, long before the busy timeout gives up on it.
    bool blocked() const { return blockedBecause() != StoreHold::None; }
    // Why: each cause is told in its own words.
    StoreHold blockedBecause() const;
    static constexpr qint64 kBusyAfterMs = 1000;
    // Whether the served database's identity has been read and this run's
    // journal named by it.
    bool identityRead() const { return identityRead_.loadAcquire() != 0; }
    // How long one statement waits for another writer (set before start).
    void setBusyTimeout(int ms) { busyTimeoutMs_ = ms; }
    // Where the identity read from the served database is remembered for
    // starts that cannot read it (set before start; may be null).
    void setSeen(SeenDatabases* seen) { seen_ = seen; }
    // Asked once the database is open, before anything is stored: whether
    // this server may serve its set (it takes the set then); false when
    // another server serves it, and nothing is stored in this run (set
    // before start).
    void setSetTaker(std::function<bool()> take) { takeSet_ = std::move(take); }

    static constexpr std::size_t kBatch = 200;

protected:
    void run() override;

private:
    bool writeBatch(db::Database& db, bool draining);
    // Leaves the checkpoints of `db` to a thread of their own.
    void checkpointElsewhere(db::Database& db);
    // Stores the records not stored before (by their journal numbers), all
    // or none; returns how many were stored, nullopt when the database is
    // no longer the one opened. `batch` is cut to the records taken when
    // the queue ends it early (RecordQueue::cutAfter).
    std::optional<std::size_t> storeOnce(db::Database& db, std::vector<QueuedRecord>& batch, QStringList* notes);
    // Stores a batch of the oldest journal of the backlog; false when the
    // database failed.
    bool replayBacklog(db::Database& db);
    // One open attempt for each unopened journal, every kUnopenedRetryMs.
    void retryUnopened();
    // Reads the identity of the database just opened and sorts the
    // journals by it: this run's is made the database's when it could not
    // name it at the start, and only the backlog's journals whose records
    // belong to it stay in the backlog. False when the database failed.
    bool takeJournals(db::Database& db);
    // Whether the records of an earlier run's journal are this database's.
    bool belongsHere(ReceivedJournal& j, const QString& here);
    // Whether the file opened had another identity when it was last read
    // (before this run): it was cleared since.
    bool clearedSinceLastRead() const;
    // Keeps a journal named by that file for the identity it had then.
    void keepForIdentityBefore(ReceivedJournal& j);
    // Whether the journal's path still holds the database of `identity`
    // there (or cannot be read to tell): then no copy of it elsewhere takes
    // the journal's records.
    bool stillAtItsPath(const ReceivedJournal& j, const QString& identity);
    // Whether the database file is still the one opened (not deleted or
    // replaced); logs it once when it is not.
    bool databaseStillThere();
    // Inside a transaction of the writer: whether the database still has
    // the identity it had when it was opened (a program may have emptied
    // it since); logs it once when it has not.
    bool sameIdentity(db::Database& db);
    // Logs that the served database can take no more records, and why.
    void logLost(const QString& what);
    void logNotStored();

    QString dbPath_;
    RecordQueue& queue_;
    ReceivedJournal* journal_;
    std::vector<std::unique_ptr<ReceivedJournal>> backlog_;
    QStringList unopened_;
    std::function<void(const QString&)> unopenedRead_;
    QElapsedTimer unopenedTried_;
    LogFile* log_;
    std::function<void(int, bool)> afterStore_;
    Signal signal_;
    QAtomicInteger<quint64> stored_ = 0;
    QAtomicInt drainLimitMs_ = 30000;
    int retryMs_ = 0;
    int busyTimeoutMs_ = 5000;
    SeenDatabases* seen_ = nullptr;
    std::function<bool()> takeSet_;
    bool markReady_ = false; // the stored-mark table is known to exist
    db::SetUsage usage_;     // the served set, held while it is served
    FileIdentity opened_;    // the database file as it was opened
    bool gone_ = false;      // it was deleted, replaced or emptied since
    bool awayFromPath_ = false; // gone as no file is at the path (it may come back)
    QString identity_;       // its identity, read when it was opened
    QString fileIdentityBefore_; // the identity last read from that file before this run
    storedmark::Set storedSet_; // of this run's journal
    QAtomicInteger<quint64> storedUpTo_ = 0; // all up to it stored, for other threads
    QAtomicInt blocked_ = 0; // a StoreHold
    StoreHold failure_ = StoreHold::Failing; // why the last store or read of the database failed
    struct Waiting;
    QAtomicInteger<qint64> writingSince_ = 0; // when the transaction under way began; 0: none
    QAtomicInt identityRead_ = 0;
    std::unique_ptr<CheckpointThread> checkpoints_; // while the database is open
};

class RebroadcastThread : public QThread {
public:
    // `send` hands the flushed bytes to the first port's shops; it is
    // called on this thread and must pass them to the sockets' own thread.
    RebroadcastThread(QString dbPath, LogFile* log, std::function<void(QByteArray)> send);
    ~RebroadcastThread() override;

    void stop();
    // New rows were added: look at once instead of after the idle sleep.
    void wake() { signal_.wake(); }
    // Asked before the database is opened, until it holds: the writer
    // serves the set (it has taken it and read its identity). Set before
    // start; a server refused the set sends no card change of it.
    void setWaitFor(std::function<bool()> ready) { ready_ = std::move(ready); }

    static constexpr int kIdleMs = 2000;
    static constexpr int kPollMs = 10;

protected:
    void run() override;

private:
    // One pass; false when the table was empty (idle).
    bool rebroadcastQueuedRecord(db::Database& db);

    QString dbPath_;
    LogFile* log_;
    std::function<void(QByteArray)> send_;
    std::function<bool()> ready_;
    Signal signal_;
    PendingSend pending_;
    qint64 pendingId_ = -1;
};

// The rebroadcast payload of one Transmit_Temp row: the code and its twelve
// texts, each ended by ';'.
QByteArray rebroadcastPayload(int flag, const QStringList& texts);

} // namespace pos
