// The stock book's rules one line at a time: a reference the set-wise
// booking of StockBook is checked against. Each line looks its rows up,
// makes what is missing and writes its figures before the next line comes.
#pragma once

#include "documents/stock_book.h"

#include <optional>

namespace documents::linewise {

// One line (or negated reversal scratch row) as the legs book it.
struct BookedLine {
    QString table;
    QStringList columns;
    qint64 rowid = 0;
    QString barcode;
    double qty = 0;
    double price = 0;
    double money = 0;
    QStringList parties; // by role
};

class LineByLineBook {
public:
    LineByLineBook(db::Database& main, db::Database& product, QDate today);

    // Every line of `lines`, one after the other, as the set-wise calls book them.
    void post(const QList<StockLeg>& legs, const BookedLines& lines);
    void reverseCounters(const QList<StockLeg>& legs, const BookedLines& rows);
    void reverseStock(const QList<StockLeg>& legs, const BookedLines& rows);
    void hold(const QList<StockLeg>& legs, const BookedLines& lines);
    void release(const QList<StockLeg>& legs, const BookedLines& lines);

    void post(const QList<StockLeg>& legs, const BookedLine& line);
    void reverseCounters(const QList<StockLeg>& legs, const BookedLine& row);
    void reverseStock(const QList<StockLeg>& legs, const BookedLine& row);
    qint64 move(Book b, const QString& party, const BookedLine& line, int sign, Valuation value, bool reversal,
                const StockLeg& leg = {});

private:
    struct Row {
        qint64 rowid;
        double amount;
    };
    std::vector<BookedLine> read(const BookedLines& lines);
    std::optional<Row> stockRow(Book b, const QString& barcode, const QString& party);
    qint64 createRow(Book b, const QString& party, const BookedLine& line, bool whole, const QVariant& price,
                     const StockLeg& leg);
    db::Database& main_;
    StockBook book_;
};

} // namespace documents::linewise
