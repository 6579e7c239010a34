// The barcode history traces: where the goods of a list of barcodes, or of
// the rows matching colour, size, barcode and article name, stand now:
// posted company purchases, company, counter and distributor stock, the
// counter and distributor sales lines (every state) and the posted employee
// purchases. A run empties and refills the two trace tables history_query
// (totals) and zhuangui_kc_sale (per counter and distributor), which both
// trace windows and their printouts share; the last run wins.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace stock {

// Empties both trace tables (opening either trace window does).
void clearTraceTables(db::Database& main);

// The trace of a list of barcodes: one history row per entry that has a
// company purchase line, one party row per counter or distributor and
// entry. An entry blank after trimming stands for every barcode.
void traceBarcodes(db::Database& main, const QStringList& entries);

// The trace by segments: each filled criterion must equal the row's own
// column (barcode, m_sehao, m_chima, m_huohao); one history row for the
// whole selection when a purchase line matches, one row per party; no
// barcode is written.
struct SegmentCriteria {
    QString barcode, sehao, chima, huohao;
};
void traceSegments(db::Database& main, const SegmentCriteria& criteria);

} // namespace stock
