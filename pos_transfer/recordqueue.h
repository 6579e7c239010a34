// The hand-over of received records from the sockets (window thread) to the
// record writer. The writer is woken as soon as a record arrives and removes
// records only after they are stored, so a failing database keeps them.
// Each connection's records wait in a lane of their own, and the writer
// takes its batches from the lanes in turn, so that a till sending without
// pause delays another till's sale by no more than a batch: the sockets are
// read as fast as the tills send, and the fair share is taken here.
// At most a bounded number wait in memory; while the writer is behind, the
// rest wait in the journal only and are read back from it as room frees.
#pragma once

#include "pos_transfer/codec.h"

#include <QMutex>
#include <QWaitCondition>
#include <atomic>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace pos {

class ReceivedJournal;

struct QueuedRecord {
    quint64 number = 0; // in the journal; 0 when it could not be journaled
    ReceivedRecord record;
    quint64 lane = 0;   // the connection it came on (0: none known)
};

class RecordQueue {
public:
    // Takes the journal's records not yet accounted for as waiting (those
    // left by the last run) and bounds the records held in memory.
    void attach(ReceivedJournal* journal, std::size_t memoryLimit);
    // A record just journaled under `number` (0: not journaled, kept in
    // memory whatever the bound).
    void push(quint64 number, ReceivedRecord record);
    // Records journaled together, numbered from `firstNumber` on (0: not
    // journaled), that came on connection `lane`; the writer is woken once.
    void push(quint64 firstNumber, std::vector<ReceivedRecord> records, quint64 lane = 0);
    // Copies up to `max` records, an equal part from each lane that has
    // some (a lane alone takes all `max`), in the order they were
    // journaled; waits up to `timeoutMs` for the first one; empty after the
    // timeout or a wake(). Beside a lane with only a few waiting, no lane
    // takes more than the larger of those few and an eighth of `max`, so
    // that a sale beside a runaway's backlog waits for a short batch.
    // Reads records back from the journal for a lane with none in memory
    // (writer thread only).
    std::vector<QueuedRecord> peek(std::size_t max, int timeoutMs);
    // Whether a lane that has no record in the last peek's batch has
    // records waiting: the writer then cuts that batch short. Read without
    // the lock, between two records of a batch.
    bool otherLaneWaiting() const { return otherLaneWaiting_.load(std::memory_order_relaxed); }
    // Removes the records of `taken` (a peek's, just stored).
    void pop(const std::vector<QueuedRecord>& taken);
    // Records waiting, in memory or in the journal only.
    std::size_t size() const;
    std::size_t inMemory() const;
    // Ends a peek() that waits (used to stop the writer).
    void wake();

private:
    struct Lane {
        std::deque<QueuedRecord> memory;                         // its first records
        std::deque<std::pair<quint64, quint64>> journalOnly;     // the rest: first, last
        std::size_t waiting = 0;                                 // in both
    };
    void pushLocked(quint64 lane, quint64 number, ReceivedRecord&& record);
    // Reads a lane's next records back from the journal (lock released
    // meanwhile); false when the journal gave none.
    bool readBack(QMutexLocker<QMutex>& lock, quint64 lane, std::size_t max);

    mutable QMutex mutex_;
    QWaitCondition arrived_;
    std::map<quint64, Lane> lanes_;
    quint64 nextLane_ = 0; // the lane the next batch begins with
    std::size_t size_ = 0;
    std::size_t inMemory_ = 0;
    bool woken_ = false;
    std::set<quint64> batchLanes_; // the lanes of the last peek's batch
    std::atomic<bool> otherLaneWaiting_{false};
    ReceivedJournal* journal_ = nullptr;
    std::size_t memoryLimit_ = std::numeric_limits<std::size_t>::max();
};

} // namespace pos
