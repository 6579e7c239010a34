// The stock books checked against their own movements. The stock rows
// (`*_kc_body`) and the counters (`*_amount`) are a cache: every stock
// row's quantity is what the carried opening stock and the posted lines of
// every kind put there, every counter's stock what the posted lines put
// there (the carry does not touch the counters), every pending counter what
// the entered lines hold. The stocktaking changes none of them. Summed
// here from the documents themselves, kind by kind from its declaration,
// barcode by barcode and party by party, never through the code that books
// them, so that a booking fault every serial order shares still shows.
//
// A test's world is often written straight into the books (stock rows and
// counters without the documents that made them): what the books held
// beyond their movements then is carried along unchanged, and the check is
// that the books moved exactly as their movements did since (`since`).
// Quantities only: a stock row's money follows the order of the postings.
// A test helper, not a repair: it reports, it writes nothing.
#pragma once

#include <QString>
#include <map>
#include <tuple>

namespace db {
class Database;
}

namespace testkit {

class Books {
public:
    // The books of the account set's main file as they stand.
    static Books read(db::Database& main);

    // What moved otherwise than its movements since `before` (read from
    // the same set earlier), one line per key; "" when the books hold.
    QString movedOtherwiseSince(const Books& before) const;
    // The same against an empty set: the books are exactly their movements.
    QString movedOtherwise() const { return movedOtherwiseSince(Books{}); }

    // What a key holds (stored) and what its movements give (moved).
    struct Figures {
        double stored = 0, moved = 0;
        bool row = false; // a stored row of the key exists
    };
    // The book ("company", "counter", "distributor"), what ("stock rows",
    // "counter stock", "pending"), the barcode (trimmed, letter case
    // folded) and the party (its key, "" for the company).
    using Key = std::tuple<QString, QString, QString, QString>;
    const std::map<Key, Figures>& figures() const { return figures_; }

private:
    std::map<Key, Figures> figures_;
    // Counter movements of lines under no party, by book, what and barcode;
    // the party of each barcode's first counter row, by book and barcode.
    std::map<std::tuple<QString, QString, QString>, double> partyless_;
    std::map<std::pair<QString, QString>, QString> firstCounter_;
};

} // namespace testkit
