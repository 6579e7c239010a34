// The hand-over of received records from the sockets (window thread) to the
// record writer. The writer is woken as soon as a record arrives and removes
// records only after they are stored, so a failing database keeps them.
// At most a bounded number wait in memory; while the writer is behind, the
// rest wait in the journal only and are read back from it as room frees.
#pragma once

#include "pos_transfer/codec.h"

#include <QMutex>
#include <QWaitCondition>
#include <deque>
#include <limits>
#include <vector>

namespace pos {

class ReceivedJournal;

struct QueuedRecord {
    quint64 number = 0; // in the journal; 0 when it could not be journaled
    ReceivedRecord record;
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
    // journaled); the writer is woken once.
    void push(quint64 firstNumber, std::vector<ReceivedRecord> records);
    // Copies up to `max` records from the front, waiting up to `timeoutMs`
    // for the first one; empty after the timeout or a wake(). Reads records
    // back from the journal when none is in memory (writer thread only).
    std::vector<QueuedRecord> peek(std::size_t max, int timeoutMs);
    // Removes the first `n` records (those just stored).
    void pop(std::size_t n);
    // Records waiting, in memory or in the journal only.
    std::size_t size() const;
    std::size_t inMemory() const;
    // Ends a peek() that waits (used to stop the writer).
    void wake();

private:
    bool journalOnly() const { return journalFrom_ < end_; }
    void pushLocked(quint64 number, ReceivedRecord&& record);
    void readBack();

    mutable QMutex mutex_;
    QWaitCondition arrived_;
    std::deque<QueuedRecord> records_;
    bool woken_ = false;
    ReceivedJournal* journal_ = nullptr;
    std::size_t memoryLimit_ = std::numeric_limits<std::size_t>::max();
    // Journal numbers: [journalFrom_, end_) wait in the journal only; end_
    // follows the last journaled record accounted for.
    quint64 journalFrom_ = 0;
    quint64 end_ = 0;
};

} // namespace pos
