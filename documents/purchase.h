// The company purchase member of the document design: its descriptor and
// its stock rules (no stock test, moving-average cost on posting).
#pragma once

#include "documents/document_hooks.h"
#include "documents/document_kind.h"

namespace documents {

const DocumentKind& purchaseKind();

// Appends the barcode's cost row after booking qty at price (qty < 0 when
// a reversal takes a purchase back) and returns the new moving average:
// (price*qty + P*Q) / (qty + Q) over the latest row's P and Q, 0 when the
// cumulative quantity comes to 0, the price itself for a first purchase.
double vRecordAverageCost(db::Database& main, const QString& barcode, double qty, double price,
                          const QDate& today);

class PurchaseHooks : public DocumentHooks {
public:
    QString proposedPrice(db::Database& product, const QString& barcode) const override;
    void postLine(BookingContext& ctx, const Line& line) const override;
    void reversalCounters(BookingContext& ctx, int pass, const Line& row) const override;
    void reversalStock(BookingContext& ctx, const Line& row) const override;
};

} // namespace documents
