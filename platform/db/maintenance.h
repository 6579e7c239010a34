// Repair and compaction of a database file (Jet's RepairDatabase and
// CompactDatabase). Data is never put at risk: the integrity check comes
// first, and the file is compacted in place only while no other connection
// (of this process or another) holds it; otherwise compaction is skipped.
#pragma once

#include <QString>

namespace db {

struct MaintenanceResult {
    enum class Outcome { Compacted, Skipped, Failed };
    Outcome outcome = Outcome::Failed;
    QString detail; // why it was skipped or failed
};

MaintenanceResult repairAndCompact(const QString& path);

} // namespace db
