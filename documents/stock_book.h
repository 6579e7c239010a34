// The stock books: the only code that reads or writes the stock rows
// (company_kc_body, zhuangui_kc_body, saler_kc_body) and their counters
// (company_amount, zhuangui_amount, saler_amount). A document kind says
// what its posting moves as a list of legs; StockBook runs them, so no
// member writes stock SQL of its own.
#pragma once

#include "documents/stock_leg.h"
#include "shell/clock.h"

#include <QDate>
#include <functional>
#include <QVariant>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace documents {

namespace booking {
struct LegPlan;
}

// The lines the legs book together: the rows of `table` (those of document
// `no1`, or every row when no1 is empty, as in a reversal's scratch), in
// rowid order, each with its `barcode`, quantity `amount1`, `price` and
// money `summoneny` read as numVal reads them. A line books under the
// party its own column of a role holds, else under the head's party of
// that role; a role beyond headParties has no party.
struct BookedLines {
    QString table;
    QStringList columns;            // the table's columns, as a made stock row may copy them
    QStringList partyColumns{};     // by role; "" where the lines keep no party
    QStringList headParties{QString()}; // by role
    QString no1{};
};

class StockBook {
public:
    StockBook(db::Database& main, db::Database& product, QDate today = shell::today());

    static QString stockTable(Book b);
    static QString counterTable(Book b);

    // SQL of the stock row a line moves: the first row of its barcode (on a
    // party's book, of the barcode and party), given as SQL expressions.
    static QString firstStockRow(Book b, const QString& barcode, const QString& party);

    // The book's quantity of a barcode: the sum of its stock rows (of the
    // party when one is given).
    double quantity(Book b, const QString& barcode, const QString& party = {});
    // Adds to the first counter row of the barcode (and party, when one is
    // given), reading stored text as numVal does. Without a row only
    // a stock change with createMissing adds one (at pending 0).
    void changeCounters(Book b, const QString& barcode, const QString& party, double stockDelta, double pendingDelta,
                        bool createMissing);
    // True when the counter row exists and its pending quantity plus qty exceeds limit.
    bool pendingWouldExceed(Book b, const QString& barcode, const QString& party, double qty, double limit);
    // The cost a new company stock row is valued at: the barcode's latest
    // price_table row, else the article's costprice, else 0.
    double barcodeCost(const QString& barcode);
    // Appends the barcode's cost row after booking qty at price and returns
    // the new moving average (see vRecordAverageCost).
    double recordAverageCost(const QString& barcode, double qty, double price);

    // Books every line of `lines` onto the first stock row of its barcode
    // (and party), in line order, as a document's arriving line does (the
    // row keeps its price and gains the line's worth at the line's price;
    // without a row the first line becomes it). The counters are not
    // touched. Runs inside the caller's transaction.
    void moveInAll(Book b, const BookedLines& lines);
    // moveInAll in two statements, for lines staged ready for it: barcode
    // and party trimmed (the party never Null), figures numbers, each
    // line's row (firstStockRow) in column stockRow, and no two lines of
    // one barcode (and party), so that each line grows a row of its own or
    // becomes one.
    void moveInStaged(Book b, const BookedLines& lines, const QString& stockRow);

