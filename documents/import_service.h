// The scanned-barcode file import's data work, without widgets: reads a
// collector file and writes the rows of an import kind in one transaction.
// The windows start it through txtform (txtform_commands.h).
#pragma once

#include "documents/import_kinds.h"

#include <QHash>
#include <QString>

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
    struct Article {
        bool found = false;
        QString name;
        double price = 0;
    };
    const Article& article(const QString& barcode);
    void readDocumentPieces(const ImportKind& kind, const QStringList& lines);
    void readPartyOpening(const ImportKind& kind, const QStringList& lines);
    void finishDocumentLines(const ImportKind& kind, qint64 docNo);
    void finishCompanyOpening(const ImportKind& kind);

    db::Database& main_;
    db::Database& product_;
    QHash<QString, Article> articles_;
};

} // namespace documents
