// The print feeder: every print of the program empties and refills the two
// tables a template reads, report_body with the rows to print in barcode
// order and report_head with one row of slots, whole or not at all. The
// statements name the tables unqualified, so they write this program's own
// copies of them (see platform/db/scratch.h) and a print in another program
// on the same set keeps its rows.
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <utility>

namespace db {
class Database;
}

namespace report {

// The rows a print shows: `from` is what follows FROM in their select (a
// table, a table with its WHERE, or a parenthesised select), `values` its
// bound values. They go in by barcode; `tieBreak`, when given, orders the
// rows of one barcode.
struct PrintRows {
    QString from;
    QVariantList values;
    QString tieBreak;
};

// report_head columns and the texts they print, in the order given.
using HeadSlots = QList<std::pair<QString, QString>>;

// Empties report_body and report_head and fills them from `rows` and
// `head` in one transaction (joined to the caller's when one is open).
// No slots: the head is left empty. Throws db::DbError.
void feedPrint(db::Database& db, const PrintRows& rows, const HeadSlots& head);

} // namespace report
