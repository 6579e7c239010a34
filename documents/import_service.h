// The scanned-barcode file import's data work, without widgets: reads a
// collector file and writes the rows of an import kind in one transaction.
// The windows start it through txtform (txtform_commands.h).
#pragma once

#include "documents/import_kinds.h"
#include "platform/msgbox/msgbox.h"
#include "documents/line_writer.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace db {
class Database;
}

namespace documents {

struct ImportResult {
    enum class Status {
        NotStarted, // no file chosen, or it cannot be read: nothing changed
        Completed,
        Failed,    // rolled back: the tables are as they were
        Cancelled, // the progress callback said stop: rolled back as well
        Refused,   // the document was posted or deleted meanwhile: nothing written
    } status = Status::NotStarted;
    QString error;
    msgbox::Icon icon = msgbox::Icon::None; // of a refusal
};

// progress(done, total), called now and then while the file is read and
// while its rows are written; answering false cancels the import.
using ImportProgress = std::function<bool(int, int)>;

class ImportService {
public:
    ImportService(db::Database& main, db::Database& product);

    // Imports `file` for the kind into document docNo (document kinds). The
    // file is read before anything is emptied, and the whole import is one
    // transaction. Messages about unknown barcodes and parties are shown
    // while reading, as the collector's lines come.
    ImportResult run(const ImportKind& kind, const QString& file, qint64 docNo, const ImportProgress& progress = {});

private:
    class Steps;
    // Counted pieces of one barcode in the scratch table, in order of arrival.
    struct Count {
        QString barcode;
        QString memo;
        double amount = 0;
    };
    // A staging row of the opening stock by party.
    struct PartyRow {
        QString id, name, barcode;
        double amount1 = 0, price = 0;
    };
    // The reading pass, which shows its messages and writes nothing.
    std::vector<Count> readDocumentPieces(const QStringList& lines, Steps& steps);
    std::vector<PartyRow> readPartyOpening(const ImportKind& kind, const QStringList& lines, Steps& steps);
    void writeCounts(const ImportKind& kind, const std::vector<Count>& counts, Steps& steps);
    void writePartyOpening(const ImportKind& kind, const std::vector<PartyRow>& rows, Steps& steps);
    void finishDocumentLines(const ImportKind& kind, qint64 docNo, const std::vector<Count>& counts, Steps& steps);
    void finishCompanyOpening(const ImportKind& kind, Steps& steps);
    // Inside the write transaction: the articles read again, so that the
    // rows of a barcode another program took off the price list since the
    // reading pass are left out as that pass leaves out one it does not
    // find, and the rest take the prices stored now. Returns the barcodes
    // left out.
    QStringList leaveOutGoneArticles(std::vector<Count>& counts, std::vector<PartyRow>& rows);

    db::Database& main_;
    db::Database& product_;
    Articles article_; // the price list, shared with the line writer
};

} // namespace documents
