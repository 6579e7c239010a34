// txtform: the scanned-barcode file import. A calling window fills the
// import request of the shared state (gImportKind, gImportDocNo, the
// tables and gImportFile), then calls Command1_Click, which reads the
// collector file, writes the rows of the kind, calls the window back and
// says "导入完毕！". ImportService does the data work without widgets.
#pragma once

#include "documents/import_kinds.h"
#include "documents/line_writer.h"

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace db {
class Database;
}

namespace documents {

struct ImportResult {
    enum class Status {
        NotStarted, // no file chosen, or it cannot be read: nothing changed
        Completed,
        Failed, // rolled back: the tables are as they were
    } status = Status::NotStarted;
    QString error;
};

class ImportService {
public:
    ImportService(db::Database& main, db::Database& product);

    // Imports `file` for the kind into document docNo (document kinds). The
    // file is read before anything is emptied, and the whole import is one
    // transaction. Messages about unknown barcodes and parties are shown
    // while reading, as the collector's lines come.
    ImportResult run(const ImportKind& kind, const QString& file, qint64 docNo);

private:
    void readDocumentPieces(const ImportKind& kind, const QStringList& lines);
    void readPartyOpening(const ImportKind& kind, const QStringList& lines);
    void finishDocumentLines(const ImportKind& kind, qint64 docNo);
    void finishCompanyOpening(const ImportKind& kind);

    db::Database& main_;
    db::Database& product_;
    Articles article_; // the price list, shared with the line writer
};

namespace txtform {

// Runs the import of the request in the shared state; then, for document
// kinds, the callback before "导入完毕！", for the others after it. A failed
// import is reported and the caller still refreshed.
void Command1_Click();

// The file dialog "选择文件" (*.txt). Tests and the scenario runner install
// a chooser that answers instead of the dialog; an empty answer is a
// cancelled dialog.
QString chooseFile(QWidget* parent);
void setFileChooser(std::function<QString()> chooser);

// The calling protocol of every import command, after the window's own
// checks: the request from the kind's row and docNo, the file, the import.
void vImportCollectorData(const QString& kind, qint64 docNo, QWidget* parent);

} // namespace txtform

} // namespace documents
