#include "pos_transfer/workers.h"

#include "platform/db/database.h"
#include "platform/db/identity.h"
#include "platform/db/schema.h"
#include "platform/db/set_usage.h"
#include "platform/db/tuning.h"
#include "pos_transfer/journal.h"
#include "pos_transfer/logfile.h"
#include "pos_transfer/recordqueue.h"
#include "pos_transfer/recordwriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <QStringEncoder>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pos {

void Signal::sleepFor(int ms)
{
    QMutexLocker lock(&mutex_);
    if (!stop_ && !woken_) cond_.wait(&mutex_, QDeadlineTimer(ms));
    woken_ = false;
}

void Signal::wake()
{
    QMutexLocker lock(&mutex_);
    woken_ = true;
    cond_.wakeAll();
}

void Signal::requestStop()
{
    QMutexLocker lock(&mutex_);
    stop_ = true;
    cond_.wakeAll();
}

bool Signal::stopRequested() const
{
    QMutexLocker lock(&mutex_);
    return stop_;
}

StoreHold storeHoldOf(const db::DbError& e, const QString& path)
{
    if (path.isEmpty()) return StoreHold::NotSet;
    // Its folder moved away or not mounted: SQLite only says it cannot open.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) return StoreHold::NotFound;
    switch (e.cause()) {
    case db::Cause::Busy: return StoreHold::Busy;
    case db::Cause::DiskFull: return StoreHold::DiskFull;
    case db::Cause::Damaged: return StoreHold::NotADatabase;
    default: return StoreHold::Failing;
    }
}

std::unique_ptr<db::Database> openProductDb(const QString& path, LogFile* log, Signal& signal, int busyTimeoutMs,
                                            db::SetUsage* usage, QAtomicInt* failed)
{
    bool logged = false;
    while (!signal.stopRequested()) {
        try {
            if (path.isEmpty()) throw db::DbError(QStringLiteral("no product database set in [DATABASE] ProductDatabase"));
            // Held before the open, so that the set cannot be deleted,
            // renamed or cleared under the server.
            if (usage && !usage->holds()) *usage = db::SetUsage(QFileInfo(path).absolutePath(), kProgramName);
            makePrivate(path);
            return std::make_unique<db::Database>(path, busyTimeoutMs);
        } catch (const db::DbError& e) {
            if (!logged && log) log->print(QStringLiteral("cannot open the product database: %1").arg(e.message()));
            logged = true;
            if (failed) failed->storeRelaxed(int(storeHoldOf(e, path)));
            signal.sleepFor(1000);
        }
    }
    return nullptr;
}

// ---- record writer ----

