#include "pos_transfer/journal.h"

#include "platform/db/database.h"
#include "platform/db/log_lines.h"
#include "pos_transfer/codec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>
#include <QtEndian>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pos {

namespace {

// File: a header written twice, so that one damaged copy leaves the
// journal's identity readable; each copy is "TVJ5", the journal's 16-byte
// id, the first record's number, whom it belongs to (one byte, an Owner),
// the 16-byte identity of the product database (for an AtPath journal the
// one last read at its path; zeros when it names none), the database's
// file (device and inode, 8 bytes each, its birth time in seconds, 8, and
// nanoseconds, 4; zeros when not known), the length and UTF-8 text of the
// database's path, and a checksum of the eight.
// Record: number (8 bytes), payload length (2), payload, checksum (2) of
// the three before it. Numbers are little-endian.
// Journals of older formats are read by the rules they were written for:
// "TVJ4" names no file, "TVJ3" no database identity but the path only,
// "TVJ2" not even that, "TVJ1" one header copy without a checksum either
// (see Owner).
constexpr char kMagic[4] = {'T', 'V', 'J', '5'};
constexpr char kFourthFormatMagic[4] = {'T', 'V', 'J', '4'};
constexpr char kThirdFormatMagic[4] = {'T', 'V', 'J', '3'};
constexpr char kSecondFormatMagic[4] = {'T', 'V', 'J', '2'};
constexpr char kFirstFormatMagic[4] = {'T', 'V', 'J', '1'};
constexpr qint64 kFileBytes = 8 + 8 + 8 + 4;
constexpr qint64 kHeaderFixed = 4 + 16 + 8 + 1 + 16 + kFileBytes + 2 + 2;
constexpr qint64 kFourthFormatHeaderFixed = 4 + 16 + 8 + 1 + 16 + 2 + 2;
constexpr qint64 kThirdFormatHeaderFixed = 4 + 16 + 8 + 2 + 2;
constexpr qint64 kSecondFormatHeaderCopy = 4 + 16 + 8 + 2;
constexpr qint64 kFirstFormatHeaderSize = 4 + 16 + 8;
constexpr qint64 kEntryHead = 8 + 2;
constexpr qint64 kSmallestEntry = kEntryHead + 2;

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

QByteArray headerBytes(const QByteArray& id, quint64 first, ReceivedJournal::Owner owner, const QByteArray& identity,
                       const FileIdentity& file, const QString& database)
{
    const QByteArray path = database.toUtf8().left(0xFFFF);
    QByteArray copy(kHeaderFixed + path.size(), '\0');
    std::memcpy(copy.data(), kMagic, 4);
    std::memcpy(copy.data() + 4, id.constData(), std::size_t(std::min<qsizetype>(id.size(), 16)));
    qToLittleEndian(first, copy.data() + 20);
    copy[28] = char(owner);
    std::memcpy(copy.data() + 29, identity.constData(), std::size_t(std::min<qsizetype>(identity.size(), 16)));
    if (file.valid) {
        qToLittleEndian(file.device, copy.data() + 45);
        qToLittleEndian(file.inode, copy.data() + 53);
        qToLittleEndian(file.bornSeconds, copy.data() + 61);
        qToLittleEndian(file.bornNanoseconds, copy.data() + 69);
    }
    qToLittleEndian(quint16(path.size()), copy.data() + 73);
    std::memcpy(copy.data() + 75, path.constData(), std::size_t(path.size()));
    qToLittleEndian(checksum(copy.constData(), copy.size() - 2), copy.data() + copy.size() - 2);
    return copy + copy;
}

struct Header {
    QByteArray id;
    quint64 first = 0;
    ReceivedJournal::Owner owner = ReceivedJournal::Owner::Marked;
    QByteArray identity; // empty when it names none
    FileIdentity file;   // not valid when it names none
    QString database;
    qint64 size = 0; // of one copy
    bool operator==(const Header& o) const
    {
        return id == o.id && first == o.first && owner == o.owner && identity == o.identity && file == o.file &&
               database == o.database && size == o.size;
    }
};

// The header copy at `at`, when it is whole.
std::optional<Header> headerCopy(const QByteArray& file, qint64 at)
{
    if (file.size() < at + kSecondFormatHeaderCopy) return std::nullopt;
    const char* h = file.constData() + at;
    Header header;
    qint64 pathAt = 0;
    const bool fifth = std::memcmp(h, kMagic, 4) == 0;
    if (fifth) {
        if (file.size() < at + kHeaderFixed) return std::nullopt;
        pathAt = 75;
        header.size = kHeaderFixed + qFromLittleEndian<quint16>(h + 73);
    } else if (std::memcmp(h, kFourthFormatMagic, 4) == 0) {
        if (file.size() < at + kFourthFormatHeaderFixed) return std::nullopt;
        pathAt = 47;
        header.size = kFourthFormatHeaderFixed + qFromLittleEndian<quint16>(h + 45);
    } else if (std::memcmp(h, kThirdFormatMagic, 4) == 0) {
        pathAt = 30;
        header.size = kThirdFormatHeaderFixed + qFromLittleEndian<quint16>(h + 28);
    } else if (std::memcmp(h, kSecondFormatMagic, 4) == 0) {
        header.size = kSecondFormatHeaderCopy;
    } else {
        return std::nullopt;
    }
    if (file.size() < at + header.size || qFromLittleEndian<quint16>(h + header.size - 2) != checksum(h, header.size - 2))
        return std::nullopt;
    header.id = QByteArray(h + 4, 16);
    header.first = qFromLittleEndian<quint64>(h + 20);
    if (pathAt) header.database = QString::fromUtf8(h + pathAt, header.size - pathAt - 2);
    if (pathAt >= 47) {
        const auto last = fifth ? ReceivedJournal::Owner::File : ReceivedJournal::Owner::Marked;
        if (quint8(h[28]) > quint8(last)) return std::nullopt;
        header.owner = ReceivedJournal::Owner(h[28]);
        if (fifth && qFromLittleEndian<quint64>(h + 53) != 0) {
            header.file.device = qFromLittleEndian<quint64>(h + 45);
            header.file.inode = qFromLittleEndian<quint64>(h + 53);
            header.file.bornSeconds = qFromLittleEndian<qint64>(h + 61);
            header.file.bornNanoseconds = qFromLittleEndian<quint32>(h + 69);
            header.file.valid = true;
        }
        // An AtPath journal may name the identity last read at its path.
        if (const QByteArray id(h + 29, 16);
            header.owner == ReceivedJournal::Owner::Identity ||
            (header.owner == ReceivedJournal::Owner::AtPath && id != QByteArray(16, '\0')))
            header.identity = id;
    } else if (pathAt && header.database.isEmpty()) {
        header.owner = ReceivedJournal::Owner::Unnamed; // kept while no database was set
    }
    return header;
}

// The second copy when the first cannot tell where it begins: it begins
// where it ends the first, so its own length gives it away.
std::optional<Header> secondCopy(const QByteArray& file)
{
    for (qint64 at = kSecondFormatHeaderCopy; at <= std::min(file.size(), kHeaderFixed + 0xFFFF); ++at)
        if (const auto h = headerCopy(file, at); h && h->size == at) return h;
    return std::nullopt;
}

// The size of the whole record at `at` (its number in `number`); 0 when
// the bytes there are not one.
qint64 entryAt(const QByteArray& file, qint64 at, quint64& number)
{
    if (file.size() - at < kSmallestEntry) return 0;
    const char* e = file.constData() + at;
    const qint64 whole = kEntryHead + qFromLittleEndian<quint16>(e + 8) + 2;
    if (whole - kSmallestEntry > qint64(kMaxPayload) || file.size() - at < whole ||
        qFromLittleEndian<quint16>(e + whole - 2) != checksum(e, whole - 2))
        return 0;
    number = qFromLittleEndian<quint64>(e);
    return whole;
}

// What could be read of a journal's records: the whole ones copied as they
// are, those lost to damage in between as empty records (which store
// nothing), so that the numbers stay consecutive.
struct Readable {
    QByteArray entries;
    quint64 next = 0;
    int recovered = 0;
    int lost = 0;
    QStringList faults;
};

Readable readableEntries(const QByteArray& file, qint64 at, quint64 first)
{
    Readable r;
    r.next = first;
    while (at < file.size()) {
        quint64 number = 0;
        qint64 size = entryAt(file, at, number);
        if (size && number == r.next) {
            r.entries += QByteArrayView(file.constData() + at, size);
            ++r.next;
            ++r.recovered;
            at += size;
            continue;
        }
        // Damaged here: go on at the next whole record whose number the
        // skipped bytes can account for (each record takes 12 bytes at least).
        const qint64 bad = at;
        qint64 found = -1;
        for (qint64 o = bad + 1; o + kSmallestEntry <= file.size() && found < 0; ++o)
            if ((size = entryAt(file, o, number)) && number >= r.next &&
                number - r.next <= quint64(o - bad) / kSmallestEntry)
                found = o;
        if (found < 0) {
            r.faults << QStringLiteral("its last %1 bytes cannot be read").arg(file.size() - bad);
            break;
        }
        r.faults << QStringLiteral("bytes %1 to %2 cannot be read").arg(bad).arg(found - 1);
        for (; r.next < number; ++r.next, ++r.lost) r.entries += entryBytes(r.next, {});
        at = found;
    }
    return r;
}

// Writes `bytes` as a new file at `path`, readable by the owner only.
bool writeNewFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = db::writeAll(fd, bytes) == bytes.size() && ::fsync(fd) == 0;
    const int cause = errno; // what the caller reports, not what the cleanup met
    ::close(fd);
    if (!ok) ::unlink(name.constData());
    errno = cause;
    return ok;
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

ReceivedJournal::ReceivedJournal(const QString& path, const QString& identity, const QString& database,
                                 quint64 firstNumber, bool identityRead, const FileIdentity& file)
    : path_(path),
      owner_(!identity.isEmpty() && identityRead ? Owner::Identity
             : database.isEmpty()                ? Owner::Unnamed
             : identity.isEmpty() && file.valid  ? Owner::File
                                                 : Owner::AtPath),
      identity_(identity),
      file_(file),
      database_(database)
{
    first_ = next_ = firstNumber; // kept for a create() that has to wait for room
    if (!load() && !create(firstNumber)) {
        error_ = QStringLiteral("cannot write %1: %2").arg(path, qt_error_string());
        unmade_ = true;
    }
}

std::unique_ptr<ReceivedJournal> ReceivedJournal::begin(const QString& folder, const QString& identity,
                                                        const QString& database, quint64 firstNumber,
                                                        bool identityRead, const FileIdentity& file)
{
    const QDir dir(folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString path;
    for (int n = 1; path.isEmpty() || QFile::exists(path) || QFile::exists(path + QStringLiteral(".new")); ++n)
        path = dir.filePath(QStringLiteral("Received.%1%2.jnl").arg(stamp, n > 1 ? QStringLiteral("-%1").arg(n) : QString()));
    return std::make_unique<ReceivedJournal>(path, identity, databaseKey(database), firstNumber, identityRead, file);
}

std::vector<std::unique_ptr<ReceivedJournal>> ReceivedJournal::openAll(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& left : dir.entryList({QStringLiteral("Received.*.jnl.new"), kFileName + QStringLiteral(".new")},
                                             QDir::Files))
        QFile::remove(dir.filePath(left));
    std::vector<std::unique_ptr<ReceivedJournal>> all;
    for (const QString& name : dir.entryList({QStringLiteral("Received.*.jnl"), kFileName}, QDir::Files, QDir::Name))
        all.push_back(std::make_unique<ReceivedJournal>(dir.filePath(name)));
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->firstNumber() < b->firstNumber(); });
    return all;
}

