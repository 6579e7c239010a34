#include "pos_transfer/journal.h"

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
#include <iterator>
#include <optional>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pos {

namespace {
// Beside a journal begun at a locked start while its set was being cleared.
const QString kDuringClearSuffix = QStringLiteral(".clearing");
} // namespace

namespace {

// File: a header written twice, so that one damaged copy leaves the
// journal's identity readable, then the records. Numbers are little-endian.
struct Field {
    qint64 at;
    qint64 size;
    constexpr qint64 end() const { return at + size; }
};

// One copy of the header, field by field.
namespace header {
constexpr Field kMagic{0, 4};            // "TVJ5"
constexpr Field kId{4, 16};              // the journal's id: its name in the stored mark
constexpr Field kFirst{20, 8};           // the number of its first record
constexpr Field kOwner{28, 1};           // whom its records belong to (an Owner)
constexpr Field kIdentity{29, 16};       // the product database's identity (an AtPath journal's:
                                         // the one last read at its path); zeros for none
constexpr Field kDevice{45, 8};          // the database's file: its device,
constexpr Field kInode{53, 8};           // inode (0: no file named),
constexpr Field kBornSeconds{61, 8};     // birth time in seconds
constexpr Field kBornNanoseconds{69, 4}; // and nanoseconds
constexpr Field kPathLength{73, 2};      // n, the length of
constexpr Field kPath{75, 0};            // the database's path: n bytes of UTF-8,
constexpr qint64 kChecksum = 2;          // then a checksum of all before it
constexpr qint64 kFixed = kPath.at + kChecksum; // a copy but its path
constexpr Field kFields[] = {kMagic, kId, kFirst, kOwner, kIdentity, kDevice,
                             kInode, kBornSeconds, kBornNanoseconds, kPathLength, kPath};
constexpr bool eachFollowsTheOneBefore()
{
    for (std::size_t k = 1; k < std::size(kFields); ++k)
        if (kFields[k].at != kFields[k - 1].end()) return false;
    return true;
}
static_assert(eachFollowsTheOneBefore() && kMagic.at == 0);
} // namespace header

// Journals of older layouts are read by the rules they were written for
// (see Owner). Each begins as TVJ5 does, up to kFirst; what follows:
struct Layout {
    char magic[4];
    bool owner;               // kOwner and kIdentity
    bool file;                // kDevice to kBornNanoseconds
    qint64 pathLength;        // where the path's length lies (the path after it); -1: no path
    ReceivedJournal::Owner last; // the last Owner it may name
    qint64 fixed() const
    {
        return (pathLength >= 0 ? pathLength + header::kPathLength.size : header::kFirst.end()) + header::kChecksum;
    }
};
constexpr Layout kLayouts[] = {
    {{'T', 'V', 'J', '5'}, true, true, header::kPathLength.at, ReceivedJournal::Owner::File},
    {{'T', 'V', 'J', '4'}, true, false, header::kIdentity.end(), ReceivedJournal::Owner::Marked}, // names no file
    {{'T', 'V', 'J', '3'}, false, false, header::kFirst.end(), {}}, // no identity: the path only
    {{'T', 'V', 'J', '2'}, false, false, -1, {}},                   // not even that
};
const Layout& kCurrent = kLayouts[0];
// "TVJ1": one copy of kMagic, kId and kFirst, without a checksum either.
constexpr char kFirstFormatMagic[4] = {'T', 'V', 'J', '1'};
constexpr qint64 kFirstFormatHeaderSize = header::kFirst.end();
constexpr qint64 kSmallestHeaderCopy = header::kFirst.end() + header::kChecksum;

template <typename T>
void put(char* copy, Field f, T value)
{
    static_assert(std::is_integral_v<T>);
    Q_ASSERT(qint64(sizeof(T)) == f.size);
    qToLittleEndian(value, copy + f.at);
}

template <typename T>
T get(const char* copy, Field f)
{
    Q_ASSERT(qint64(sizeof(T)) == f.size);
    return qFromLittleEndian<T>(copy + f.at);
}

// Record: number (8 bytes), payload length (2), payload, checksum (2) of
// the three before it.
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
    using namespace header;
    const QByteArray path = database.toUtf8().left(0xFFFF);
    QByteArray bytes(kFixed + path.size(), '\0');
    char* copy = bytes.data();
    std::memcpy(copy + kMagic.at, kCurrent.magic, kMagic.size);
    std::memcpy(copy + kId.at, id.constData(), std::size_t(std::min<qsizetype>(id.size(), kId.size)));
    put(copy, kFirst, first);
    put(copy, kOwner, quint8(owner));
    std::memcpy(copy + kIdentity.at, identity.constData(), std::size_t(std::min<qsizetype>(identity.size(), kIdentity.size)));
    if (file.valid) {
        put(copy, kDevice, file.device);
        put(copy, kInode, file.inode);
        put(copy, kBornSeconds, file.bornSeconds);
        put(copy, kBornNanoseconds, file.bornNanoseconds);
    }
    put(copy, kPathLength, quint16(path.size()));
    std::memcpy(copy + kPath.at, path.constData(), std::size_t(path.size()));
    qToLittleEndian(checksum(copy, bytes.size() - kChecksum), copy + bytes.size() - kChecksum);
    return bytes + bytes;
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
    using namespace header;
    if (file.size() < at + kSmallestHeaderCopy) return std::nullopt;
    const char* h = file.constData() + at;
    const auto layout = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                     [&](const Layout& l) { return std::memcmp(h, l.magic, kMagic.size) == 0; });
    if (layout == std::end(kLayouts) || file.size() < at + layout->fixed()) return std::nullopt;
    const qint64 pathAt = layout->pathLength >= 0 ? layout->pathLength + kPathLength.size : 0;
    Header header;
    header.size = layout->fixed() + (pathAt ? get<quint16>(h, {layout->pathLength, kPathLength.size}) : 0);
    if (file.size() < at + header.size ||
        qFromLittleEndian<quint16>(h + header.size - kChecksum) != checksum(h, header.size - kChecksum))
        return std::nullopt;
    header.id = QByteArray(h + kId.at, kId.size);
    header.first = get<quint64>(h, kFirst);
    if (pathAt) header.database = QString::fromUtf8(h + pathAt, header.size - pathAt - kChecksum);
    if (layout->owner) {
        if (get<quint8>(h, kOwner) > quint8(layout->last)) return std::nullopt;
        header.owner = ReceivedJournal::Owner(get<quint8>(h, kOwner));
        if (layout->file && get<quint64>(h, kInode) != 0) {
            header.file.device = get<quint64>(h, kDevice);
            header.file.inode = get<quint64>(h, kInode);
            header.file.bornSeconds = get<qint64>(h, kBornSeconds);
            header.file.bornNanoseconds = get<quint32>(h, kBornNanoseconds);
            header.file.valid = true;
        }
        // An AtPath journal may name the identity last read at its path.
        if (const QByteArray id(h + kIdentity.at, kIdentity.size);
            header.owner == ReceivedJournal::Owner::Identity ||
            (header.owner == ReceivedJournal::Owner::AtPath && id != QByteArray(kIdentity.size, '\0')))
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
    for (qint64 at = kSmallestHeaderCopy; at <= std::min(file.size(), header::kFixed + 0xFFFF); ++at)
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
    if (!load(false) && !create(firstNumber)) {
        unmadeCause_ = errno;
        error_ = QStringLiteral("cannot write %1: %2").arg(path, qt_error_string());
        unmade_ = true;
    }
}

