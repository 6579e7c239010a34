// The delivery-to-counter member of the document design: goods leave the
// company's stock for one counter. Its lines are tested against company
// stock when they are entered and hold that stock as pending quantities
// until the document is posted; posting moves them into the counter's
// stock, reversal moves them back.
#pragma once

#include "documents/document_hooks.h"
#include "documents/document_member.h"

namespace documents {

const DocumentFormMember& deliveryKind();

// The company's stock of a barcode: the sum of its rows in the company stock book.
double vGetSourceStock(db::Database& main, const QString& barcode);

// The counter's quantity of a barcode on delivery lines not yet posted:
// its lines (of every counter when the id is empty) less its posted lines
// (those without a counter when the id is empty); 0 without lines.
double vGetUnpostedQuantity(db::Database& main, const QString& barcode, const QString& counterId);

class DeliveryHooks : public DocumentHooks {
public:
    Guard checkBarcode(db::Database& main, db::Database& product, const QString& barcode) const override;
    QString checkLine(db::Database& main, const QString& party, const QString& barcode, double qty,
                      double oldQty) const override;
    QString entryQuestion(db::Database& main, const QString& barcode, double qty, double oldQty) const override;
    QPair<QString, QString> stockLabels(db::Database& main, const QString& party,
                                        const QString& barcode) const override;
    QString proposedPrice(db::Database& product, const QString& barcode) const override;
};

} // namespace documents