QString ReceivedJournal::databaseKey(const QString& path)
{
    if (path.isEmpty()) return {};
    const QFileInfo file(path);
    // The folder's real path, when it is there: the file itself may be
    // missing (deleted, or not made yet).
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return QDir::cleanPath(folder.isEmpty() ? file.absoluteFilePath() : QDir(folder).filePath(file.fileName()));
}

QString ReceivedJournal::fileName() const { return QFileInfo(path_).fileName(); }

ReceivedJournal::~ReceivedJournal()
{
    if (fd_ >= 0) ::close(fd_);
}

bool ReceivedJournal::load()
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return false; // none yet
    const QByteArray file = f.readAll();
    f.close();
    const std::optional<Header> a = headerCopy(file, 0);
    const std::optional<Header> b = a ? headerCopy(file, a->size) : secondCopy(file);
    Header header;
    qint64 headerSize = 0;
    QStringList faults;
    if (file.size() >= kFirstFormatHeaderSize && file.startsWith(QByteArrayView(kFirstFormatMagic, 4))) {
        header = {file.mid(4, 16), qFromLittleEndian<quint64>(file.constData() + 20), Owner::Marked, {}, {}, {}, 0};
        headerSize = kFirstFormatHeaderSize;
    } else if (a || b) {
        header = a ? *a : *b;
        headerSize = 2 * header.size;
        if (!a || !b || !(*a == *b)) faults << QStringLiteral("one copy of its header is damaged");
    } else {
        // Without its identity nothing in it can be matched with the marks
        // of what is stored: it is kept for a person to look at.
        return setAside(QStringLiteral("its header cannot be read; its records cannot be told stored or not and "
                                       "are not stored from it"),
                        1, {}, 0, 0);
    }
    id_ = QString::fromLatin1(header.id.toHex());
    owner_ = header.owner;
    identity_ = QString::fromLatin1(header.identity.toHex());
    file_ = header.file;
    database_ = header.database;
    const Readable readable = readableEntries(file, headerSize, header.first);
    faults += readable.faults;
    if (!faults.isEmpty())
        return setAside(faults.join(QStringLiteral("; ")), header.first, readable.entries, readable.recovered,
                        readable.lost);
    first_ = header.first;
    next_ = readable.next;
    size_ = file.size();
    headerSize_ = headerSize;
    fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ >= 0) ::fchmod(fd_, 0600); // widened by hand, or made by an older version
    keepRoom();
    return fd_ >= 0;
}

