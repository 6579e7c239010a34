// Counter sales profit without widgets: a run sets, for every barcode a
// counter sold, the company's purchased quantity and moving-average cost
// beside the counter's sold quantity and money, a sales cost price from a
// first-in first-out walk over the posted purchases, and the profits; runs
// are stored and then queried, totalled and printed.
#pragma once

#include "finance/money.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace finance {

struct ProfitRun {
    enum class Outcome { Done, NoCounterChosen, UnknownCounter, NoSales };
    Outcome outcome = Outcome::Done;
    qint64 no1 = 0;
    QString table1;
    int rows = 0;
};

// The five totals of a selection of profit rows.
struct ProfitTotals {
    Cents salesProfit = 0;   // X_Moneny
    Cents averageProfit = 0; // Moneny
    Cents salesCost = 0;     // x_SumMoneny
    Cents sales = 0;         // s_SumMoneny
    Cents averageCost = 0;   // p_SumMoneny
};

// Rows of zhuangui_moneny as a FROM clause with its bound values.
struct ProfitSelection {
    QString from;
    QVariantList args;
};

struct StoredRun {
    QString no1;
    QString table1;
    QString counter;
    QString date;
};

// What a print's head shows, as the last query took it.
struct ProfitPrintHead {
    QString run;
    QString date;
    QString counter;
    QString barcode;
    QString sort;
};

// "ZGTJ" and the run's key in at least four digits.
QString profitRunNumber(qint64 no1);
// A number in general form with up to 15 significant digits: 7 -> "7".
QString generalNumber(double value);

class ProfitService {
public:
    explicit ProfitService(db::Database& main) : db_(main) {}

    // One run for the counter named in the box, whole or not at all.
    ProfitRun run(const QString& counterText, const QDate& today);
    // A run's inputs per barcode, bound to the counter id twice: barcode,
    // article number, latest cost quantity and price, sold quantity and
    // money, and the first-in first-out cost of the sold quantity.
    static QString perBarcodeSql();

    // The rows of one run, and of runs by number narrowed to barcodes and
    // to the first `first` rows (0: all).
    static ProfitSelection runRows(const QString& no1);
    static ProfitSelection selection(const std::vector<StoredRun>& runs, const QStringList& barcodes, int first);
    ProfitTotals totals(const ProfitSelection& s);
    int count(const ProfitSelection& s);

    QStringList runNumbers();
    std::vector<StoredRun> runsNumbered(const QString& table1);

    // Fills report_head and report_body for a print of the selection, in
    // one transaction.
    void fillPrint(const ProfitSelection& s, const ProfitPrintHead& head);

private:
    db::Database& db_;
};

} // namespace finance
