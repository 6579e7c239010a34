#include "pos_transfer/recordqueue.h"

#include "pos_transfer/journal.h"

#include <QDeadlineTimer>
#include <algorithm>

namespace pos {

void RecordQueue::attach(ReceivedJournal* journal, std::size_t memoryLimit)
{
    QMutexLocker lock(&mutex_);
    journal_ = journal;
    memoryLimit_ = memoryLimit;
    journalFrom_ = journal->firstNumber();
    end_ = journal->nextNumber();
}

void RecordQueue::push(quint64 number, ReceivedRecord record)
{
    QMutexLocker lock(&mutex_);
    pushLocked(number, std::move(record));
    arrived_.wakeAll();
}

void RecordQueue::push(quint64 firstNumber, std::vector<ReceivedRecord> records)
{
    QMutexLocker lock(&mutex_);
    for (std::size_t k = 0; k < records.size(); ++k)
        pushLocked(firstNumber ? firstNumber + k : 0, std::move(records[k]));
    arrived_.wakeAll();
}

void RecordQueue::pushLocked(quint64 number, ReceivedRecord&& record)
{
    if (number == 0) {
        records_.push_back({0, std::move(record)});
    } else if (number < end_) {
        return; // already read back from the journal
    } else if (journalOnly() || records_.size() >= memoryLimit_) {
        if (!journalOnly()) journalFrom_ = number;
        end_ = number + 1;
    } else {
        records_.push_back({number, std::move(record)});
        journalFrom_ = end_ = number + 1;
    }
}

std::vector<QueuedRecord> RecordQueue::peek(std::size_t max, int timeoutMs)
{
    {
        QMutexLocker lock(&mutex_);
        QDeadlineTimer deadline(timeoutMs);
        while (records_.empty() && !journalOnly() && !woken_) {
            if (!arrived_.wait(&mutex_, deadline)) break;
        }
        woken_ = false;
    }
    readBack();
    QMutexLocker lock(&mutex_);
    // Records the journal could not give back: wait instead of spinning.
    if (records_.empty() && journalOnly()) arrived_.wait(&mutex_, QDeadlineTimer(timeoutMs));
    const std::size_t n = std::min(max, records_.size());
    return {records_.begin(), records_.begin() + std::ptrdiff_t(n)};
}

void RecordQueue::readBack()
{
    if (!journal_) return;
    // The journal keeps no records below its first number: they are stored.
    const quint64 first = journal_->firstNumber();
    quint64 from;
    {
        QMutexLocker lock(&mutex_);
        if (!records_.empty() || !journalOnly()) return;
        journalFrom_ = std::min(std::max(journalFrom_, first), end_);
        if (!journalOnly()) return;
        from = journalFrom_;
    }
    // Read without the lock: the sockets go on queuing meanwhile.
    std::vector<ReceivedJournal::Entry> entries = journal_->read(from, memoryLimit_);
    QMutexLocker lock(&mutex_);
    for (ReceivedJournal::Entry& e : entries) {
        if (e.number != journalFrom_) break;
        records_.push_back({e.number, parsePayload(std::string_view(e.payload.constData(), std::size_t(e.payload.size())))});
        ++journalFrom_;
    }
    // A record journaled but not yet pushed was read back here: its push
    // is then skipped, as its number lies below end_.
    end_ = std::max(end_, journalFrom_);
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
    return records_.size() + std::size_t(end_ - journalFrom_);
}

std::size_t RecordQueue::inMemory() const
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