ReceivedJournal::ReceivedJournal(const QString& path, TakeBack) : path_(path) { load(true); }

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
    for (const QString& left : dir.entryList({QStringLiteral("Received.*.jnl.new"), kFileName + QStringLiteral(".new"),
                                              QStringLiteral("Received.*.damaged.new")},
                                             QDir::Files))
        QFile::remove(dir.filePath(left));
    std::vector<std::unique_ptr<ReceivedJournal>> all;
    for (const QString& name : dir.entryList({QStringLiteral("Received.*.jnl"), kFileName}, QDir::Files, QDir::Name))
        all.push_back(std::make_unique<ReceivedJournal>(dir.filePath(name)));
    // An earlier release that cannot read this one's header sets the journal
    // aside under this name: one whose header and records read whole is
    // taken back. One really damaged stays for a person to look at (what
    // could be read from it went into a journal of its own when it was set
    // aside here).
    for (const QString& name : dir.entryList({QStringLiteral("Received.*.jnl.*.damaged"), kFileName + QStringLiteral(".*.damaged")},
                                             QDir::Files, QDir::Name))
        if (std::unique_ptr<ReceivedJournal> j = reopen(dir.filePath(name)); j->takenBack_ || !j->kept_.isEmpty())
            all.push_back(std::move(j));
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->firstNumber() < b->firstNumber(); });
    return all;
}

