// Repair and compaction of a database file (Jet's RepairDatabase and
// CompactDatabase), in two halves so that neither slows the log-in on a
// large file: the integrity check reads every page and runs on its own
// connection while the user works (in the background); compaction needs
// the file to itself and runs at log-in, only when free pages are more than
// a fifth of the file, and then only after a check, so data is never put at
// risk. Compaction is skipped while another connection (of this process or
// another) holds the file.
#pragma once

#include <QString>

namespace db {

struct MaintenanceResult {
    // Checked: the check found the file sound. Kept: too little free space
    // to be worth compacting, the file is left as it is (and not read).
    enum class Outcome { Compacted, Checked, Kept, Skipped, Failed };
    Outcome outcome = Outcome::Failed;
    QString detail; // why it was skipped or failed
};

// The quick check (the full one only to describe a fault it finds), on a
// connection of its own: safe to run on any thread.
MaintenanceResult checkIntegrity(const QString& path);

// Compacts the file when it pays, checking it first.
MaintenanceResult compactIfWorthwhile(const QString& path);

} // namespace db
