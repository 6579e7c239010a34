// The one writer of document lines, for lines typed in a window and lines
// counted by the scanned-file import alike. It finds the document's line of
// the kind's merge key (or adds one), applies the kind's price model,
// fills the article name and segment texts, and holds the line's pending
// quantities on the kind's legs. It writes inside the caller's transaction.
#pragma once

#include "documents/document_kind.h"
#include "documents/segments.h"
#include "documents/stock_book.h"

#include <QHash>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace documents {

// Pieces of one barcode added to a document.
struct LinePiece {
    QString barcode;
    double quantity = 0;
    // The charged price typed for the pieces. Without one (the import) the
    // pieces count at the line's own price, a new line's being the list price.
    std::optional<double> price;
    // A till reports the money of the pieces and the list price it sold
    // them at: the money is added as it stands (not price * quantity) and
    // the list price replaces the line's.
    std::optional<double> money = {};
    std::optional<double> listPrice = {};
    // The remark typed for the line (kinds whose lines keep one); the
    // import brings none and leaves a line's memo as it is.
    std::optional<QString> memo = std::nullopt;
};

// A barcode as the tables compare it: their NOCASE folds the ASCII letters
// only ('Ａ0001' is not 'ａ0001'). The articles' cache, the look-ups and
// the import's counts all go by it.
QString barcodeKey(const QString& barcode);

// The price list's articles by barcode, each read once.
class Articles {
public:
    struct Article {
        bool found = false;
        QString name;
        double price = 0; // the list price (bar.Price as its leading number)
    };
    explicit Articles(db::Database& product) : product_(product) {}
    const Article& operator()(const QString& barcode);
    // Reads the articles of many barcodes (a file's) fifty to a statement:
    // a look-up of its own per barcode costs the price list a read each.
    // The first spelling of a barcode decides, as one by one.
    void load(const QStringList& barcodes);
    void clear() { cache_.clear(); }

private:
    db::Database& product_;
    QHash<QString, Article> cache_;
};

class LineWriter {
public:
    // The barcode structure, the segment texts and the party names are read
    // once per writer: a window makes one per line, an import one per run
    // (sharing its articles), so the next run sees a changed code table.
    LineWriter(db::Database& main, db::Database& product, const DocumentKind& kind, Articles* articles = nullptr);

    // Adds the pieces to document no1 under the head's party; returns the
    // rowid of the line written.
    qint64 write(qint64 no1, const QString& party, const LinePiece& piece);
    // The same under the head's parties by role (their ids); each role's
    // line columns get its id and, where the kind keeps one, its name.
    qint64 write(qint64 no1, const QStringList& parties, const LinePiece& piece);
    // Every piece in order under the same parties, leaving the lines exactly
    // as writing them one by one does, but each line is found (or made) and
    // written once, eight lines alike to a statement, and its pending
    // quantity held in one change: a till's or a file's thousands of rows
    // cost a fraction of a statement per line, not several per row.
    void writeAll(qint64 no1, const QStringList& parties, const std::vector<LinePiece>& pieces);

private:
    // The prices and money a line holds after a write.
    struct Prices {
        double amount = 0, money = 0, price = 0;
        QVariant discount, xPrice; // only for the models that keep them
    };
    // A line as the pieces added so far leave it, before it is written.
    struct Line {
        std::optional<qint64> rowid;        // the stored line; none for a new one
        QVariantList storedKey;             // findKey_ as that line stores it
        Prices prices;
        QString barcode;                    // as the last piece gave it
        bool added = false;                 // a piece was added
        bool firstUnpriced = false;         // a new line's first piece came without a price
        std::optional<QString> memo;        // the last memo given
        double held = 0;                    // the pieces' quantity to hold
    };
    Line storedLine(const QString& no, const QString& barcode, const QStringList& parties);
    // The document's lines of the parties, each key's first, for the merge keys given.
    QHash<QString, Line> storedLines(const QString& no, const QStringList& parties, const QHash<QString, int>& keys);
    Line lineFrom(const QSqlRecord& r) const;
    Line lineFrom(const std::function<QVariant(int)>& value) const;
    void add(Line& line, const LinePiece& piece);
    // A line's columns and values as written: a stored line's by rowid.
    struct Row {
        std::optional<qint64> rowid;
        QStringList cols;
        QVariantList values;
    };
    Row row(const QString& no, const QStringList& parties, const Line& line);
    void dropUnchangedKey(Row& row, const QVariantList& storedKey) const;
    void writeRows(const std::vector<Row>& rows);
    static QVariantList arguments(const Row* rows, int n);
    qint64 store(const QString& no, const QStringList& parties, const Line& line);
    QString partyName(int role, const Party& p, const QString& id);
    const QString& statement(const QStringList& cols, bool update, int lines);
    Prices merged(Prices line, bool isNew, const QString& barcode, const LinePiece& piece);
    QVariantList attributes(const QString& barcode);

    db::Database& main_;
    db::Database& product_;
    const DocumentKind& kind_;
    SegmentTexts segments_;
    QString findSql_, documentSql_;
    QStringList findKey_; // no1 and the merge key
    QHash<QString, QString> statements_;
    QHash<QString, QString> partyNames_[2]; // by role, by id
    Articles own_;
    Articles& articles_;
    StockBook book_;
    QStringList segmentColumns_; // segments_.columns(), asked once
};

} // namespace documents