std::unique_ptr<ReceivedJournal> ReceivedJournal::reopen(const QString& path)
{
    if (path.endsWith(QLatin1String(".damaged"))) return std::unique_ptr<ReceivedJournal>(new ReceivedJournal(path, TakeBack{}));
    return std::make_unique<ReceivedJournal>(path);
}

QStringList ReceivedJournal::foundNotes() const
{
    QStringList notes;
    if (!damage_.isEmpty()) notes << damage_;
    if (!kept_.isEmpty())
        notes << QStringLiteral("%1 %2: kept as it is; its records are stored once it can be read").arg(fileName(), kept_);
    else if (!error_.isEmpty()) // read, but not to be written (mode 0400)
        notes << QStringLiteral("%1: its records are stored from it as it is").arg(error_);
    if (takenBack_)
        notes << QStringLiteral("%1 was set aside as damaged by an earlier release that could not read it; it is whole: "
                                "taken back, its %2 records stored as far as they are not yet")
                     .arg(fileName())
                     .arg(next_ - first_);
    return notes;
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

bool ReceivedJournal::load(bool takingBack)
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) {
        struct stat st{};
        if (::lstat(QFile::encodeName(path_).constData(), &st) != 0 && errno == ENOENT) return false; // none yet
        // There but not to be read by this user (left by a run as root, or
        // narrowed by hand): kept as it is, never taken for no file.
        kept_ = QStringLiteral("cannot be read (%1)").arg(f.errorString());
        unopened_ = true;
        return true;
    }
    const QByteArray file = f.readAll();
    f.close();
    if (file.startsWith("TVJ") && file.size() > 3 && file[3] > kCurrent.magic[3] && file[3] <= '9') {
        // A later release's: that release reads it when it runs here again.
        kept_ = QStringLiteral("was written by a later release (its header %1)").arg(QString::fromLatin1(file.left(4)));
        return true;
    }
    const std::optional<Header> a = headerCopy(file, 0);
    const std::optional<Header> b = a ? headerCopy(file, a->size) : secondCopy(file);
    Header header;
    qint64 headerSize = 0;
    QStringList faults;
    if (file.size() >= kFirstFormatHeaderSize && file.startsWith(QByteArrayView(kFirstFormatMagic, 4))) {
        header = {file.mid(header::kId.at, header::kId.size), get<quint64>(file.constData(), header::kFirst), Owner::Marked,
                  {}, {}, {}, 0};
        headerSize = kFirstFormatHeaderSize;
    } else if (a || b) {
        header = a ? *a : *b;
        headerSize = 2 * header.size;
        if (!a || !b || !(*a == *b)) faults << QStringLiteral("one copy of its header is damaged");
    } else if (takingBack) {
        return true;
    } else {
        // Without its identity nothing in it can be matched with the marks
        // of what is stored: it is kept for a person to look at.
        return setAsideOrKeep(QStringLiteral("its header cannot be read; its records cannot be told stored or not "
                                             "and are not stored from it"),
                              1, {}, 0, 0);
    }
    const Readable readable = readableEntries(file, headerSize, header.first);
    faults += readable.faults;
    if (takingBack && !faults.isEmpty()) return true;
    id_ = QString::fromLatin1(header.id.toHex());
    owner_ = header.owner;
    identity_ = QString::fromLatin1(header.identity.toHex());
    file_ = header.file;
    database_ = header.database;
    if (!faults.isEmpty())
        return setAsideOrKeep(faults.join(QStringLiteral("; ")), header.first, readable.entries, readable.recovered,
                              readable.lost);
    first_ = header.first;
    next_ = readable.next;
    size_ = file.size();
    headerSize_ = headerSize;
    readable_ = true;
    takenBack_ = takingBack;
    if (takingBack) return true; // read, never written but by belongTo()
    fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ >= 0) ::fchmod(fd_, 0600); // widened by hand, or made by an older version
    // One that cannot be written (mode 0400) is read all the same: its
    // records are stored from it as it is.
    else error_ = QStringLiteral("cannot write %1: %2").arg(fileName(), qt_error_string());
    keepRoom();
    return true;
}

