// The delivery-to-counter member of the document design: goods leave the
// company's stock for one counter. Its lines are tested against company
// stock when they are entered and hold that stock as pending quantities
// until the document is posted; posting moves them into the counter's
// stock, reversal moves them back. All of it follows from its descriptor.
#pragma once

#include "documents/document_member.h"

namespace db {
class Database;
}

namespace documents {

const DocumentFormMember& deliveryKind();
// The same delivery to a distributor ("经销商进货"): the goods arrive in
// the distributor's stock, whose money grows by their worth at the line price.
const DocumentFormMember& distributorDeliveryKind();

// The counter's quantity of a barcode on delivery lines not yet posted
// (every counter's when the id is empty).
double vGetUnpostedQuantity(db::Database& main, const QString& barcode, const QString& counterId);

} // namespace documents
