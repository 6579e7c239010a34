// Behaviour in which the members of the document design differ. The
// defaults are what a kind without such a rule does; a member overrides
// only its own rules.
#pragma once

#include "documents/document_types.h"

#include <QPair>
#include <QString>

namespace db {
class Database;
}

namespace documents {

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
    // The stock test with the icon of its refusal. A member that only has
    // a text overrides checkLine; one whose refusal is a warning, this.
    virtual Guard stockTest(db::Database& main, const QString& party, const QString& barcode, double qty,
                            double oldQty) const
    {
        const QString refusal = checkLine(main, party, barcode, qty, oldQty);
        return refusal.isEmpty() ? Guard::ok() : Guard::refuse(refusal);
    }
    // A Yes/No question asked before the line is written ("" = none): the
    // entry may push the pending quantity over the stock.
    virtual QString entryQuestion(db::Database& main, const QString& barcode, double qty, double oldQty) const
    {
        return {};
    }
    // The same question for the head's party: pending quantities are kept
    // per party where the stock is a party's (a counter's).
    virtual QString pendingQuestion(db::Database& main, const QString& party, const QString& barcode, double qty,
                                    double oldQty) const
    {
        return entryQuestion(main, barcode, qty, oldQty);
    }
    // The texts of the two stock labels of the entry area for a barcode
    // looked up for a party (empty texts: the member shows no stock).
    virtual QPair<QString, QString> stockLabels(db::Database& main, const QString& party,
                                                const QString& barcode) const
    {
        return {};
    }
};

} // namespace documents
