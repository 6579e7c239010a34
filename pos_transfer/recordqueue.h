// The hand-over of received records from the sockets (window thread) to the
// record writer. The writer is woken as soon as a record arrives and removes
// records only after they are stored, so a failing database keeps them.
// Each connection's records wait in a lane of their own, and the writer
// takes its batches from the lanes in turn, so that a till sending without
// pause delays another till's sale by no more than a batch: the sockets are
// read as fast as the tills send, and the fair share is taken here, within
// the order kept below.
// At most a bounded number wait in memory; while the writer is behind, the
// rest wait in the journal only and are read back from it as room frees.
#pragma once

#include "pos_transfer/codec.h"

#include <QMutex>
#include <QtGlobal>
#include <QWaitCondition>
#include <algorithm>
#include <atomic>
#include <compare>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace pos {

class ReceivedJournal;

// A till's connection: the server it came to (1 or 2) and its id there.
struct TillConnection {
    int server = 0;
    quint64 id = 0;
    friend auto operator<=>(const TillConnection&, const TillConnection&) = default;
};

struct QueuedRecord {
    quint64 number = 0; // in the journal; 0 when it could not be journaled
    ReceivedRecord record;
    TillConnection lane; // the connection it came on ({}: none known)
};

// The order the queue keeps. The records of one connection are stored in
// the order it sent them. Card changes (see changesCard) are stored in the
// order they came, whatever their connections: each one is taken only once
// every card change that came before it is taken, so a lane whose next
// record is a later card change waits, and plain sales of other tills pass
// meanwhile. A batch takes a record of each lane in turn, and a card change
// only after those that came before it; each lane's part of it is that
// lane's first records: any first part of a batch keeps both orders and
// holds the first records of every lane it reaches, so the writer may end a
// batch anywhere (cutAfter) and pop what it stored.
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
    void push(quint64 firstNumber, std::vector<ReceivedRecord> records, TillConnection lane = {});
    // Copies up to `max` records, an equal part from each lane that has
    // some it may give (a lane alone takes all `max`), in the order above;
    // waits up to `timeoutMs` for the first one; empty after the
    // timeout or a wake(). Beside a lane with only a few waiting, no lane
    // takes more than the larger of those few and leastPart(max), so that a
    // sale beside a runaway's backlog waits for a short batch. Reads
    // records back from the journal for a lane with none in memory (writer
    // thread only).
    std::vector<QueuedRecord> peek(std::size_t max, int timeoutMs);
    static constexpr std::size_t leastPart(std::size_t max) { return std::max<std::size_t>(1, max / 8); }
    // Whether a lane that has no record in the last peek's batch has
    // records it may give. Read without the lock, between two records of a
    // batch.
    bool otherLaneWaiting() const { return otherLaneWaiting_.load(std::memory_order_relaxed); }
    // Whether the writer, having stored the first `stored` records of the
    // last peek's batch, ends the batch there: once another lane has
    // records waiting, after leastPart of the batch.
    bool cutAfter(std::size_t stored) const { return stored >= leastPart(lastMax_) && otherLaneWaiting(); }
    // Removes the records of `taken`: a peek's batch, or a first part of
    // it, just stored.
    void pop(const std::vector<QueuedRecord>& taken);
    // Records waiting, in memory or in the journal only.
    std::size_t size() const;
    std::size_t inMemory() const;
    // Whether the connection has so many records waiting that, while the
    // writer stores, it is read no further until the writer has taken some:
    // a till flooding the server is then read at the writer's pace, and the
    // window thread stays free to read the other tills' sales as they come.
    // (While the writer waits for a lock, and at a stop, every till is read
    // on, so that the journal, not the sockets, holds what they send.)
    bool farAhead(TillConnection lane) const;
    static constexpr std::size_t kMostAhead = 65536;
    // Ends a peek() that waits (used to stop the writer).
    void wake();

private:
    struct Lane {
        std::deque<QueuedRecord> memory;                         // its first records
        std::deque<std::pair<quint64, quint64>> journalOnly;     // the rest: first, last
        std::size_t waiting = 0;                                 // in both
    };
    // Records never journaled came after every journaled one (no till is
    // read while any waits unjournaled): a lane of their own keeps each
    // lane in the order its records came.
    static constexpr TillConnection kNeverJournaled{-1, 0};
    void pushLocked(TillConnection lane, quint64 number, ReceivedRecord&& record);
    // Reads a lane's next records back from the journal (lock released
    // meanwhile); false when the journal gave none.
    bool readBack(QMutexLocker<QMutex>& lock, TillConnection lane, std::size_t max);
    // The number of the first record left by an earlier run whose kind is
    // not known yet (it may be a card change); 0 when none.
    quint64 firstUnknown() const;
    // Whether the lane's record at `position` (in memory, or the first in
    // the journal only) may be taken once the card changes up to number
    // `lastCard` are taken.
    bool mayTake(const Lane& lane, std::size_t position, quint64 lastCard) const;
    // Whether the card change of journal number `number` (0: never
    // journaled) comes next once those up to `lastCard` are taken.
    bool cardsTurn(quint64 number, quint64 lastCard) const;

    mutable QMutex mutex_;
    QWaitCondition arrived_;
    std::map<TillConnection, Lane> lanes_;
    TillConnection nextLane_; // the lane the next batch begins with
    std::size_t size_ = 0;
    std::size_t inMemory_ = 0;
    bool woken_ = false;
    std::set<TillConnection> batchLanes_; // the lanes of the last peek's batch
    std::atomic<bool> otherLaneWaiting_{false};
    std::size_t lastMax_ = 0;              // the last peek's `max`
    // The journal numbers of the card changes waiting, journaled ones.
    std::set<quint64> cards_;
    quint64 batchLastCard_ = 0; // the last card change of the last peek's batch
    // Records up to this number were left by an earlier run: their kinds
    // are known once they are read back.
    quint64 unknownUpTo_ = 0;
    ReceivedJournal* journal_ = nullptr;
    std::size_t memoryLimit_ = std::numeric_limits<std::size_t>::max();
};

} // namespace pos