void ReceivedJournal::keepRoom()
{
    room_ = fd_ >= 0 && !cutUnfinished_;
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
        if (!create(first_)) {
            unmadeCause_ = errno;
            return false;
        }
        unmade_ = false;
        unmadeCause_ = 0;
        error_.clear();
    }
    keepRoom();
    return room_;
}

bool ReceivedJournal::unmadeButForRoom() const
{
    QMutexLocker lock(&mutex_);
    return unmade_ && unmadeCause_ != 0 && !db::noRoom(unmadeCause_);
}

bool ReceivedJournal::setAsideOrKeep(const QString& what, quint64 first, const QByteArray& entries, int recovered,
                                     int lost)
{
    // Not set aside, or not made anew after: the damaged file stays where
    // it is, never written over by a journal of no records.
    if (!setAside(what, first, entries, recovered, lost) && fd_ < 0) kept_ = error_;
    return true;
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
    readable_ = true;
    cutUnfinished_ = false;
    keepRoom();
    return fd_ >= 0;
}

quint64 ReceivedJournal::append(const QByteArray& payload) { return append(QList<QByteArray>{payload}); }

quint64 ReceivedJournal::append(const QList<QByteArray>& payloads)
{
    QMutexLocker lock(&mutex_);
    if (fd_ < 0 || cutUnfinished_ || payloads.isEmpty()) return 0;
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

QString ReceivedJournal::restartIfStored(quint64 storedUpTo, qint64 minBytes)
{
    QMutexLocker lock(&mutex_);
    // Small, it is left to grow, unless its disk has no room: then every
    // byte it gives back lets the tills be read again.
    if (fd_ < 0 || storedUpTo + 1 != next_ || (size_ < minBytes && room_) || size_ == headerSize_) return {};
    // Its room is given back in place, without a new file first: a disk it
    // filled (the tills faster than the writer, or the database held
    // meanwhile) has no room for one. The records go first, then the header
    // names the next number: a kill in between leaves the old header over
    // no records, a journal all of whose records are stored.
    const QByteArray header = headerBytes(QByteArray::fromHex(id_.toLatin1()), next_, owner_,
                                          QByteArray::fromHex(identity_.toLatin1()), file_, database_);
    const int flags = ::fcntl(fd_, F_GETFL);
    // pwrite() on a file opened to append writes at its end.
    const bool cut = ::ftruncate(fd_, headerSize_) == 0 && ::fcntl(fd_, F_SETFL, flags & ~O_APPEND) == 0 &&
                     ::pwrite(fd_, header.constData(), std::size_t(header.size()), 0) == header.size() &&
                     ::ftruncate(fd_, header.size()) == 0 && ::fdatasync(fd_) == 0;
    const int cause = errno;
    ::fcntl(fd_, F_SETFL, flags);
    if (!cut) {
        errno = cause;
        // Said once until it succeeds again; the next store tries again.
        const bool first = !restartFailing_;
        restartFailing_ = true;
        error_ = QStringLiteral("cannot start %1 afresh: %2").arg(fileName(), qt_error_string());
        // Cut but not yet named anew: nothing goes after the old header.
        cutUnfinished_ = ::lseek(fd_, 0, SEEK_END) != size_;
        if (cutUnfinished_) room_ = false;
        return first ? error_ : QString();
    }
    restartFailing_ = cutUnfinished_ = false;
    first_ = next_;
    headerSize_ = size_ = header.size();
    hintNumber_ = 0;
    hintOffset_ = 0;
    blocks_.clear();
    keepRoom();
    return {};
}

bool ReceivedJournal::belongTo(const QString& identity, const QString& database, const FileIdentity& file)
{
    QMutexLocker lock(&mutex_);
    if (!readable_) return false;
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
    const bool removed = ::unlink(QFile::encodeName(path_).constData()) == 0;
    if (removed) ::unlink(QFile::encodeName(path_ + kDuringClearSuffix).constData());
    return removed;
}

bool ReceivedJournal::markMadeDuringClear()
{
    const int fd = ::open(QFile::encodeName(path_ + kDuringClearSuffix).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool ReceivedJournal::madeDuringClear() const { return QFileInfo::exists(path_ + kDuringClearSuffix); }

} // namespace pos
