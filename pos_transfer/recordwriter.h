// Turns received till records into rows of the POS tables. Each record is
// written whole or not at all, so a failure never leaves a VIP sale with
// its Sale_VIP row but without its card update.
#pragma once

#include "pos_transfer/codec.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {
class Database;
}

namespace pos {

// A payload field (GBK bytes) as text.
QString fieldText(const std::string& bytes);

// The till's date text as date and time ("yyyy-MM-dd hh:mm:ss"), read in
// the forms the tills' platform accepts; a null QVariant when unreadable.
QVariant saleDateTime(const QString& text);

// Whether the record changes a card (its Buy_VIP row, VIP_Data) and queues
// the change for the shops: what it leaves depends on the records of the
// card before it, so such records are stored in the order they came.
inline bool changesCard(const ReceivedRecord& r) { return r.code == CmdVipSale || r.code == CmdNewVipCard; }

class RecordWriter {
public:
    explicit RecordWriter(db::Database& db) : db_(db) {}

    // Writes the records in one transaction: all of them or none (a
    // DbError propagates and nothing is stored). Remarks worth a log line
    // (an unreadable date) are added to `notes`.
    void write(const std::vector<ReceivedRecord>& records, QStringList* notes = nullptr);
    // Writes one record inside the caller's transaction.
    void writeOne(const ReceivedRecord& r, QStringList* notes);

private:
    void writeSaleLine(const ReceivedRecord& r, QStringList* notes);
    void writeVipSale(const ReceivedRecord& r);
    void writeNewVipCard(const ReceivedRecord& r);
    void addTransmitRow(const QString& cardNo, const QString& cent, const QString& discount, const QString& date);

    db::Database& db_;
};

} // namespace pos
