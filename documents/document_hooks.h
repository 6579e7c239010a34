// Behaviour in which the members of the document design differ. The
// defaults are what a kind without such a rule does; a member overrides
// only its own rules.
#pragma once

#include "documents/document_types.h"

#include <QDate>
#include <QPair>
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
    // Refusal of a barcode that the member cannot book ("" = accepted),
    // tested before the price and the quantity; the confirmation looks the
    // barcode up again rather than trusting the look-up made when the box
    // was left.
    virtual Guard checkBarcode(db::Database& main, db::Database& product, const QString& barcode) const
    {
        return Guard::ok();
    }
    // A Yes/No question asked before the line is written ("" = none): the
    // entry may push the pending quantity over the stock.
    virtual QString entryQuestion(db::Database& main, const QString& barcode, double qty, double oldQty) const
    {
        return {};
    }
    // The texts of the two stock labels of the entry area for a barcode
    // looked up for a party (empty texts: the member shows no stock).
    virtual QPair<QString, QString> stockLabels(db::Database& main, const QString& party,
                                                const QString& barcode) const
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
