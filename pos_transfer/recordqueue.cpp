#include "pos_transfer/recordqueue.h"

#include "pos_transfer/journal.h"
#include "pos_transfer/recordwriter.h"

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
        lanes_[{}].journalOnly.emplace_back(journal->firstNumber(), journal->nextNumber() - 1);
        lanes_[{}].waiting += n;
        size_ += n;
        unknownUpTo_ = std::max(unknownUpTo_, journal->nextNumber() - 1);
    }
}

void RecordQueue::push(quint64 number, ReceivedRecord record)
{
    QMutexLocker lock(&mutex_);
    pushLocked({}, number, std::move(record));
    arrived_.wakeAll();
}

void RecordQueue::push(quint64 firstNumber, std::vector<ReceivedRecord> records, TillConnection lane)
{
    QMutexLocker lock(&mutex_);
    for (std::size_t k = 0; k < records.size(); ++k)
        pushLocked(lane, firstNumber ? firstNumber + k : 0, std::move(records[k]));
    arrived_.wakeAll();
}

void RecordQueue::pushLocked(TillConnection lane, quint64 number, ReceivedRecord&& record)
{
    if (number == 0) lane = kNeverJournaled;
    Lane& l = lanes_[lane];
    ++size_;
    const bool first = l.waiting++ == 0;
    const bool card = changesCard(record);
    if (card && number != 0) cards_.insert(number);
    // A lane that had records is told already, or waits for a card change
    // of another lane; a card change comes after those waiting.
    if (first && !batchLanes_.count(lane) && (!card || cardsTurn(number, batchLastCard_)))
        otherLaneWaiting_.store(true, std::memory_order_relaxed);
    // A lane's records in memory come before those in the journal only.
    if (number != 0 && (!l.journalOnly.empty() || inMemory_ >= memoryLimit_)) {
        if (!l.journalOnly.empty() && l.journalOnly.back().second + 1 == number) l.journalOnly.back().second = number;
        else l.journalOnly.emplace_back(number, number);
        return;
    }
    l.memory.push_back({number, std::move(record), lane});
    ++inMemory_;
}

quint64 RecordQueue::firstUnknown() const
{
    const auto it = lanes_.find({});
    if (it == lanes_.end() || it->second.journalOnly.empty()) return 0;
    const quint64 first = it->second.journalOnly.front().first;
    return first <= unknownUpTo_ ? first : 0;
}

bool RecordQueue::cardsTurn(quint64 number, quint64 lastCard) const
{
    // A record left by an earlier run and not read back yet may be a card
    // change: none after it goes first.
    const quint64 unknown = firstUnknown();
    const auto next = cards_.upper_bound(lastCard);
    if (number == 0) return next == cards_.end() && unknown == 0;
    return next != cards_.end() && *next == number && (unknown == 0 || number < unknown);
}

