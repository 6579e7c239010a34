// Repair and compaction of a database file (Jet's RepairDatabase and
// CompactDatabase), in two halves so that neither slows the log-in on a
// large file: the integrity check reads every page and runs on its own
// connection while the user works (in the background); compaction needs
// the file to itself and runs at log-in, only when free pages are more than
// a fifth of the file, and then only after a check, so data is never put at
// risk. Compaction is skipped while another connection (of this process or
// another) holds the file.
#pragma once

#include "platform/db/database.h"

#include <QString>

namespace db {

struct MaintenanceResult {
    // Checked: the check found the file sound. Kept: too little free space
    // to be worth compacting, the file is left as it is (and not read).
    enum class Outcome { Compacted, Checked, Kept, Skipped, Failed };
    Outcome outcome = Outcome::Failed;
    QString detail; // why it was skipped or failed
    Cause cause = Cause::Other; // of a failure
};

// The quick check (the full one only to describe a fault it finds), on a
// connection of its own: safe to run on any thread.
MaintenanceResult checkIntegrity(const QString& path);

// Compacts the file when it pays, checking it first.
MaintenanceResult compactIfWorthwhile(const QString& path);

// The mark a compaction keeps on its file while it holds it: a lock on a
// guard file beside it, which the kernel drops when the process dies, so a
// file left behind never counts.
class CompactionMark {
public:
    explicit CompactionMark(const QString& path);
    ~CompactionMark();
    CompactionMark(const CompactionMark&) = delete;
    CompactionMark& operator=(const CompactionMark&) = delete;

private:
    QString path_;
    int fd_ = -1;
};

// Whether a compaction (of any program) holds the file now: a write that
// found the file busy can then say who holds it.
bool compactionHolds(const QString& path);

} // namespace db
