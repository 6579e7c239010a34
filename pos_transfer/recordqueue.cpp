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
    // Those it holds already came before this run read any till.
    if (journal->nextNumber() > journal->firstNumber()) {
        const std::size_t n = std::size_t(journal->nextNumber() - journal->firstNumber());
        lanes_[0].journalOnly.emplace_back(journal->firstNumber(), journal->nextNumber() - 1);
        lanes_[0].waiting += n;
        size_ += n;
    }
}

void RecordQueue::push(quint64 number, ReceivedRecord record)
{
    QMutexLocker lock(&mutex_);
    pushLocked(0, number, std::move(record));
    arrived_.wakeAll();
}

void RecordQueue::push(quint64 firstNumber, std::vector<ReceivedRecord> records, quint64 lane)
{
    QMutexLocker lock(&mutex_);
    for (std::size_t k = 0; k < records.size(); ++k)
        pushLocked(lane, firstNumber ? firstNumber + k : 0, std::move(records[k]));
    arrived_.wakeAll();
}

void RecordQueue::pushLocked(quint64 lane, quint64 number, ReceivedRecord&& record)
{
    Lane& l = lanes_[lane];
    ++size_;
    ++l.waiting;
    if (!batchLanes_.count(lane)) otherLaneWaiting_.store(true, std::memory_order_relaxed);
    // A lane's records in memory come before those in the journal only.
    if (number != 0 && (!l.journalOnly.empty() || inMemory_ >= memoryLimit_)) {
        if (!l.journalOnly.empty() && l.journalOnly.back().second + 1 == number) l.journalOnly.back().second = number;
        else l.journalOnly.emplace_back(number, number);
        return;
    }
    l.memory.push_back({number, std::move(record), lane});
    ++inMemory_;
}

std::vector<QueuedRecord> RecordQueue::peek(std::size_t max, int timeoutMs)
{
    QMutexLocker lock(&mutex_);
    QDeadlineTimer deadline(timeoutMs);
    while (size_ == 0 && !woken_) {
        if (!arrived_.wait(&mutex_, deadline)) break;
    }
    woken_ = false;
    std::vector<QueuedRecord> out;
    if (size_ == 0) return out;
    max = std::min(max, memoryLimit_); // a batch is held in memory whole
    // The lanes in turn from the one after the last batch's first, each
    // an equal part of what is left, until the batch is full or all taken.
    std::vector<quint64> order;
    for (auto it = lanes_.lower_bound(nextLane_); it != lanes_.end(); ++it) order.push_back(it->first);
    for (auto it = lanes_.begin(); it != lanes_.end() && it->first < nextLane_; ++it) order.push_back(it->first);
    std::map<quint64, std::size_t> taken;
    bool readFailed = false;
    // With several connections waiting none gets more than its part: a
    // batch of a runaway's records and one sale is a short one, and the
    // sale's till waits for that, not for a full batch of the runaway's.
    // The part is no more than the fewest a lane has waiting or an eighth
    // of a batch, whichever is larger: tills that all send fast still fill
    // whole batches.
    const bool shared = order.size() > 1;
    for (bool more = true; more && out.size() < max;) {
        more = false;
        std::size_t open = 0, fewest = max;
        for (quint64 key : order) {
            const auto it = lanes_.find(key);
            const std::size_t waiting = it == lanes_.end() ? 0 : it->second.waiting;
            if (waiting <= taken[key]) continue;
            ++open;
            fewest = std::min(fewest, waiting - taken[key]);
        }
        if (open == 0) break;
        std::size_t part = std::max<std::size_t>(1, (max - out.size()) / open);
        if (shared) part = std::min(part, std::max(fewest, std::max<std::size_t>(1, max / 8)));
        for (quint64 key : order) {
            auto it = lanes_.find(key);
            if (it == lanes_.end()) continue;
            std::size_t& t = taken[key];
            std::size_t want = std::min(part, max - out.size());
            if (it->second.memory.size() < t + want && !it->second.journalOnly.empty() && !readFailed) {
                // What the batch needs, more only while memory allows.
                const std::size_t need = t + want - it->second.memory.size();
                const std::size_t room = memoryLimit_ > inMemory_ ? memoryLimit_ - inMemory_ : 0;
                readFailed = !readBack(lock, key, std::max(need, std::min(room, memoryLimit_ / 8)));
                it = lanes_.find(key);
            }
            const std::size_t n = std::min(want, it->second.memory.size() - std::min(t, it->second.memory.size()));
            for (std::size_t k = 0; k < n; ++k) out.push_back(it->second.memory[t + k]);
            t += n;
            if (n == want && n > 0) more = true;
            if (out.size() >= max) break;
        }
        if (shared) break;
    }
    // Records the journal could not give back: wait instead of spinning.
    if (out.empty() && readFailed) arrived_.wait(&mutex_, QDeadlineTimer(timeoutMs));
    if (!order.empty()) {
        const auto after = lanes_.upper_bound(order.front());
        nextLane_ = after == lanes_.end() ? 0 : after->first;
    }
    batchLanes_.clear();
    for (const auto& [key, n] : taken)
        if (n) batchLanes_.insert(key);
    const bool others = std::any_of(lanes_.begin(), lanes_.end(), [this](const auto& lane) {
        return !batchLanes_.count(lane.first) && (!lane.second.memory.empty() || !lane.second.journalOnly.empty());
    });
    otherLaneWaiting_.store(others, std::memory_order_relaxed);
    std::sort(out.begin(), out.end(), [](const QueuedRecord& a, const QueuedRecord& b) {
        return (a.number == 0) != (b.number == 0) ? b.number == 0 : a.number < b.number;
    });
    return out;
}