void ReceivedJournal::keepRoom()
{
    room_ = fd_ >= 0;
    if (!room_ || !canSetAside_) return;
    if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, size_, kRoom) == 0) return;
    if (errno == EOPNOTSUPP || errno == ENOSYS) canSetAside_ = false; // then a failed write tells
    else room_ = false;
}

bool ReceivedJournal::hasRoom() const
{
    QMutexLocker lock(&mutex_);
    return room_;
}

bool ReceivedJournal::tryRoom()
{
    QMutexLocker lock(&mutex_);
    if (fd_ < 0 && unmade_) {
        // Not made at first (the disk was full at the start): made now.
        if (!create(first_)) return false;
        unmade_ = false;
        error_.clear();
    }
    keepRoom();
    return room_;
}

bool ReceivedJournal::setAside(const QString& what, quint64 first, const QByteArray& entries, int recovered, int lost)
{
    // A second name for the damaged file, then the journal written anew
    // over the first: a crash in between leaves the damaged file in place
    // to be set aside again at the next start.
    const QByteArray name = QFile::encodeName(path_);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside;
    for (int n = 1;; ++n) {
        aside = QStringLiteral("%1.%2%3.damaged").arg(path_, stamp, n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        if (::link(name.constData(), QFile::encodeName(aside).constData()) == 0) {
            // The link shares the old file's mode, which may be wider.
            ::chmod(QFile::encodeName(aside).constData(), 0600);
            break;
        }
        if (errno == EEXIST) continue;
        // No hard links here: a copy keeps it as well.
        QFile f(path_);
        if (f.open(QIODevice::ReadOnly) && writeNewFile(aside, f.readAll())) break;
        error_ = QStringLiteral("cannot set the damaged %1 aside: %2").arg(path_, qt_error_string());
        return false;
    }
    damage_ = QStringLiteral("%1 was damaged (%2): set aside as %3; %4 records read from it, %5 unreadable")
                  .arg(fileName(), what, QFileInfo(aside).fileName())
                  .arg(recovered)
                  .arg(lost);
    return create(first, entries, quint64(recovered + lost));
}

bool ReceivedJournal::create(quint64 firstNumber, const QByteArray& entries, quint64 count)
{
    if (id_.isEmpty()) id_ = QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex());
    // Written beside and renamed over, so a crash leaves the old or the new file.
    const QString fresh = path_ + QStringLiteral(".new");
    const QByteArray freshName = QFile::encodeName(fresh);
    ::unlink(freshName.constData()); // left by a crash
    const QByteArray header =
        headerBytes(QByteArray::fromHex(id_.toLatin1()), firstNumber, owner_, QByteArray::fromHex(identity_.toLatin1()), file_,
                    database_);
    if (!writeNewFile(fresh, header + entries)) return false; // it removed what it wrote
    if (::rename(freshName.constData(), QFile::encodeName(path_).constData()) != 0) {
        const int cause = errno;
        ::unlink(freshName.constData());
        errno = cause;
        return false;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    first_ = firstNumber;
    next_ = firstNumber + count;
    headerSize_ = header.size();
    size_ = header.size() + entries.size();
    hintNumber_ = 0;
    hintOffset_ = 0;
    blocks_.clear();
    keepRoom();
    return fd_ >= 0;
}

quint64 ReceivedJournal::append(const QByteArray& payload) { return append(QList<QByteArray>{payload}); }

quint64 ReceivedJournal::append(const QList<QByteArray>& payloads)
{
    QMutexLocker lock(&mutex_);
    if (fd_ < 0 || payloads.isEmpty()) return 0;
    QByteArray bytes;
    for (qsizetype k = 0; k < payloads.size(); ++k) bytes += entryBytes(next_ + quint64(k), payloads[k]);
    if (db::writeAll(fd_, bytes) != bytes.size()) {
        (void)::ftruncate(fd_, size_); // no half record in front of the next one
        room_ = false;
        return 0;
    }
    blocks_.emplace(next_, size_);
    size_ += bytes.size();
    const quint64 first = next_;
    next_ += quint64(payloads.size());
    keepRoom();
    return first;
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
    f.seek(headerSize_);
    // Records begin after the header: offset 0 is no hint (a journal may
    // begin at number 0).
    if (hintOffset_ >= headerSize_ && hintOffset_ > 0 && hintNumber_ >= first_ && hintNumber_ <= from) {
        number = hintNumber_;
        f.seek(hintOffset_);
    }
    // The writer reads each connection's records back in turn: the block
    // nearest before `from` saves scanning from the start.
    if (auto it = blocks_.upper_bound(from); it != blocks_.begin()) {
        --it;
        if (it->first > number && it->first >= first_ && it->second >= headerSize_) {
            number = it->first;
            f.seek(it->second);
        }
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
    const quint64 first = next_;
    const qint64 firstAt = size_;
    const QByteArray header =
        headerBytes(QByteArray::fromHex(id_.toLatin1()), first, owner_, QByteArray::fromHex(identity_.toLatin1()), file_, database_);
    const QString fresh = path_ + QStringLiteral(".new");
    const QByteArray freshName = QFile::encodeName(fresh);
    lock.unlock();
    // The new file waits for the disk without the lock: the tills' records
    // go on being appended to the old one meanwhile.
    ::unlink(freshName.constData()); // left by a crash
    const bool written = writeNewFile(fresh, header);
    lock.relock();
    const auto fail = [&] {
        error_ = QStringLiteral("cannot start %1 afresh: %2").arg(path_, qt_error_string());
        ::unlink(freshName.constData());
    };
    if (!written) return fail();
    if (fd_ < 0) { // removed meanwhile
        ::unlink(freshName.constData());
        return;
    }
    // Those appended meanwhile follow the header, then the new file is
    // renamed over the old: a kill leaves one or the other, each with them.
    QFile old(path_);
    QByteArray appended;
    if (size_ > firstAt) {
        if (!old.open(QIODevice::ReadOnly) || !old.seek(firstAt)) return fail();
        appended = old.read(size_ - firstAt);
        if (appended.size() != size_ - firstAt) return fail();
    }
    const int fd = ::open(freshName.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const bool carried = fd >= 0 && db::writeAll(fd, appended) == appended.size();
    if (fd >= 0) ::close(fd);
    if (!carried || ::rename(freshName.constData(), QFile::encodeName(path_).constData()) != 0) return fail();
    ::close(fd_);
    fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    first_ = first;
    headerSize_ = header.size();
    size_ = header.size() + appended.size();
    hintNumber_ = 0;
    hintOffset_ = 0;
    blocks_.clear();
    keepRoom();
}

bool ReceivedJournal::belongTo(const QString& identity, const QString& database, const FileIdentity& file)
{
    QMutexLocker lock(&mutex_);
    if (fd_ < 0) return false;
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray entries = f.read(size_).mid(headerSize_);
    const Owner owner = owner_;
    const QString oldIdentity = identity_, oldDatabase = database_;
    const FileIdentity oldFile = file_;
    owner_ = Owner::Identity;
    identity_ = identity;
    file_ = file;
    database_ = database;
    // The same records under a new header, renamed over the old file: a
    // kill leaves one or the other.
    if (!create(first_, entries, next_ - first_)) {
        owner_ = owner;
        identity_ = oldIdentity;
        file_ = oldFile;
        database_ = oldDatabase;
        error_ = QStringLiteral("cannot write %1: %2").arg(path_, qt_error_string());
        return false;
    }
    return true;
}

bool ReceivedJournal::remove()
{
    QMutexLocker lock(&mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return ::unlink(QFile::encodeName(path_).constData()) == 0;
}

namespace storedmark {

void prepare(db::Database& db)
{
    db.run(QStringLiteral("CREATE TABLE IF NOT EXISTS PosJournal (Journal TEXT PRIMARY KEY, Stored INTEGER NOT NULL)"));
    db.run(QStringLiteral("CREATE TABLE IF NOT EXISTS PosJournalAbove (Journal TEXT NOT NULL, First INTEGER NOT NULL, "
                          "Last INTEGER NOT NULL, PRIMARY KEY (Journal, First))"));
}

Set loadSet(db::Database& db, const QString& id)
{
    Set set;
    set.upTo = load(db, id);
    set.known = true;
    for (const QVariantList& row :
         db.rows(QStringLiteral("SELECT First, Last FROM PosJournalAbove WHERE Journal = ? AND Last > ?"), {id, set.upTo}))
        set.add(row.value(0).toULongLong(), row.value(1).toULongLong());
    return set;
}

void save(db::Database& db, const QString& id, const Set& before, const Set& after)
{
    if (after.upTo != before.upTo || !before.known) save(db, id, after.upTo);
    for (const auto& [first, last] : after.above) {
        const auto was = before.above.find(first);
        if (was != before.above.end() && was->second == last) continue;
        db.run(QStringLiteral("INSERT INTO PosJournalAbove (Journal, First, Last) VALUES (?, ?, ?) "
                              "ON CONFLICT (Journal, First) DO UPDATE SET Last = excluded.Last"),
               {id, first, last});
    }
    if (after.upTo != before.upTo)
        db.run(QStringLiteral("DELETE FROM PosJournalAbove WHERE Journal = ? AND Last <= ?"), {id, after.upTo});
}

bool Set::contains(quint64 n) const
{
    if (n <= upTo) return true;
    auto it = above.upper_bound(n);
    if (it == above.begin()) return false;
    --it;
    return n <= it->second;
}

void Set::add(quint64 first, quint64 last)
{
    if (last <= upTo) return;
    first = std::max(first, upTo + 1);
    // Joined with the runs it meets or touches.
    auto it = above.upper_bound(first);
    if (it != above.begin() && std::prev(it)->second + 1 >= first) --it;
    while (it != above.end() && it->first <= last + 1) {
        first = std::min(first, it->first);
        last = std::max(last, it->second);
        it = above.erase(it);
    }
    above.emplace(first, last);
    while (!above.empty() && above.begin()->first == upTo + 1) {
        upTo = above.begin()->second;
        above.erase(above.begin());
    }
}

quint64 load(db::Database& db, const QString& id) { return find(db, id).value_or(0); }

std::optional<quint64> find(db::Database& db, const QString& id)
{
    const QVariant stored = db.value(QStringLiteral("SELECT Stored FROM PosJournal WHERE Journal = ?"), {id});
    if (stored.isNull()) return std::nullopt;
    return stored.toULongLong();
}

void save(db::Database& db, const QString& id, quint64 number)
{
    db.run(QStringLiteral("INSERT INTO PosJournal (Journal, Stored) VALUES (?, ?) "
                          "ON CONFLICT (Journal) DO UPDATE SET Stored = excluded.Stored"),
           {id, number});
}

} // namespace storedmark

} // namespace pos
