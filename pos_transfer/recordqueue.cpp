#include "pos_transfer/recordqueue.h"

#include <QDeadlineTimer>

namespace pos {

void RecordQueue::push(ReceivedRecord record)
{
    QMutexLocker lock(&mutex_);
    records_.push_back(std::move(record));
    arrived_.wakeAll();
}

std::vector<ReceivedRecord> RecordQueue::peek(std::size_t max, int timeoutMs)
{
    QMutexLocker lock(&mutex_);
    QDeadlineTimer deadline(timeoutMs);
    while (records_.empty() && !woken_) {
        if (!arrived_.wait(&mutex_, deadline)) break;
    }
    woken_ = false;
    const std::size_t n = std::min(max, records_.size());
    return {records_.begin(), records_.begin() + std::ptrdiff_t(n)};
}

void RecordQueue::pop(std::size_t n)
{
    QMutexLocker lock(&mutex_);
    n = std::min(n, records_.size());
    records_.erase(records_.begin(), records_.begin() + std::ptrdiff_t(n));
    if (records_.empty()) records_.shrink_to_fit();
}

std::size_t RecordQueue::size() const
{
    QMutexLocker lock(&mutex_);
    return records_.size();
}

void RecordQueue::wake()
{
    QMutexLocker lock(&mutex_);
    woken_ = true;
    arrived_.wakeAll();
}

} // namespace pos