    // The legs of a kind, for all lines at once, each leg in a fixed number
    // of statements. hold/release: entered lines' pending quantities.
    void hold(const QList<StockLeg>& legs, const BookedLines& lines);
    void release(const QList<StockLeg>& legs, const BookedLines& lines);
    // One line's pending quantity under the given parties (the head's).
    void hold(const QList<StockLeg>& legs, const QString& barcode, const QStringList& parties, double qty);
    void release(const QList<StockLeg>& legs, const QString& barcode, const QStringList& parties, double qty);
    // Posting: every leg's counters (the pending given back), then every
    // leg's stock rows, line after line.
    void post(const QList<StockLeg>& legs, const BookedLines& lines);
    // Reversal of negated scratch rows: the counters, then `copy` (the rows
    // copied into the document's tables, which leaves the rows and the
    // stock as they are), then the stock rows, of the same legs, all from
    // one load of the rows.
    void reverse(const QList<StockLeg>& legs, const BookedLines& rows, const std::function<void()>& copy);
    // The party a leg books under, of the parties by role ("" for none).
    static QString legParty(const StockLeg& leg, const QStringList& parties);

private:
    enum class CounterPass { Posting, Reversal, Hold, Release };
    // What a pass does to a leg's counters: stock and pending quantity by
    // these factors of the line's, a missing row made (createMissing).
    struct CounterMove {
        bool takesPart = false;
        int stock = 0, pending = 0;
        bool createMissing = false;
    };
    static CounterMove counterMove(const StockLeg& l, CounterPass pass);
    // How a pass books one leg's counters, decided once (planCounters).
    struct CounterPlan {
        int leg = 0;
        CounterMove move;
        // No other leg of the pass makes missing rows in its counter table:
        // the rows of keys no other line has are made straight from the lines.
        bool straight = true;
    };
    static QList<CounterPlan> planCounters(const QList<StockLeg>& legs, CounterPass pass);
    void loadLines(const BookedLines& lines, const QList<StockLeg>& legs, std::optional<CounterPass> counters, bool stock,
                   bool reversal = false);
    QString lineCost(const StockLeg& l, bool reversal, QString& joins, QString& costs);
    bool markRepeatedKeys(std::size_t count);
    int markTurns(const QList<booking::LegPlan>& plans);
    void setTurn(int turn);
    void lookUpStockRows(const QList<StockLeg>& legs, bool reversal);
    void bookTurns(const QList<StockLeg>& legs, const BookedLines& lines, bool reversal, const QList<int>& which);
    void bookTurn(const QList<StockLeg>& legs, const BookedLines& lines, bool reversal, const QList<booking::LegPlan>& plans);
    void bookCountersOnly(const QList<StockLeg>& legs, const BookedLines& lines, CounterPass pass);
    void bookCounters(const QList<StockLeg>& legs, CounterPass pass);
    void bookCounterLeg(const StockLeg& l, const CounterPlan& plan);
    void bookStock(const QList<StockLeg>& legs, const BookedLines& lines, bool reversal);
    void foldStock(const QList<StockLeg>& legs, const QList<booking::LegPlan>& ofBook, const BookedLines& lines,
                   bool reversal);
    void recordAverageCosts(int leg, const StockLeg& l);
    void foldRepeatedCosts(const StockLeg& l);
    void costMadeRows(const booking::LegPlan& plan);
    void updateFoundRows(int leg, const StockLeg& l, bool reversal);
    void insertMadeRows(const QList<StockLeg>& legs, const QList<booking::LegPlan>& plans, const BookedLines& lines,
                        bool reversal);
    QString madeRowSelect(const QList<StockLeg>& legs, const booking::LegPlan& plan, const BookedLines& lines,
                          bool reversal);
    QString previousNumber(const QList<StockLeg>& legs, int leg, const BookedLines& lines, bool reversal,
                           const QString& wf, QString& joins) const;
    db::Database& main_;
    db::Database& product_;
    QDate today_;
    // Whether two loaded lines share a key: only then do the legs gather
    // lines into groups before they book them.
    bool repeated_ = true;
    // Whether a line of a repeated key has blanks about its barcode: only
    // such a line opens a turn of its key (markTurns).
    bool repeatedTrimmed_ = true;
    // Whether a loaded line may book under no party (a head without its
    // party): such a line reaches the first counter row of any party.
    bool partyless_ = true;
    // Whether the lines are being booked in several turns (markTurns).
    bool turns_ = false;
};

} // namespace documents

// The shared module's counter procedures, one counter row at a time under
// the names the program's shared procedures carry. The windows change the
// counters through StockBook (hold, release, post, reverse), which these
// call too. Quantities are read as numVal reads them ("" is 0). Without a
// row they do nothing, but vAddStockQty, which first adds the row.
enum class StockCounter { company_amount, zhuangui_amount, saler_amount };
QString stockCounterName(StockCounter t);
void vAddPendingQty(db::Database& main, StockCounter table, const QString& barcode, const QString& qty,
                    const QString& partyId);
void vSubPendingQty(db::Database& main, StockCounter table, const QString& barcode, const QString& qty,
                    const QString& partyId);
void vSubStockAndPendingQty(db::Database& main, StockCounter table, const QString& barcode, const QString& qty,
                            const QString& partyId);
void vAddStockQty(db::Database& main, StockCounter table, const QString& barcode, const QString& qty,
                  const QString& partyId);
bool bStockWouldGoNegative(db::Database& main, StockCounter table, const QString& barcode, const QString& qty,
                           const QString& limit, const QString& partyId);

