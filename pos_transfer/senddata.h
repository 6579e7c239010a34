// What the send-data dialog sends, without widgets: the records of the
// chosen table read at each start, and their payloads in the tills' code
// page (GBK), each field cut to 49 bytes on a character boundary.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Database;
class DbError;
}

namespace pos {

struct SendRecord {
    int code = 0;                  // 11 price record, 12 VIP card record
    std::array<QString, 4> fields; // as read from the table
};

// Every Bar_Temp row as a price record (texts as stored), in table order,
// when they are the records the last 传输 approved; none, with `replaced`
// set, when they are not (another program's query or a change came after
// it). Records and approval are read in one read transaction. A read
// that fails gives none and its failure (cause and technical text).
std::vector<SendRecord> priceRecords(const QString& dbPath, std::optional<db::DbError>* failure, bool* replaced = nullptr);
// Marks Bar_Temp's present rows as the records the tills may get, inside
// the caller's transaction (the 传输 of the Tovalin program). Kept as a
// fingerprint of the records beside the fill mark in scratch_fill, so that
// any later change of Bar_Temp, by whichever program, undoes it. An empty
// Bar_Temp needs no approval.
void approvePriceRecords(db::Database& product);
// Whether Bar_Temp holds the records the last 传输 approved.
bool priceRecordsApproved(db::Database& product);
// Every Buy_VIP row as a card record: number, points, discount as "%f", date.
std::vector<SendRecord> vipCardRecords(const QString& dbPath, std::optional<db::DbError>* failure);

// "code;f1;f2;f3;f4;" in GBK; `cut` tells whether a field was longer than
// 49 bytes and was cut.
QByteArray sendPayload(const SendRecord& r, bool* cut = nullptr);

} // namespace pos
