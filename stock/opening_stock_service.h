// The opening-stock entry design's data work without widgets: the staging
// list's entries, its query and totals, and the carry into stock and the
// dated archive, which is one transaction.
#pragma once

#include "platform/msgbox/msgbox.h"
#include "stock/opening_stock_member.h"
#include "stock/stock_window_run.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace db {
class Database;
class DbError;
}

namespace stock {

// A message for the user; an empty text says nothing.
struct Said {
    QString text;
    msgbox::Icon icon = msgbox::Icon::None;
    bool ok() const { return text.isEmpty(); }
};

// The rows the grid shows: every staging row, or those of a query.
struct StagingFilter {
    QString where = QStringLiteral("1 = 1");
    QVariantList args;
};

class OpeningStock {
public:
    // Without a fixed day a carry takes the program's date of its moment,
    // since the window that holds the service stays open across days.
    OpeningStock(db::Database& main, db::Database& product, const OpeningStockMember& member,
                 QDate today = {});

    // The price-list price of a barcode, or nothing when bar does not hold it.
    std::optional<double> price(const QString& barcode);

    // A staging row as the grid shows it.
    struct ShownRow {
        qint64 rowid = 0;
        QString barcode{};
        QVariant amount{};
        QString party{};
    };
    // The entry frame's OK: adding merges into the row of the barcode (and
    // party), editing replaces the quantity of that row. An edit names the
    // grid's row it began on: when that row is no longer stored as shown,
    // nothing is written and the project's text for it is said.
    struct Entry {
        bool adding = true;
        QString barcode{}, quantity{}, party{};
        std::optional<ShownRow> shown{};
    };
    Said save(const Entry& entry, bool* newRow = nullptr);

    // The query frame: a filter for the grid, or the refusal of an empty barcode box (company).
    Said query(const QString& barcode, const QString& party, StagingFilter* filter);
    StockTotals totals(const StagingFilter& filter);
    // Deletes the grid's row as it shows it (barcode and quantity); the
    // project's text, and nothing deleted, when it is no longer stored so.
    Said remove(const ShownRow& row);

    // Carries every staging row into stock and the archive and empties the
    // list, all or nothing. progress(done, total) returning false cancels
    // (and rolls back). A failure says why and changes nothing.
    Said carry(const std::function<bool(int, int)>& progress = {});

    static QString sqlSelect(const OpeningStockMember& member); // the grid's columns

private:
    bool storedAsShown(const ShownRow& row);
    QString saveFailedText(const db::DbError& e) const;
    Said uncarriable(int* total);
    void archiveCarried(const QDate& today, bool repeated);

    db::Database& main_;
    db::Database& product_;
    const OpeningStockMember& m_;
    QDate today_;
};

} // namespace stock
