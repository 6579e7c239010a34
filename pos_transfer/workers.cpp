#include "pos_transfer/workers.h"

#include "platform/db/database.h"
#include "pos_transfer/journal.h"
#include "pos_transfer/logfile.h"
#include "pos_transfer/recordqueue.h"
#include "pos_transfer/recordwriter.h"

#include <QElapsedTimer>
#include <chrono>
#include <QStringEncoder>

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

std::unique_ptr<db::Database> openProductDb(const QString& path, LogFile* log, Signal& signal, int busyTimeoutMs)
{
    bool logged = false;
    while (!signal.stopRequested()) {
        try {
            if (path.isEmpty()) throw db::DbError(QStringLiteral("no product database set in [DATABASE] ProductDatabase"));
            makePrivate(path);
            return std::make_unique<db::Database>(path, busyTimeoutMs);
        } catch (const db::DbError& e) {
            if (!logged && log) log->print(QStringLiteral("cannot open the product database: %1").arg(e.message()));
            logged = true;
            signal.sleepFor(1000);
        }
    }
    return nullptr;
}

// ---- record writer ----

WriterThread::WriterThread(QString dbPath, RecordQueue& queue, ReceivedJournal* journal, LogFile* log,
                           std::function<void(int, bool)> afterStore)
    : dbPath_(std::move(dbPath)), queue_(queue), journal_(journal), log_(log), afterStore_(std::move(afterStore))
{
    setObjectName(QStringLiteral("record writer"));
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
        if (stopping && queue_.size() == 0) break;
        if (stopping && drain.elapsed() > drainLimitMs_.loadRelaxed()) {
            logNotStored();
            break;
        }
        if (!db) {
            db = openProductDb(dbPath_, log_, signal_, busyTimeoutMs_);
            if (!db) { // stopped while the database could not be opened
                if (queue_.size()) logNotStored();
                break;
            }
        }
        if (!writeBatch(*db, stopping)) {
            // Keep the records and try again a little later, longer each time.
            retryMs_ = std::min(retryMs_ ? retryMs_ * 2 : 100, 2000);
            signal_.sleepFor(stopping ? 100 : retryMs_);
        }
    }
}

void WriterThread::logNotStored()
{
    if (!log_) return;
    const QString where = journal_ && journal_->isOpen()
                              ? QStringLiteral("they wait in %1 for the next start").arg(ReceivedJournal::kFileName)
                              : QStringLiteral("they are in Receive.txt");
    log_->print(QStringLiteral("closing: %1 received records not stored (%2)").arg(queue_.size()).arg(where));
}

std::size_t WriterThread::storeOnce(db::Database& db, const std::vector<QueuedRecord>& batch, QStringList* notes)
{
    const bool journaled = journal_ && journal_->isOpen();
    // The start compares the journal with its mark before anything is
    // received; when it could not read the database, this run does it before
    // it stores anything.
    if (journaled && !markReady_) {
        const QString note = storedmark::follow(db, *journal_);
        if (!note.isEmpty() && log_) log_->print(note);
    }
    db::Transaction tx(db);
    quint64 stored = 0;
    if (journaled) {
        if (!markReady_) storedmark::prepare(db);
        stored = storedmark::load(db, journal_->id());
    }
    // Records read back from the journal after a kill may be stored already,
    // and those below its first number are. Those received by this run
    // cannot be, even should the journal number them below the mark because
    // it could not go on under a new identity.
    RecordWriter writer(db);
    std::size_t written = 0;
    quint64 last = 0;
    for (const QueuedRecord& q : batch) {
        if (q.number != 0 && (q.number < journal_->firstNumber() ||
                              (q.number < journal_->numberAtOpen() && q.number <= stored)))
            continue;
        writer.writeOne(q.record, notes);
        last = std::max(last, q.number);
        ++written;
    }
    if (last != 0 && last != stored) storedmark::save(db, journal_->id(), last);
    tx.commit();
    markReady_ = journaled;
    if (last != 0) journal_->restartIfStored(last);
    return written;
}

bool WriterThread::writeBatch(db::Database& db, bool draining)
{
    const std::vector<QueuedRecord> batch = queue_.peek(kBatch, draining ? 0 : 2000);
    if (batch.empty()) return true;
    QStringList notes;
    std::size_t written = 0;
    try {
        written = storeOnce(db, batch, &notes);
    } catch (const db::DbError& e) {
        if (log_ && retryMs_ == 0)
            log_->print(QStringLiteral("database busy or failing, %1 records kept in the queue: %2")
                            .arg(queue_.size())
                            .arg(e.message()));
        return false;
    }
    queue_.pop(batch.size());
    if (retryMs_ && log_) log_->print(QStringLiteral("database writable again, records stored"));
    retryMs_ = 0;
    stored_.fetchAndAddRelaxed(written);
    for (const QString& n : notes)
        if (log_) log_->print(n);
    bool rebroadcast = false;
    for (const QueuedRecord& q : batch) rebroadcast |= (q.record.code == CmdVipSale || q.record.code == CmdNewVipCard);
    if (afterStore_) afterStore_(int(written), rebroadcast);
    return true;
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
    std::unique_ptr<db::Database> db = openProductDb(dbPath_, log_, signal_);
    while (db && !signal_.stopRequested()) {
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
