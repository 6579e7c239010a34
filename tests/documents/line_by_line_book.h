// Every kind of document booked one line at a time, each line's rows looked
// up, made and written before the next line comes: the reference the
// program's set-wise booking is compared with, cell by cell. It is written
// from each kind's own booking rules and shares no code with the stock book.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace db {
class Database;
}

namespace documents::linewise {

enum class Kind {
    Purchase,
    CounterDelivery,
    CounterSale,
    DistributorDelivery,
    DistributorSale,
    EmployeePurchase,
    CompanyReturn,
    CounterReturn,
    DistributorReturn,
    CounterTransfer,
    DistributorTransfer,
};

// A stored figure as every window reads it: a number as it stands, text by
// its leading number, Null as 0.
double figure(const QVariant& v);

// The kind a document window books; throws for a window that books none.
Kind kindOfWindow(const QString& window);

class LineByLineBook {
public:
    LineByLineBook(db::Database& main, db::Database& product, QDate today);

    // The lines of document no1 in lineTable, in their stored order. A line's
    // own party (trimmed) books it; a line without one books under the
    // head's party of that role.
    void enter(Kind kind, const QString& lineTable, const QString& no1, const QStringList& headParties);
    void post(Kind kind, const QString& lineTable, const QString& no1, const QStringList& headParties);
    // Reversing posted document no1: the reversal document's lines (the
    // document's lines under number reversalNo1, quantity and money
    // negated) move the posted stock and its counters back; then the
    // re-issued copy's lines (the document's again) hold their pending
    // quantities as entered lines do, each under its own parties.
    void reverse(Kind kind, const QString& lineTable, const QString& no1, const QStringList& headParties,
                 qint64 reversalNo1);
    // Deleting the entered lines: each gives back what entering it held.
    void remove(Kind kind, const QString& lineTable, const QString& no1, const QStringList& headParties);
    // The head's party of a role changed to `party`, which every line then
    // takes: the lines give back the pending quantity they hold for that
    // role where they hold it (their own party, else the head's), then
    // hold it under the new party; nothing moves where every line is that
    // party's already.
    void changeParty(Kind kind, const QString& lineTable, const QString& no1, const QStringList& headParties, int role,
                     const QString& party);

private:
    struct Line;
    struct Row {
        qint64 rowid = 0;
        QVariantMap cells;
    };
    using Cells = QList<QPair<QString, QVariant>>;

    std::vector<Line> read(const QString& table, const QString& no1, const QStringList& headParties) const;

    // The counter procedures every document window shares.
    std::optional<Row> counterRow(const QString& table, const QString& barcode, const QString& party);
    void moveCounter(const QString& table, const Row& r, double posted, double pending);
    void addPending(const QString& table, const QString& barcode, double qty, const QString& party);
    void subPending(const QString& table, const QString& barcode, double qty, const QString& party);
    void subStockAndPending(const QString& table, const QString& barcode, double qty, const QString& party);
    void addStock(const QString& table, const QString& barcode, double qty, const QString& party);
    void addPostedOnly(const QString& table, const QString& barcode, double qty, const QString& party);

    // Stock rows: the first whose barcode equals the given text as it stands
    // (the column ignores letter case) and, for a party's book, whose idname
    // is the party.
    std::optional<Row> stockRow(const QString& table, const QString& barcode,
                                const std::optional<QString>& party = std::nullopt);
    Row stockRowOrMade(const QString& table, const QString& barcode, const std::optional<QString>& party,
                       const Cells& made);
    qint64 insert(const QString& table, const Cells& cells);
    void update(const QString& table, qint64 rowid, const Cells& cells);
    // The line copied into a stock table, column for column where both have it.
    void copyLine(const QString& stockTable, const Line& line, const Cells& replaced = {});

    QVariant barcodeCost(const QString& barcode);
    double recordAverageCost(const QString& barcode, double qty, double price);

    void holdLine(Kind kind, const Line& l);
    void postLine(Kind kind, const Line& l);
    void reverseCounters(Kind kind, const Line& l);
    void reverseStock(Kind kind, const std::vector<Line>& rows);

    db::Database& main_;
    db::Database& product_;
    QDate today_;
};

} // namespace documents::linewise
