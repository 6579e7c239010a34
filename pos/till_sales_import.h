// The till sales import without widgets: the unimported Sale rows that the
// POS server stored in the product database become one unposted counter
// sales document per counter, through the counter sales kind's service and
// line writer, and are marked "是". Each counter is one transaction over
// both files (the product database attached to the main connection), its
// rows selected with the write lock already held, so two imports never take
// a row twice and a failure leaves that counter as it was.
//
// A commit over two files in WAL mode is atomic per file only: a crash
// between them keeps the documents without their marks, or the marks
// without their documents. So each counter's transaction also lists the
// rows it took, under a new batch number, in a table of each file; the
// next run compares the two and marks the rows whose documents were kept,
// or frees the rows whose documents were lost, before it takes any row.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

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

    // Runs after each counter's commit: the tests' stand-in for a crash
    // between the two files' commits.
    void setAfterCommit(std::function<void()> hook) { afterCommit_ = std::move(hook); }

private:
    // Writes the document of one counter; its number, or "" when the counter
    // has no unimported row.
    QString importCounter(const QString& counterId, const QString& counterName, const QString& shop);
    // Brings the product file's marks in line with the main file's list of
    // the last batch, when the two files' lists differ.
    void mendLastBatch();
    // The rows a counter's document took (the shop's unmarked rows, before
    // they are marked), as the newest batch in both files.
    void recordBatch(const QString& unmarked, const QString& shop);

    db::Database& main_;
    db::Database& product_;
    std::function<void()> afterCommit_;
};

} // namespace pos
