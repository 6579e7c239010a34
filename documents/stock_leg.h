// What a document kind's posting moves: its legs, one per stock book a
// line's quantity moves on, and how each finds and makes the stock rows.
// The kind declares them (document_kind.h); StockBook runs them.
#pragma once

#include <QString>
#include <QStringList>

namespace documents {

enum class Book { Company, Counter, Distributor };

// How a stock row's value follows a move.
enum class Valuation {
    MovingAverage, // the purchase: the row is re-priced at the barcode's new average cost
    UnitCostKept,  // goods leave (or come back) at the row's own unit price
    LinePrice,     // goods arrive at the line's price: the row is re-valued at it
    LineMoneyAdded, // the row keeps its price; its money moves by quantity x the line's price
                    // (goods arriving or leaving; a reversal: by the line's own money)
    // Goods leave at the line's list price as LineMoneyAdded; a row made for
    // them is valued at the line's charged x_price.
    ListMoneyTaken,
};

// How a line's barcode is compared with the stock rows' when a pass looks
// for the line's row, or given to a row the pass makes: as the line stores
// it (blanks count; the column ignores letter case), or trimmed.
enum class BarcodeForm { AsStored, Trimmed };

// How a pass of a leg finds a line's stock row and makes it when it is
// missing.
struct RowRule {
    BarcodeForm finds = BarcodeForm::AsStored;
    BarcodeForm makes = BarcodeForm::AsStored;
    // The columns a made row takes from the line (empty: every column the
    // two share where the line becomes the row, the line's identity where
    // the row starts at 0); the others keep the table's defaults.
    QStringList columns{};
    // A made row takes only the line's values that are not empty (Null or
    // ''), leaving the table's defaults for the others; the columns of
    // zeroWhenBlank are 0 where the line's are empty or blanks.
    bool skipsEmpty = false;
    QStringList zeroWhenBlank{};
    // A posting's row for arriving goods starts at 0 with the line's
    // identity and then takes the line's move, instead of being the line.
    bool startsAtZero = false;
};

// One stock movement of a kind: posting moves sign * quantity on the book
// of the party in `role` (-1: the book has no party, the company's). A leg
// with pendingSign holds pendingSign * quantity on its counter while the
// line is entered and not yet posted.
struct StockLeg {
    Book book;
    int role = -1;
    int sign = 1;
    Valuation value = Valuation::UnitCostKept;
    int pendingSign = 0;
    // false: the leg moves the stock rows only, never the book's counters
    // (goods a counter returns come back to company stock, not its counters).
    bool movesCounters = true;
    // A stock row this leg's posting has to make takes the no1 of the row
    // the leg before it moved (a transfer's receiver row carries the number
    // of the sender's row the goods came from), not the line's.
    bool madeRowTakesPreviousNumber = false;
    // A reversal gives the posted quantity back on a counter row it has to
    // make; false: only on rows there.
    bool reversalMakesCounters = true;
    // A posting looks rows up by the barcode as the line stores it, a
    // reversal by its scratch row's trimmed barcode; both make rows with
    // the barcode as stored.
    RowRule posting{};
    RowRule reversal{BarcodeForm::Trimmed};

    const RowRule& rule(bool reversing) const { return reversing ? reversal : posting; }
};

} // namespace documents
