// The statistics run of the stock window design, its totals and its print,
// without widgets: one INSERT ... SELECT of the matching stock (or archive)
// rows into the side's statistics table, with the party's name stamped in.
#pragma once

#include "stock/stock_window_member.h"

#include <QDate>
#include <QString>

namespace db {
class Database;
}

namespace stock {

// The criteria boxes as typed (trimmed by the run).
struct StockCriteria {
    QString barcode{}, name{}, style{}, colour{}, size{}, party{};
    QString threshold{}; // Source::Stock
    QDate from{}, to{};    // Source::Archive; an invalid date leaves that end open
};

struct StockTotals {
    double quantity = 0, money = 0;
    qint64 rows = 0;
};

struct RunOutcome {
    enum class Status { Done, Refused, Failed } status = Status::Done;
    QString message{};  // Refused / Failed: what to show
    bool copied = false; // false: a party run that found no row (nothing copied, no alarm)
};

// The texts a print header takes from the last run that copied rows.
struct PrintHeader {
    QString barcode{}, name{}, style{}, colour{}, size{}, threshold{}, partyLine{}, from{}, to{};
};

class StockRun {
public:
    StockRun(db::Database& main, const StockFormMember& member);

    // Empties the statistics table (at load and before every run).
    void clear();
    RunOutcome run(const StockCriteria& criteria);
    // The totals of the statistics rows, in SQL.
    StockTotals totals();
    // The header texts of criteria as the run read them.
    PrintHeader header(const StockCriteria& criteria) const;
    // Fills report_body and report_head; false when there is nothing to print.
    bool feedPrint(const PrintHeader& header, const QString& quantityText, const QString& moneyText);

    // The refusal of a threshold that is no number.
    static QString badThreshold();

private:
    db::Database& main_;
    const StockFormMember& m_;
};

} // namespace stock
