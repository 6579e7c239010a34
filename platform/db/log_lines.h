// Text logs of one record a line, appended by several programs at once
// (the failure log, the operation log, the POS server's logs). A record a
// full disk cut short is taken out again, and one a kill cut short is
// ended before the next, so that no record runs on into another. The logs
// quote the books and the tills' members: they are readable by their owner
// only.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace db {

// Appends `bytes` to `path` in one write, creating the file readable by the
// owner only. Bytes a full disk left short are truncated off again. False,
// with errno saying why, when they were not written whole.
bool appendPrivate(const QString& path, const QByteArray& bytes);
// The same, the bytes a full disk left short kept (for a writer that
// carries the cut line on next): how many the file took, -1 when it could
// not be opened.
qint64 appendPrivateSome(const QString& path, const QByteArray& bytes);

// Writes `bytes` at `fd`'s place, again where a signal broke a write off:
// how many went in, errno saying why the rest did not (ENOSPC where the
// file took nothing more).
qsizetype writeAll(int fd, const QByteArray& bytes);

// Ends a last line that a killed run cut off, for a file whose lines end
// with `lineEnd`; false when the end could not be written.
bool endCutLine(const QString& path, QByteArrayView lineEnd);

// One record of a log: a cut line before it ended first, then the record
// (its line end included). False, errno saying why, when it was not written.
bool appendRecord(const QString& path, const QByteArray& record, QByteArrayView lineEnd = "\n");

// Runs `f` holding the file's copy lock, one apart from the lock its
// records are written under: programs that each read the log and put a
// copy of it in place inside `f` put theirs in place in the order they
// read, so that the last copy holds every record written before. Waits at
// most `waitMs` for a program holding it (one stopped halfway never blocks
// the rest, nor the records, for good). False, errno saying why, when the
// file could not be opened or the lock did not come; `f` then does not run.
bool whileCopyLocked(const QString& path, int waitMs, const std::function<void()>& f);

// Whether a failed write's errno means there was no room for it (a full
// disk, a quota, a size limit on the file).
bool noRoom(int error);

} // namespace db
