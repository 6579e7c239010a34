/*
 * Replaces the contents of the print tables inside one transaction, body first and head second, so
 * that a failure between the two does not leave new rows under an old head.
 */
#include "platform/report/feed.h"

#include "platform/db/database.h"

namespace report {

namespace {

void feedBody(db::Database& db, const PrintRows& rows)
{
    const QString order = rows.tieBreak.isEmpty() ? QStringLiteral("barcode ASC")
                                                  : QStringLiteral("barcode ASC, ") + rows.tieBreak;
    db.run(QStringLiteral("DELETE FROM report_body"));
    // Both places are filled by one arg() call, so a "%1" or "%2" inside rows.from stays as it is.
    // The placeholders in rows.from take rows.values in order.
    db.run(QStringLiteral("INSERT INTO report_body (barcode, m_huohao, price, amount1, summoneny) "
                          "SELECT barcode, m_huohao, price, amount1, summoneny FROM %1 ORDER BY %2")
               .arg(rows.from, order),
           rows.values);
}

void feedHead(db::Database& db, const HeadSlots& head)
{
    db.run(QStringLiteral("DELETE FROM report_head"));
    // Without slots the INSERT would have an empty column list, which SQLite rejects.
    if (head.isEmpty()) return;
    QStringList cols, marks;
    QVariantList args;
    for (const auto& [slot, text] : head) {
        cols << u'"' + slot + u'"';
        marks << QStringLiteral("?");
        args << text;
    }
    db.run(QStringLiteral("INSERT INTO report_head (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')), args);
}

} // namespace

void feedPrint(db::Database& db, const PrintRows& rows, const HeadSlots& head)
{
    db::Transaction tx(db, db::Transaction::Lock::Read);
    feedBody(db, rows);
    feedHead(db, head);
    tx.commit();
}

} // namespace report
