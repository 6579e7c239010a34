// What the send-data dialog sends, without widgets: the records of the
// chosen table read at each start, and their payloads in the tills' code
// page (GBK), each field cut to 49 bytes on a character boundary.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace pos {

struct SendRecord {
    int code = 0;                  // 11 price record, 12 VIP card record
    std::array<QString, 4> fields; // as read from the table
};

// Every Bar_Temp row as a price record (texts as stored), in table order.
std::vector<SendRecord> priceRecords(const QString& dbPath, QString* error);
// Every Buy_VIP row as a card record: number, points, discount as "%f", date.
std::vector<SendRecord> vipCardRecords(const QString& dbPath, QString* error);

// "code;f1;f2;f3;f4;" in GBK; `cut` tells whether a field was longer than
// 49 bytes and was cut.
QByteArray sendPayload(const SendRecord& r, bool* cut = nullptr);

} // namespace pos
