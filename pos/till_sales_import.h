// The till sales import without widgets: the unimported Sale rows that the
// POS server stored in the product database become one unposted counter
// sales document per counter, through the counter sales kind's service and
// line writer, and are marked "是". The run is one transaction over both
// files (the product database attached to the main connection), its rows
// selected with the write lock already held, so two imports never take a
// row twice and a failure leaves both files as they were.
//
// A commit over two files in WAL mode is atomic per file only: a crash
// between them keeps the documents without their marks, or the marks
// without their documents. So the run also lists the rows it took, under a
// new batch number, in a table of each file; the next run compares the two
// and marks the rows whose documents were kept, or frees the rows whose
// documents were lost, before it takes any row.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

namespace db {
class Database;
}
namespace documents {
class LineWriter;
}

namespace pos {

struct TillImportResult {
    enum class Status {
        NoCounters, // zhuangui_base is empty: nothing written
        Completed,
        Failed,     // rolled back: nothing written, nothing marked
    } status = Status::Completed;
    QStringList documents; // the numbers written, in counter order
    QString error;         // the database's text on failure
};

class TillSalesImport {
public:
    TillSalesImport(db::Database& main, db::Database& product);
    TillImportResult run();

    // Runs after the run's commit: the tests' stand-in for a crash between
    // the two files' commits.
    void setAfterCommit(std::function<void()> hook) { afterCommit_ = std::move(hook); }

private:
    // Writes the document of one counter and lists its rows under batch
    // (adding their count to taken); its number, or "" when the counter has
    // no unimported row.
    QString importCounter(documents::LineWriter& writer, qint64 batch, const QString& counterId,
                          const QString& counterName, const QString& shop, int* taken);
    // Brings the product file's marks in line with the main file's list of
    // the last batch, when the two files' lists differ.
    void mendLastBatch();
    // The number of the run's batch, both files' lists emptied for it.
    qint64 newBatch();

    db::Database& main_;
    db::Database& product_;
    std::function<void()> afterCommit_;
};

} // namespace pos