bool RecordQueue::readBack(QMutexLocker<QMutex>& lock, quint64 lane, std::size_t max)
{
    if (!journal_) return false;
    Lane& l = lanes_[lane];
    const std::size_t inMemory = l.memory.size();
    std::pair<quint64, quint64> range = l.journalOnly.front();
    // The journal keeps no records below its first number: they are stored.
    const quint64 first = journal_->firstNumber();
    const std::size_t n = std::size_t(std::min<quint64>(range.second - range.first + 1, max));
    // Read without the lock: the sockets go on queuing meanwhile (only at
    // the lanes' ends, after this range).
    lock.unlock();
    std::vector<ReceivedJournal::Entry> entries = range.first >= first ? journal_->read(range.first, n)
                                                                        : std::vector<ReceivedJournal::Entry>{};
    lock.relock();
    Lane& again = lanes_[lane];
    if (again.memory.size() != inMemory || again.journalOnly.empty() || again.journalOnly.front() != range) return true;
    quint64 next = range.first;
    for (ReceivedJournal::Entry& e : entries) {
        if (e.number != next) break;
        again.memory.push_back(
            {e.number, parsePayload(std::string_view(e.payload.constData(), std::size_t(e.payload.size()))), lane});
        ++inMemory_;
        ++next;
    }
    if (next == range.first) return false;
    if (next > range.second) again.journalOnly.pop_front();
    else again.journalOnly.front().first = next;
    return true;
}

void RecordQueue::pop(const std::vector<QueuedRecord>& taken)
{
    QMutexLocker lock(&mutex_);
    std::map<quint64, std::size_t> perLane;
    for (const QueuedRecord& q : taken) ++perLane[q.lane];
    for (const auto& [key, n] : perLane) {
        const auto it = lanes_.find(key);
        if (it == lanes_.end()) continue;
        const std::size_t k = std::min(n, it->second.memory.size());
        it->second.memory.erase(it->second.memory.begin(), it->second.memory.begin() + std::ptrdiff_t(k));
        inMemory_ -= k;
        size_ -= k;
        it->second.waiting -= k;
        if (it->second.memory.empty() && it->second.journalOnly.empty()) lanes_.erase(it);
    }
}

std::size_t RecordQueue::size() const
{
    QMutexLocker lock(&mutex_);
    return size_;
}

std::size_t RecordQueue::inMemory() const
{
    QMutexLocker lock(&mutex_);
    return inMemory_;
}

void RecordQueue::wake()
{
    QMutexLocker lock(&mutex_);
    woken_ = true;
    arrived_.wakeAll();
}

} // namespace pos
