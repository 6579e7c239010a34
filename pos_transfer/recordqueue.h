// The hand-over of received records from the sockets (window thread) to the
// record writer. The writer is woken as soon as a record arrives and removes
// records only after they are stored, so a failing database keeps them.
#pragma once

#include "pos_transfer/codec.h"

#include <QMutex>
#include <QWaitCondition>
#include <deque>
#include <vector>

namespace pos {

class RecordQueue {
public:
    void push(ReceivedRecord record);
    // Copies up to `max` records from the front, waiting up to `timeoutMs`
    // for the first one; empty after the timeout or a wake().
    std::vector<ReceivedRecord> peek(std::size_t max, int timeoutMs);
    // Removes the first `n` records (those just stored).
    void pop(std::size_t n);
    std::size_t size() const;
    // Ends a peek() that waits (used to stop the writer).
    void wake();

private:
    mutable QMutex mutex_;
    QWaitCondition arrived_;
    std::deque<ReceivedRecord> records_;
    bool woken_ = false;
};

} // namespace pos
