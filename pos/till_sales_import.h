// The till sales import without widgets: the unimported Sale rows that the
// POS server stored in the product database become one unposted counter
// sales document per counter, through the counter sales kind's service and
// line writer, and are marked "是". Each counter is one transaction over
// both files (the product database attached to the main connection), its
// rows selected with the write lock already held, so two imports never take
// a row twice and a failure leaves that counter as it was.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace pos {

struct TillImportResult {
    enum class Status {
        NoCounters, // zhuangui_base is empty: nothing written
        Completed,
        Failed,     // the counter being written was rolled back; earlier ones stay done
    } status = Status::Completed;
    QStringList documents; // the numbers written, in counter order
    QString error;         // the database's text on failure
};

class TillSalesImport {
public:
    TillSalesImport(db::Database& main, db::Database& product);
    TillImportResult run();

private:
    // Writes the document of one counter; its number, or "" when the counter
    // has no unimported row.
    QString importCounter(const QString& counterId, const QString& counterName, const QString& shop);

    db::Database& main_;
    db::Database& product_;
};

} // namespace pos