bool RecordQueue::mayTake(const Lane& lane, std::size_t position, quint64 lastCard) const
{
    if (position < lane.memory.size()) {
        const QueuedRecord& q = lane.memory[position];
        return !changesCard(q.record) || cardsTurn(q.number, lastCard);
    }
    if (lane.journalOnly.empty()) return false;
    // Of a kind not known (read back to tell), or known by its number.
    const quint64 number = lane.journalOnly.front().first;
    return !cards_.count(number) || cardsTurn(number, lastCard);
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
    lastMax_ = max;
    // The lanes in turn from the one after the last batch's first, each
    // an equal part of what is left, until the batch is full or all taken.
    std::vector<TillConnection> order;
    for (auto it = lanes_.lower_bound(nextLane_); it != lanes_.end(); ++it) order.push_back(it->first);
    for (auto it = lanes_.begin(); it != lanes_.end() && it->first < nextLane_; ++it) order.push_back(it->first);
    std::map<TillConnection, std::size_t> taken;
    std::map<TillConnection, std::vector<QueuedRecord>> parts; // what each lane gives
    std::size_t total = 0;
    quint64 lastCard = 0; // the last card change taken
    bool readFailed = false;
    // With several connections waiting none gets more than its part: a
    // batch of a runaway's records and one sale is a short one, and the
    // sale's till waits for that, not for a full batch of the runaway's.
    // The part is no more than the fewest a lane has waiting or leastPart,
    // whichever is larger: tills that all send fast still fill whole
    // batches. A lane whose next record is a card change not due yet
    // takes no part.
    bool shared = false;
    for (bool more = true, firstRound = true; more && total < max; firstRound = false) {
        more = false;
        std::size_t open = 0, fewest = max;
        for (const TillConnection& key : order) {
            const auto it = lanes_.find(key);
            const std::size_t waiting = it == lanes_.end() ? 0 : it->second.waiting;
            if (waiting <= taken[key] || !mayTake(it->second, taken[key], lastCard)) continue;
            ++open;
            fewest = std::min(fewest, waiting - taken[key]);
        }
        if (open == 0) break;
        if (firstRound) shared = open > 1;
        std::size_t share = std::max<std::size_t>(1, (max - total) / open);
        if (shared) share = std::min(share, std::max(fewest, leastPart(max)));
        for (const TillConnection& key : order) {
            auto it = lanes_.find(key);
            if (it == lanes_.end()) continue;
            std::size_t& t = taken[key];
            std::size_t want = std::min(share, max - total);
            if (it->second.memory.size() < t + want && !it->second.journalOnly.empty() && !readFailed) {
                // What the batch needs, more only while memory allows.
                const std::size_t need = t + want - it->second.memory.size();
                const std::size_t room = memoryLimit_ > inMemory_ ? memoryLimit_ - inMemory_ : 0;
                readFailed = !readBack(lock, key, std::max(need, std::min(room, memoryLimit_ / 8)));
                it = lanes_.find(key);
            }
            std::size_t n = 0;
            std::vector<QueuedRecord>& part = parts[key];
            for (const std::size_t in = it->second.memory.size(); n < want && t + n < in; ++n) {
                const QueuedRecord& q = it->second.memory[t + n];
                if (changesCard(q.record)) {
                    if (!cardsTurn(q.number, lastCard)) break;
                    if (q.number != 0) lastCard = q.number;
                }
                part.push_back(q);
            }
            t += n;
            total += n;
            if (n == want && n > 0) more = true;
            if (total >= max) break;
        }
        if (shared) break;
    }
    // Records the journal could not give back: wait instead of spinning.
    if (total == 0 && readFailed) arrived_.wait(&mutex_, QDeadlineTimer(timeoutMs));
    if (!order.empty()) {
        const auto after = lanes_.upper_bound(order.front());
        nextLane_ = after == lanes_.end() ? TillConnection{} : after->first;
    }
    batchLanes_.clear();
    for (const auto& [key, n] : taken)
        if (n) batchLanes_.insert(key);
    batchLastCard_ = lastCard;
    const bool others = std::any_of(lanes_.begin(), lanes_.end(), [&](const auto& lane) {
        return !batchLanes_.count(lane.first) && mayTake(lane.second, 0, lastCard);
    });
    otherLaneWaiting_.store(others, std::memory_order_relaxed);
    // A record of each lane in turn, so that a cut after the first few
    // holds the lanes' first records and not the runaway's alone; a card
    // change only once those before it are in.
    out.reserve(total);
    std::vector<std::pair<const std::vector<QueuedRecord>*, std::size_t>> heads;
    for (const TillConnection& key : order)
        if (const auto it = parts.find(key); it != parts.end() && !it->second.empty()) heads.emplace_back(&it->second, 0);
    for (quint64 last = 0; out.size() < total;) {
        for (auto& [part, at] : heads) {
            if (at == part->size()) continue;
            const QueuedRecord& q = (*part)[at];
            if (changesCard(q.record)) {
                // The batch's card changes are the first of cards_, up to lastCard.
                const auto next = cards_.upper_bound(last);
                if (q.number != 0 ? next == cards_.end() || *next != q.number : next != cards_.end() && *next <= lastCard)
                    continue;
                if (q.number != 0) last = q.number;
            }
            out.push_back(q);
            ++at;
        }
    }
    return out;
}

bool RecordQueue::readBack(QMutexLocker<QMutex>& lock, TillConnection lane, std::size_t max)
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
        QueuedRecord q{e.number, parsePayload(std::string_view(e.payload.constData(), std::size_t(e.payload.size()))),
                       lane};
        if (changesCard(q.record)) cards_.insert(q.number); // known now, if it was left by an earlier run
        again.memory.push_back(std::move(q));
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
    for (const QueuedRecord& q : taken) {
        const auto it = lanes_.find(q.lane);
        if (it == lanes_.end()) continue;
        std::deque<QueuedRecord>& memory = it->second.memory;
        // A lane's part of a batch is its first records, in order: each is
        // at the front when its turn comes.
        auto at = memory.begin();
        if (at != memory.end() && at->number != q.number)
            at = std::find_if(memory.begin(), memory.end(), [&](const QueuedRecord& m) { return m.number == q.number; });
        if (at == memory.end()) continue;
        if (changesCard(at->record) && at->number != 0) cards_.erase(at->number);
        memory.erase(at);
        --inMemory_;
        --size_;
        --it->second.waiting;
        if (memory.empty() && it->second.journalOnly.empty()) lanes_.erase(it);
    }
}

std::size_t RecordQueue::size() const
{
    QMutexLocker lock(&mutex_);
    return size_;
}

bool RecordQueue::farAhead(TillConnection lane) const
{
    QMutexLocker lock(&mutex_);
    const auto it = lanes_.find(lane);
    return it != lanes_.end() && it->second.waiting >= kMostAhead;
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
