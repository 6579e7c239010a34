// The pieces of SQL the set-wise booking of StockBook is written in: how a
// leg finds a line's rows, how a row's figures follow a move, how a missing
// row is made. Shared by the files of the booking only.
#pragma once

#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "platform/db/tuning.h"

#include <memory>
#include <optional>

namespace documents::booking {

// A moving-average cost or a cumulative quantity carried to 15 significant
// digits, as the cost history keeps them; carried_cost(x) in SQL once
// addCarriedCost has run.
double carriedCost(double average);
void addCarriedCost(db::Database& d);

// The columns of a book's stock rows, in table order.
const QStringList& stockColumns(Book b);

// A stored figure as numVal reads it: Null and text without a number are 0.
QString sqlFigure(const QString& column);

// The party a leg books a line of the work table `w` under.
QString lineParty(const StockLeg& leg, const QString& w);
// The barcode of a line of the work table `w` (barcode as stored, key
// trimmed) that a leg's pass finds its row by, and the one a row it makes
// carries; on a party's book the row is also the party's.
QString stockKey(const StockLeg& leg, const QString& w, bool reversal);
QString madeKey(const StockLeg& leg, const QString& w, bool reversal);
QString stockParty(const StockLeg& leg, const QString& w);
// Whether a pass finds a row by the barcode a row it makes carries: then
// the lines of one barcode reach one row, the one there or the one the
// first of them makes.
bool findsAsItMakes(const StockLeg& leg, bool reversal);
// The barcode a leg gathers a line's group by: the one it finds its row
// by, or for a line without a row (stock<leg> Null) the one the row it
// makes carries. A group is also told apart by whether its row is made.
QString groupKey(int leg, const StockLeg& l, const QString& w, bool reversal);
// The first counter row of a line's barcode in leg l's book, and of the
// line's party when it has one (`w` the lines: key, party0, party1).
QString counterRow(const StockLeg& l, const QString& w);
// The stock row leg l moves for a line: the first of its key.
QString stockRow(const StockLeg& l, const QString& w, bool reversal);
// Whether a line of the work table `w` is one of the turn being booked
// (stock_turn); while the lines are booked in one turn, every line is.
QString inTurn(const QString& w, bool turns);

// How a leg books the lines of a turn, decided once (planLegs) and read by
// every statement of its booking. Lines are `w`, the work table.
struct LegPlan {
    enum class Path {
        // Alone on its book: a line of a key no other line has moves or
        // makes its row straight from the line; only lines of repeated
        // keys are gathered into groups.
        Straight,
        // One of a posting's two legs on one book (a transfer): rows are
        // made straight from the lines but for lines of repeated keys and
        // lines whose two legs move one party's stock, which may reach the
        // row the other leg makes.
        Paired,
        // Every line to be made and every line of a repeated key is
        // gathered; the rows are made from the groups.
        Folded,
    };
    int leg = 0;
    Path path = Path::Folded;
    // The lines folded into groups (empty: none, nothing is folded).
    QString gathered;
    // Of the lines whose rows are made straight, those whose row is their
    // group's instead (empty: none). Not read on the folded path.
    QString fromGroups;
    // A row the posting makes takes the number of the row the leg before
    // moved (madeRowTakesPreviousNumber).
    bool numbered = false;
    // The leg finds rows by one form of the barcode and makes them with the
    // other: a line may open a turn of its key (markTurns).
    bool opensTurns = false;

    bool makesFromLines() const { return path != Path::Folded; }
};
// The plans of the legs `which` booked together, in that order; repeated:
// whether two loaded lines share a key.
QList<LegPlan> planLegs(const QList<StockLeg>& legs, const QList<int>& which, bool reversal, bool repeated);

// Valuations whose money moves by each line's worth (the others value the
// row's quantity at one price at the end).
bool adds(Valuation v, bool reversal);

// How a missing row is made from the first line that reaches it.
enum class Made {
    Whole, // an arriving line becomes the row as it is
    Zero,  // the line's identity at quantity 0, then the line books onto it
    Sold,  // a sale from a stock without the row: valued at what was charged
};
Made madeAs(const StockLeg& leg, bool reversal);

// A factor times the line's quantity; 0 stays a plain 0.
QString timesQty(int factor);
// The quantity a leg moves for a line, as the cost history books it.
QString signedQty(const StockLeg& l);

// The quantity and money a missing row holds once the first line that
// reaches it (`w`, its document line `l` where readsLine) is booked.
struct MadeFigures {
    QString amount, money;
    bool readsLine = false;
};
MadeFigures madeFigures(const StockLeg& l, bool reversal, const QStringList& lineColumns);

// How a statement names a group's figures: the quantity and money its row
// ends at, and the work-table alias of its last line. A group read from
// stock_groups is `g` with its last line `wl`; a line that alone reaches
// its row is the group itself.
struct GroupFigures {
    QString amount = QStringLiteral("g.amount");
    QString money = QStringLiteral("g.money");
    QString last = QStringLiteral("wl");
};

// The money a line of the work table `w` moves on a row whose money follows each line.
QString moneyMoved(const StockLeg& l, bool reversal);
class ArticleCosts;
// article_cost(barcode) in SQL on the main connection while it lives: the
// article's costprice as numVal reads it (0 without the article), for
// goods leaving company stock whose barcode was never purchased. The
// product database is read only once a barcode needs it, in one read.
class ArticleCostFunction {
public:
    ArticleCostFunction(db::Database& main, db::Database& product);
    ~ArticleCostFunction();
    ArticleCostFunction(const ArticleCostFunction&) = delete;
    ArticleCostFunction& operator=(const ArticleCostFunction&) = delete;

private:
    double of(std::string_view barcode);
    db::Database& product_;
    bool own_; // the product database has a connection of its own
    std::optional<db::Transaction> reading_;
    std::unique_ptr<ArticleCosts> costs_;
    db::TextFunction function_; // last: gone before what it reads
};

// The cost a new company stock row of `barcode` (trimmed, as SQL) is
// valued at, as barcodeCost: the barcode's latest cost row, else the
// article's cost (article_cost, while an ArticleCostFunction lives).
QString barcodeCostOf(const QString& barcode);

// The leg whose lines carry a cost of their own (stock_lines' cost and
// cost_qty), worked out as the lines load: a purchase's moving average, or
// what goods leaving company stock without a row are valued at. -1: none.
int costedLeg(const QList<StockLeg>& legs);
// The moving-average price a row of a purchase group ends at: the cost the
// group's last line recorded (its cost), or that line's price where the
// cost is 0.
QString averagePrice(const QString& last = QStringLiteral("wl"));
// The money a group leaves on its row; rowPrice is the row's own price.
QString finalMoney(Valuation v, bool reversal, const QString& rowPrice, const GroupFigures& f = {});

} // namespace documents::booking
