// Behaviour in which the members of the document design differ. The
// defaults are what a kind without such a rule does; a member overrides
// only its own rules.
#pragma once

#include "documents/document_types.h"

#include <QDate>
#include <QString>

namespace db {
class Database;
}

namespace documents {

// What the stock hooks of posting and reversal work on.
struct BookingContext {
    db::Database& main;
    db::Database& product;
    QDate today;
    const Head& head; // the head being posted, or the new reversal head
};

class DocumentHooks {
public:
    virtual ~DocumentHooks() = default;

    // Stock test when a line is confirmed: the refusal text or "". party is
    // the head's party id; oldQty the quantity of the line being changed
    // (0 for a new one).
    virtual QString checkLine(db::Database& main, const QString& party, const QString& barcode, double qty,
                              double oldQty) const
    {
        return {};
    }
    // Pending quantity held by an entered line, and given back when it goes.
    virtual void lineEntered(db::Database& main, const QString& barcode, double qty) const {}
    virtual void lineRemoved(db::Database& main, const QString& barcode, double qty) const {}

    // The price proposed for a barcode ("" = none).
    virtual QString proposedPrice(db::Database& product, const QString& barcode) const { return {}; }

    // Posting: the stock moves of one line, after the head is flagged and
    // the lines copied into the posted-lines table.
    virtual void postLine(BookingContext& ctx, const Line& line) const = 0;

    // Reversal: hook A runs for each negated scratch row of both passes
    // (pass 0 the reversal document, pass 1 the re-issued copy), hook C for
    // each scratch row of pass 0 after the rows are copied into the lines.
    // The copy into the posted-lines table (hook B) is the descriptor's.
    virtual void reversalCounters(BookingContext& ctx, int pass, const Line& row) const {}
    virtual void reversalStock(BookingContext& ctx, const Line& row) const {}
};

} // namespace documents
