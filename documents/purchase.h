// The company purchase member of the document design: its descriptor and
// its proposed price; its one stock leg values at the moving average.
#pragma once

#include "documents/document_hooks.h"
#include "documents/document_member.h"

namespace documents {

const DocumentFormMember& purchaseKind();

class PurchaseHooks : public DocumentHooks {
public:
    QString proposedPrice(db::Database& product, const QString& barcode) const override;
};

} // namespace documents
