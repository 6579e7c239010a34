#include "pos_transfer/journal.h"

#include "platform/db/database.h"

#include <QFile>
#include <QUuid>
#include <QtEndian>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pos {

namespace {

// File: "TVJ1", the journal's 16-byte id, the first record's number.
// Record: number (8 bytes), payload length (2), payload, checksum (2) of
// the three before it. Numbers are little-endian.
constexpr char kMagic[4] = {'T', 'V', 'J', '1'};
constexpr qint64 kHeaderSize = 4 + 16 + 8;
constexpr qint64 kEntryHead = 8 + 2;

quint16 checksum(const char* data, qsizetype size) { return qChecksum(QByteArrayView(data, size)); }

QByteArray entryBytes(quint64 number, const QByteArray& payload)
{
    QByteArray e(kEntryHead + payload.size() + 2, Qt::Uninitialized);
    qToLittleEndian(number, e.data());
    qToLittleEndian(quint16(payload.size()), e.data() + 8);
    std::memcpy(e.data() + kEntryHead, payload.constData(), std::size_t(payload.size()));
    qToLittleEndian(checksum(e.constData(), e.size() - 2), e.data() + e.size() - 2);
    return e;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Reads the record at the file's position; false at the end or at a
// cut-off or damaged record.
bool readEntry(QFile& f, quint64 expected, ReceivedJournal::Entry& out)
{
    char head[kEntryHead];
    if (f.read(head, kEntryHead) != kEntryHead) return false;
    const quint16 size = qFromLittleEndian<quint16>(head + 8);
    QByteArray whole(kEntryHead + size + 2, Qt::Uninitialized);
    std::memcpy(whole.data(), head, kEntryHead);
    if (f.read(whole.data() + kEntryHead, size + 2) != size + 2) return false;
    const quint64 number = qFromLittleEndian<quint64>(head);
    if (number != expected || qFromLittleEndian<quint16>(whole.constData() + whole.size() - 2) !=
                                  checksum(whole.constData(), whole.size() - 2))
        return false;
    out = {number, whole.mid(kEntryHead, size)};
    return true;
}

} // namespace

ReceivedJournal::ReceivedJournal(const QString& path) : path_(path)
{
    if (!load() && !create(1)) error_ = QStringLiteral("cannot write %1: %2").arg(path, qt_error_string());
}

ReceivedJournal::~ReceivedJournal()
{
    if (fd_ >= 0) ::close(fd_);
}

bool ReceivedJournal::load()
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(kHeaderSize);
    if (head.size() != kHeaderSize || !head.startsWith(QByteArrayView(kMagic, 4))) return false;
    id_ = QString::fromLatin1(head.mid(4, 16).toHex());
    first_ = next_ = qFromLittleEndian<quint64>(head.constData() + 20);
    Entry e;
    size_ = kHeaderSize;
    while (readEntry(f, next_, e)) {
        ++next_;
        size_ = f.pos();
    }
    f.close();
    fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) return false;
    // A record cut off by a power failure is dropped, so new ones follow
    // the last whole one.
    if (::ftruncate(fd_, size_) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

bool ReceivedJournal::create(quint64 firstNumber)
{
    if (id_.isEmpty()) id_ = QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex());
    QByteArray head(kMagic, 4);
    head += QByteArray::fromHex(id_.toLatin1());
    head.resize(kHeaderSize);
    qToLittleEndian(firstNumber, head.data() + 20);
    // Written beside and renamed over, so a crash leaves the old or the new file.
    const QString fresh = path_ + QStringLiteral(".new");
    const QByteArray freshName = QFile::encodeName(fresh);
    const int fd = ::open(freshName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (!writeAll(fd, head) || ::fsync(fd) != 0 ||
        ::rename(freshName.constData(), QFile::encodeName(path_).constData()) != 0) {
        ::close(fd);
        ::unlink(freshName.constData());
        return false;
    }
    ::close(fd);
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    first_ = next_ = firstNumber;
    size_ = kHeaderSize;
    hintNumber_ = 0;
    return fd_ >= 0;
}

quint64 ReceivedJournal::append(const QByteArray& payload)
{
    QMutexLocker lock(&mutex_);
    if (fd_ < 0) return 0;
    if (!writeAll(fd_, entryBytes(next_, payload))) {
        (void)::ftruncate(fd_, size_); // no half record in front of the next one
        return 0;
    }
    size_ += kEntryHead + payload.size() + 2;
    return next_++;
}

quint64 ReceivedJournal::firstNumber() const
{
    QMutexLocker lock(&mutex_);
    return first_;
}

quint64 ReceivedJournal::nextNumber() const
{
    QMutexLocker lock(&mutex_);
    return next_;
}

std::vector<ReceivedJournal::Entry> ReceivedJournal::read(quint64 from, std::size_t max)
{
    QMutexLocker lock(&mutex_);
    std::vector<Entry> out;
    QFile f(path_);
    if (from < first_ || !f.open(QIODevice::ReadOnly)) return out;
    quint64 number = first_;
    f.seek(kHeaderSize);
    if (hintNumber_ >= first_ && hintNumber_ <= from) {
        number = hintNumber_;
        f.seek(hintOffset_);
    }
    Entry e;
    while (number < next_ && out.size() < max && readEntry(f, number, e)) {
        if (number >= from) out.push_back(std::move(e));
        ++number;
    }
    hintNumber_ = number;
    hintOffset_ = f.pos();
    return out;
}

void ReceivedJournal::restartIfStored(quint64 storedUpTo, qint64 minBytes)
{
    QMutexLocker lock(&mutex_);
    if (fd_ < 0 || storedUpTo + 1 != next_ || size_ < minBytes) return;
    if (!create(next_)) error_ = QStringLiteral("cannot start %1 afresh: %2").arg(path_, qt_error_string());
}

namespace storedmark {

void prepare(db::Database& db)
{
    db.run(QStringLiteral("CREATE TABLE IF NOT EXISTS PosJournal (Journal TEXT PRIMARY KEY, Stored INTEGER NOT NULL)"));
}

quint64 load(db::Database& db, const QString& id)
{
    return db.value(QStringLiteral("SELECT Stored FROM PosJournal WHERE Journal = ?"), {id}).toULongLong();
}

void save(db::Database& db, const QString& id, quint64 number)
{
    db.run(QStringLiteral("INSERT INTO PosJournal (Journal, Stored) VALUES (?, ?) "
                          "ON CONFLICT (Journal) DO UPDATE SET Stored = excluded.Stored"),
           {id, number});
}

} // namespace storedmark

} // namespace pos