namespace {
qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

// Marks the time a transaction of the writer began, until it ends.
struct WriterThread::Waiting {
    explicit Waiting(QAtomicInteger<qint64>& since) : since_(since) { since_.storeRelaxed(nowMs()); }
    ~Waiting() { since_.storeRelaxed(0); }
    QAtomicInteger<qint64>& since_;
};

StoreHold WriterThread::blockedBecause() const
{
    if (const int held = blocked_.loadRelaxed(); held != 0) return StoreHold(held);
    // A transaction waiting this long waits for another program's lock.
    const qint64 since = writingSince_.loadRelaxed();
    return since != 0 && nowMs() - since > kBusyAfterMs ? StoreHold::Busy : StoreHold::None;
}

WriterThread::WriterThread(QString dbPath, RecordQueue& queue, ReceivedJournal* journal, LogFile* log,
                           std::function<void(int, bool)> afterStore)
    : dbPath_(std::move(dbPath)), queue_(queue), journal_(journal), log_(log), afterStore_(std::move(afterStore))
{
    setObjectName(QStringLiteral("record writer"));
}

void WriterThread::setBacklog(std::vector<std::unique_ptr<ReceivedJournal>> journals) { backlog_ = std::move(journals); }

void WriterThread::setUnopened(QStringList paths, std::function<void(const QString&)> read)
{
    unopened_ = std::move(paths);
    unopenedRead_ = std::move(read);
}

WriterThread::~WriterThread()
{
    stop(0);
    wait();
}

void WriterThread::stop(int drainLimitMs)
{
    drainLimitMs_.storeRelaxed(drainLimitMs);
    signal_.requestStop();
    queue_.wake();
}

void WriterThread::run()
{
    setPriority(QThread::LowPriority);
    std::unique_ptr<db::Database> db;
    QElapsedTimer drain;
    for (;;) {
        const bool stopping = signal_.stopRequested();
        if (stopping && !drain.isValid()) drain.start();
        if (stopping && queue_.size() == 0 && backlog_.empty()) break;
        if (stopping && (gone_ || drain.elapsed() > drainLimitMs_.loadRelaxed())) {
            logNotStored();
            break;
        }
        // Deleted, moved away or replaced while served: nothing is stored
        // into another file, the records wait in the journal.
        const auto goneCause = [&] { return QFileInfo::exists(dbPath_) ? StoreHold::Failing : StoreHold::NotFound; };
        if (gone_ && awayFromPath_ && FileIdentity::of(dbPath_) == opened_) {
            // The very file is back at its path (its folder moved back or
            // mounted again): opened anew, its identity is read again
            // before anything more is stored into it.
            gone_ = awayFromPath_ = false;
            if (log_) log_->print(QStringLiteral("the product database %1 is back at its path").arg(dbPath_));
        }
        if (gone_) {
            blocked_.storeRelaxed(int(goneCause()));
            db.reset();
            usage_ = db::SetUsage();
            signal_.sleepFor(1000);
            continue;
        }
        if (!db) {
            // Taken before the open, which would make a deleted file anew.
            const FileIdentity before = FileIdentity::of(dbPath_);
            db = openProductDb(dbPath_, log_, signal_, busyTimeoutMs_, &usage_, &blocked_);
            if (!db) { // stopped while the database could not be opened
                if (queue_.size() || !backlog_.empty()) logNotStored();
                break;
            }
            opened_ = before.valid ? before : FileIdentity::of(dbPath_);
            identity_.clear();
            // Its folder there now (a share mounted after the start): the
            // set is taken before anything is stored into it.
            if (takeSet_ && !takeSet_()) {
                gone_ = true;
                logLost(QStringLiteral("is served by another server"));
                continue;
            }
            checkpointElsewhere(*db);
        }
        if (identity_.isEmpty() && !takeJournals(*db)) {
            blocked_.storeRelaxed(int(failure_));
            retryMs_ = std::min(retryMs_ ? retryMs_ * 2 : 100, 2000);
            signal_.sleepFor(stopping ? 100 : retryMs_);
            continue;
        }
        if (!unopened_.isEmpty() && !stopping) retryUnopened();
        const bool written = backlog_.empty() ? writeBatch(*db, stopping) : replayBacklog(*db);
        blocked_.storeRelaxed(int(gone_ ? goneCause() : written ? StoreHold::None : failure_));
        if (!written) {
            // Keep the records and try again a little later, longer each time.
            retryMs_ = std::min(retryMs_ ? retryMs_ * 2 : 100, 2000);
            signal_.sleepFor(stopping ? 100 : retryMs_);
        }
    }
    if (checkpoints_) {
        checkpoints_->stop();
        checkpoints_->wait();
    }
    db.reset();
    usage_ = db::SetUsage(); // no longer served
}

void WriterThread::checkpointElsewhere(db::Database& db)
{
    try {
        db::stopAutoCheckpoints(db);
    } catch (const db::DbError& e) {
        if (log_) log_->print(QStringLiteral("the writer checkpoints by itself: %1").arg(e.message()));
        return;
    }
    if (checkpoints_ && checkpoints_->isRunning()) return;
    if (checkpoints_) checkpoints_->wait();
    checkpoints_ = std::make_unique<CheckpointThread>(dbPath_, log_);
    checkpoints_->start();
}

bool WriterThread::storedAllOfJournal() const
{
    return journal_ && journal_->isOpen() &&
           (journal_->nextNumber() == journal_->firstNumber() || storedSet_.upTo + 1 == journal_->nextNumber());
}

bool WriterThread::takeJournals(db::Database& db)
{
    const Waiting waiting(writingSince_);
    try {
        db::applySchema(db, db::Template::Product); // which gives it an identity when it has none
        identity_ = db::identity(db);
    } catch (const db::DbError& e) {
        failure_ = storeHoldOf(e, dbPath_);
        if (log_ && retryMs_ == 0) log_->print(QStringLiteral("cannot read the product database's identity: %1").arg(e.message()));
        return false;
    }
    retryMs_ = 0;
    const QString here = ReceivedJournal::databaseKey(dbPath_);
    fileIdentityBefore_ = seen_ ? seen_->identityBeforeOf(opened_) : QString();
    if (seen_ && seen_->unreadable() && log_)
        log_->print(QStringLiteral("%1 cannot be read: it is kept as it is, and records received while a set was "
                                   "locked are stored by its file alone")
                        .arg(SeenDatabases::kFileName));
    if (seen_) seen_->remember(here, opened_, identity_);
    using Owner = ReceivedJournal::Owner;
    if (journal_ && journal_->isOpen()) {
        // This run holds the set from its start, so no clear can begin
        // meanwhile: a new identity here was made by a clear under way at
        // the start, and what came since was sent after the clear began,
        // for the set as it is now.
        if (journal_->owner() == Owner::File && !(journal_->file() == opened_)) {
            // Received for the file that was at the path, held open since:
            // another file there now is another database.
            gone_ = true;
            if (log_)
                log_->print(QStringLiteral("the product database now at %1 is not the file the records were received "
                                           "for: nothing is stored into it; the records received wait in %2")
                                .arg(dbPath_, journal_->fileName()));
        } else if (journal_->owner() != Owner::Identity && !journal_->identity().isEmpty() &&
                   journal_->identity() != identity_) {
            // Received while no file was at the path, for the database last
            // read there: one made there since is another.
            gone_ = true;
            if (log_)
                log_->print(QStringLiteral("the product database now at %1 is not the one last read there: nothing is "
                                           "stored into it; the records received wait in %2")
                                .arg(dbPath_, journal_->fileName()));
        } else if (journal_->owner() != Owner::Identity) {
            // Nothing at the path when the run began, or never read there:
            // the records came for the one at its path, which the run has
            // held since it was opened.
            if (!journal_->belongTo(identity_, here, opened_) && log_) log_->print(journal_->error());
        } else if (journal_->identity() != identity_) {
            gone_ = true;
            if (log_)
                log_->print(QStringLiteral("the product database %1 is another than the one this run began with: nothing "
                                           "is stored into it; the records received wait in %2")
                                .arg(dbPath_, journal_->fileName()));
        }
    }
    identityRead_.storeRelease(1);
    std::vector<std::unique_ptr<ReceivedJournal>> ours;
    for (std::unique_ptr<ReceivedJournal>& j : backlog_) {
        const quint64 held = j->nextNumber() - j->firstNumber();
        const bool mine = belongsHere(*j, here);
        if (log_)
            log_->print(mine ? QStringLiteral("%1 holds %2 records of an earlier run: what of them is not stored yet is "
                                              "stored into %3 first")
                                   .arg(j->fileName())
                                   .arg(held)
                                   .arg(here)
                             : QStringLiteral("%1 holds %2 records received for %3: kept until the server serves it")
                                   .arg(j->fileName())
                                   .arg(held)
                                   .arg(j->database().isEmpty() ? QStringLiteral("another product database")
                                                                : j->database()));
        if (mine) ours.push_back(std::move(j));
    }
    backlog_ = std::move(ours);
    return true;
}

bool WriterThread::belongsHere(ReceivedJournal& j, const QString& here)
{
    using Owner = ReceivedJournal::Owner;
    const bool atThisPath = ReceivedJournal::databaseKey(j.database()) == here;
    // A journal belongs to the database at its path with its identity (a
    // backup restored there takes what it lacks); elsewhere only to its
    // file, the set renamed or moved, once its path no longer holds that
    // database: a copy has the identity but is another file. A journal that
    // names no file goes by the identity alone.
    const auto byIdentity = [&](const QString& identity) {
        if (identity != identity_) return false;
        if (atThisPath) return true;
        if (j.file().valid && !(j.file() == opened_)) return false;
        return !stillAtItsPath(j, identity);
    };
    bool mine = false;
    QString received;
    switch (j.owner()) {
    case Owner::Identity: return byIdentity(j.identity());
    case Owner::AtPath:
        // Without an identity known for the file there, the first database
        // found at the path.
        mine = j.identity().isEmpty() ? atThisPath : byIdentity(j.identity());
        received = QStringLiteral("before its identity could be read");
        break;
    case Owner::Unnamed:
        mine = true;
        received = QStringLiteral("while no product database was named");
        break;
    case Owner::Marked: return j.database().isEmpty() || atThisPath; // replayBacklog looks for its mark
    case Owner::File:
        // The file itself, wherever it lies, while it has the identity
        // last read from it: a clear renews that, and a cleared set never
        // gets its old records.
        mine = j.file() == opened_;
        if (mine && clearedSinceLastRead() && !j.madeDuringClear()) {
            keepForIdentityBefore(j);
            return false;
        }
        received = QStringLiteral("while another program held it locked");
        break;
    }
    if (!mine) return false;
    // Named first, so that what a kill leaves of it is this database's and
    // no other's.
    mine = j.belongTo(identity_, here, opened_);
    if (log_)
        log_->print(mine ? QStringLiteral("%1 holds %2 records received %3: they are %4's")
                               .arg(j.fileName())
                               .arg(j.nextNumber() - j.firstNumber())
                               .arg(received, here)
                         : j.error());
    return mine;
}

bool WriterThread::clearedSinceLastRead() const
{
    return !fileIdentityBefore_.isEmpty() && fileIdentityBefore_ != identity_;
}

void WriterThread::keepForIdentityBefore(ReceivedJournal& j)
{
    // Named from now on by the identity they came for, so that no later
    // start takes them for the file (which now remembers its new
    // identity): they wait as a deleted set's do, for a backup of the set
    // as it was, restored at its path.
    const bool named = j.belongTo(fileIdentityBefore_, j.database(), j.file());
    if (log_)
        log_->print(named ? QStringLiteral("%1 holds %2 records received while %3 was locked, before it was cleared: "
                                           "nothing of them is stored into it; they wait in the journal")
                                .arg(j.fileName())
                                .arg(j.nextNumber() - j.firstNumber())
                                .arg(dbPath_)
                          : j.error());
}

bool WriterThread::stillAtItsPath(const ReceivedJournal& j, const QString& identity)
{
    const std::optional<QString> there = db::identityOfFile(j.database());
    if (!there && log_)
        log_->print(QStringLiteral("%1: %2 cannot be read to tell whether it is still the database its records came "
                                   "for; they are kept")
                        .arg(j.fileName(), j.database()));
    return !there || *there == identity;
}

bool WriterThread::databaseStillThere()
{
    if (gone_) return false;
    const FileIdentity there = FileIdentity::of(dbPath_);
    if (there == opened_) return true;
    gone_ = true;
    awayFromPath_ = !there.valid;
    // The records not stored stay in the journal, which names the database
    // by its identity: a restored copy of it stores them; a new database at
    // the path never does.
    logLost(QStringLiteral("is gone (deleted or replaced)"));
    return false;
}

bool WriterThread::sameIdentity(db::Database& db)
{
    if (db::storedIdentity(db) == identity_) return true;
    gone_ = true;
    logLost(QStringLiteral("was emptied or made anew since it was opened"));
    return false;
}

void WriterThread::logLost(const QString& what)
{
    if (!log_) return;
    log_->print(QStringLiteral("the product database %1 %2: nothing more is stored into it; the records received for "
                               "it wait in %3")
                    .arg(dbPath_, what, journal_ && journal_->isOpen() ? journal_->fileName() : QStringLiteral("memory")));
}

void WriterThread::logNotStored()
{
    if (!log_) return;
    const QString where = journal_ && journal_->isOpen()
                              ? QStringLiteral("they wait in %1 for a start that serves their database").arg(journal_->fileName())
                              : QStringLiteral("they are in Receive.txt");
    log_->print(QStringLiteral("closing: %1 received records not stored (%2)").arg(queue_.size()).arg(where));
    for (const auto& j : backlog_)
        log_->print(QStringLiteral("closing: %1 not stored from yet; it waits for the next start").arg(j->fileName()));
}

void WriterThread::retryUnopened()
{
    if (unopenedTried_.isValid() && unopenedTried_.elapsed() < kUnopenedRetryMs) return;
    unopenedTried_.start();
    const QString here = ReceivedJournal::databaseKey(dbPath_);
    for (qsizetype k = 0; k < unopened_.size();) {
        // Only an open that succeeds reads it: one still kept out costs no
        // more than the attempt, and one removed by hand is not made anew.
        const int fd = ::open(QFile::encodeName(unopened_[k]).constData(), O_RDONLY | O_CLOEXEC);
        const int cause = errno;
        if (fd < 0 && cause != ENOENT) {
            ++k;
            continue;
        }
        const QString path = unopened_.takeAt(k);
        if (fd < 0) {
            if (unopenedRead_) unopenedRead_(path);
            if (log_) log_->print(QStringLiteral("%1 is no longer there").arg(QFileInfo(path).fileName()));
            continue;
        }
        ::close(fd);
        std::unique_ptr<ReceivedJournal> j = ReceivedJournal::reopen(path);
        if (j->unopened()) { // narrowed again meanwhile
            unopened_.insert(k++, path);
            continue;
        }
        if (log_) {
            log_->print(QStringLiteral("%1 can be opened now").arg(j->fileName()));
            for (const QString& note : j->foundNotes()) log_->print(note);
        }
        if (!j->kept().isEmpty()) continue; // a later release's: still kept, and still named
        if (unopenedRead_) unopenedRead_(path);
        if (!j->readable()) continue; // damaged: kept for a person to look at
        if (j->nextNumber() == j->firstNumber()) {
            j->remove();
            continue;
        }
        if (!belongsHere(*j, here)) {
            if (log_)
                log_->print(QStringLiteral("%1 holds %2 records received for %3: kept until the server serves it")
                                .arg(j->fileName())
                                .arg(j->nextNumber() - j->firstNumber())
                                .arg(j->database().isEmpty() ? QStringLiteral("another product database") : j->database()));
            continue;
        }
        if (log_)
            log_->print(QStringLiteral("%1 holds %2 records of an earlier run: what of them is not stored yet is stored "
                                       "into %3 now")
                            .arg(j->fileName())
                            .arg(j->nextNumber() - j->firstNumber())
                            .arg(here));
        // Older records first, as at a start.
        const auto at = std::upper_bound(backlog_.begin(), backlog_.end(), j->firstNumber(),
                                         [](quint64 first, const auto& b) { return first < b->firstNumber(); });
        backlog_.insert(at, std::move(j));
    }
}

bool WriterThread::replayBacklog(db::Database& db)
{
    if (!databaseStillThere()) return true;
    ReceivedJournal& j = *backlog_.front();
    std::size_t written = 0;
    bool rebroadcast = false, done = false, keep = false;
    QStringList notes;
    const Waiting waiting(writingSince_);
    try {
        db::Transaction tx(db);
        if (!sameIdentity(db)) return true;
        storedmark::prepare(db);
        const std::optional<quint64> mark = storedmark::find(db, j.id());
        const quint64 stored = mark.value_or(0);
        if (j.owner() == ReceivedJournal::Owner::Marked && !mark) {
            // An older journal names no database identity: it is this
            // one's only when this one has stored from it before.
            notes << QStringLiteral("%1 names no database and this one has never stored from it: its %2 records are "
                                    "kept for the database they were received for")
                         .arg(j.fileName())
                         .arg(j.nextNumber() - j.firstNumber());
            done = keep = true;
        } else {
            const quint64 from = mark ? std::max(stored + 1, j.firstNumber()) : j.firstNumber();
            const std::vector<ReceivedJournal::Entry> entries = j.read(from, kBatch);
            // Records of another till stored out of turn, before the kill.
            const storedmark::Set before = storedmark::loadSet(db, j.id());
            RecordWriter writer(db);
            for (const ReceivedJournal::Entry& e : entries) {
                if (before.contains(e.number)) continue;
                const ReceivedRecord r = parsePayload(std::string_view(e.payload.constData(), std::size_t(e.payload.size())));
                writer.writeOne(r, &notes);
                rebroadcast |= changesCard(r);
            }
            written = std::size_t(std::count_if(entries.begin(), entries.end(),
                                                [&](const ReceivedJournal::Entry& e) { return !before.contains(e.number); }));
            if (!entries.empty()) {
                storedmark::Set after = before;
                after.startAt(from);
                after.add(from, entries.back().number);
                storedmark::save(db, j.id(), before, after);
            }
            const quint64 upTo = entries.empty() ? (from > 0 ? std::max(stored, from - 1) : stored) : entries.back().number;
            if (upTo + 1 >= j.nextNumber()) {
                done = true;
                if (stored + 1 > j.nextNumber())
                    notes << QStringLiteral("%1 ended at record %2, but records up to %3 are stored: it lost its last "
                                            "records (a power failure?), all of them stored")
                                 .arg(j.fileName())
                                 .arg(j.nextNumber() - 1)
                                 .arg(stored);
            } else if (entries.empty()) {
                notes << QStringLiteral("%1 cannot be read from record %2 on: kept for a person to look at")
                             .arg(j.fileName())
                             .arg(from);
                done = keep = true;
            }
        }
        tx.commit();
    } catch (const db::DbError& e) {
        failure_ = storeHoldOf(e, dbPath_);
        if (log_ && retryMs_ == 0)
            log_->print(QStringLiteral("database busy or failing, %1 kept: %2").arg(j.fileName(), e.message()));
        return false;
    }
    retryMs_ = 0;
    stored_.fetchAndAddRelaxed(written);
    if (done && !keep) {
        // Its folder not writable: it stays, and its mark keeps a later
        // start from storing any of it again.
        notes << (j.remove() ? QStringLiteral("%1: every record in it is stored; removed").arg(j.fileName())
                             : QStringLiteral("%1: every record in it is stored; it cannot be removed (%2), none of it "
                                              "is stored again")
                                   .arg(j.fileName(), qt_error_string()));
    }
    for (const QString& n : notes)
        if (log_) log_->print(n);
    if (done) backlog_.erase(backlog_.begin());
    if (written && afterStore_) afterStore_(int(written), rebroadcast);
    return true;
}

std::optional<std::size_t> WriterThread::storeOnce(db::Database& db, std::vector<QueuedRecord>& batch,
                                                   QStringList* notes)
{
    const bool journaled = journal_ && journal_->isOpen();
    db::Transaction tx(db);
    if (!sameIdentity(db)) return std::nullopt;
    if (journaled && !markReady_) {
        storedmark::prepare(db);
        storedSet_ = storedmark::loadSet(db, journal_->id());
        storedSet_.startAt(journal_->firstNumber());
    }
    // The journal is this run's own: only this run has stored from it.
    storedmark::Set after = storedSet_;
    RecordWriter writer(db);
    // Ended short once another connection's records wait (the queue's
    // rule); what was not stored stays queued for the next batch.
    std::size_t written = 0, taken = 0;
    for (const QueuedRecord& q : batch) {
        if (queue_.cutAfter(written)) break;
        ++taken;
        if (q.number != 0 && storedSet_.contains(q.number)) continue;
        writer.writeOne(q.record, notes);
        if (q.number != 0) after.add(q.number, q.number);
        ++written;
    }
    batch.resize(taken);
    if (journaled) storedmark::save(db, journal_->id(), storedSet_, after);
    tx.commit();
    storedSet_ = std::move(after);
    storedUpTo_.storeRelease(storedSet_.upTo);
    markReady_ = journaled;
    if (const QString failed = journaled ? journal_->restartIfStored(storedSet_.upTo) : QString(); !failed.isEmpty() && log_)
        log_->print(failed);
    return written;
}

bool WriterThread::writeBatch(db::Database& db, bool draining)
{
    std::vector<QueuedRecord> batch = queue_.peek(kBatch, draining ? 0 : 2000);
    // Looked at right before the batch: records come during the wait.
    if (batch.empty() || !databaseStillThere()) return true;
    QStringList notes;
    std::size_t written = 0;
    const Waiting waiting(writingSince_);
    try {
        const std::optional<std::size_t> done = storeOnce(db, batch, &notes);
        if (!done) return true; // not this database's: the records wait
        written = *done;
    } catch (const db::DbError& e) {
        failure_ = storeHoldOf(e, dbPath_);
        if (log_ && retryMs_ == 0)
            log_->print(QStringLiteral("database busy or failing, %1 records kept in the queue: %2")
                            .arg(queue_.size())
                            .arg(e.message()));
        return false;
    }
    queue_.pop(batch);
    if (retryMs_ && log_) log_->print(QStringLiteral("database writable again, records stored"));
    retryMs_ = 0;
    stored_.fetchAndAddRelaxed(written);
    for (const QString& n : notes)
        if (log_) log_->print(n);
    bool rebroadcast = false;
    for (const QueuedRecord& q : batch) rebroadcast |= changesCard(q.record);
    if (afterStore_) afterStore_(int(written), rebroadcast);
    return true;
}

// ---- checkpoints ----

CheckpointThread::CheckpointThread(QString dbPath, LogFile* log) : dbPath_(std::move(dbPath)), log_(log)
{
    setObjectName(QStringLiteral("checkpoints"));
}

CheckpointThread::~CheckpointThread()
{
    stop();
    wait();
}

void CheckpointThread::stop() { signal_.requestStop(); }

void CheckpointThread::run()
{
    const FileIdentity before = FileIdentity::of(dbPath_);
    std::unique_ptr<db::Database> db = openProductDb(dbPath_, log_, signal_, 5000);
    const FileIdentity opened = before.valid ? before : FileIdentity::of(dbPath_);
    bool failing = false;
    // Passive: it copies what no reader still needs and never waits for the
    // writer, which goes on committing meanwhile.
    while (db && !signal_.stopRequested() && FileIdentity::of(dbPath_) == opened) {
        try {
            db::checkpointWithoutWaiting(*db);
            failing = false;
        } catch (const db::DbError& e) {
            if (!failing && log_) log_->print(QStringLiteral("checkpoint: %1").arg(e.message()));
            failing = true;
        }
        signal_.sleepFor(kIntervalMs);
    }
}

// ---- rebroadcast ----

QByteArray rebroadcastPayload(int flag, const QStringList& texts)
{
    QStringEncoder gbk("GB18030");
    QByteArray payload = QByteArray::number(flag) + ';';
    for (int k = 0; k < kFieldCount; ++k) payload += gbk.encode(k < texts.size() ? texts[k] : QString()) + ';';
    return payload;
}

RebroadcastThread::RebroadcastThread(QString dbPath, LogFile* log, std::function<void(QByteArray)> send)
    : dbPath_(std::move(dbPath)), log_(log), send_(std::move(send))
{
    setObjectName(QStringLiteral("rebroadcast"));
}

RebroadcastThread::~RebroadcastThread()
{
    stop();
    wait();
}

void RebroadcastThread::stop() { signal_.requestStop(); }

void RebroadcastThread::run()
{
    setPriority(QThread::LowPriority);
    while (ready_ && !ready_() && !signal_.stopRequested()) signal_.sleepFor(kPollMs * 10);
    const FileIdentity before = FileIdentity::of(dbPath_);
    db::SetUsage usage;
    std::unique_ptr<db::Database> db = openProductDb(dbPath_, log_, signal_, 5000, &usage);
    const FileIdentity opened = before.valid ? before : FileIdentity::of(dbPath_);
    // A database deleted or replaced meanwhile is no longer served (the
    // writer logs it).
    while (db && !signal_.stopRequested() && FileIdentity::of(dbPath_) == opened) {
        bool busy = false;
        try {
            busy = rebroadcastQueuedRecord(*db);
        } catch (const db::DbError& e) {
            if (log_) log_->print(QStringLiteral("rebroadcast: %1").arg(e.message()));
            signal_.sleepFor(kIdleMs);
            continue;
        }
        // While a frame waits for its flush, look again shortly.
        signal_.sleepFor(busy ? kPollMs : kIdleMs);
    }
}

bool RebroadcastThread::rebroadcastQueuedRecord(db::Database& db)
{
    QStringList columns{QStringLiteral("ID"), QStringLiteral("nFlag")};
    for (int k = 1; k <= kFieldCount; ++k) columns << QStringLiteral("Text%1").arg(k);
    const auto row = db.first(QStringLiteral("SELECT %1 FROM Transmit_Temp ORDER BY ID LIMIT 1").arg(columns.join(u',')));
    if (!row) return false;
    const qint64 id = row->value(0).toLongLong();
    if (id != pendingId_) {
        QStringList texts;
        for (int k = 0; k < kFieldCount; ++k) texts << row->value(2 + k).toString();
        const QByteArray payload = rebroadcastPayload(row->value(1).toInt(), texts);
        pending_.append(buildFrame(std::string_view(payload.constData(), std::size_t(payload.size()))));
        pendingId_ = id;
    }
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (pending_.flushDue(now)) {
        const std::string bytes = pending_.take(now);
        send_(QByteArray(bytes.data(), qsizetype(bytes.size())));
        const qint64 sent = pendingId_;
        pendingId_ = -1; // should the delete fail, the row is sent again rather than stuck
        db.exec(QStringLiteral("DELETE FROM Transmit_Temp WHERE ID = ?"), {sent});
    }
    return true;
}

} // namespace pos
