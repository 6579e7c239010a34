// Repair and compaction of a database file (Jet's RepairDatabase and
// CompactDatabase). Data is never put at risk: the integrity check comes
// first, and the file is compacted in place only while no other connection
// (of this process or another) holds it; otherwise compaction is skipped.
// Both run at every log-in, so they stay cheap on a large file: the quick
// check first (the full one only to describe a fault it finds), and
// compaction only when free pages are more than a fifth of the file.
#pragma once

#include <QString>

namespace db {

struct MaintenanceResult {
    // Checked: sound, and too little free space to be worth compacting.
    enum class Outcome { Compacted, Checked, Skipped, Failed };
    Outcome outcome = Outcome::Failed;
    QString detail; // why it was skipped or failed
};

MaintenanceResult repairAndCompact(const QString& path);

} // namespace db
