// A multi-barcode query window as a declaration: a line-query member over
// the barcode list, with the few points where this design's members differ.
#pragma once

#include "queries/line_query_member.h"

namespace queries {

struct MultiBarcodeMember : LineQueryMember {
    QString barcodeLabel = QStringLiteral("选择条码");
    // The clear key empties the barcode box but keeps the list.
    bool clearKeepsList = false;
};

// A member of the design: item "按多条码查询", criterion the barcode list,
// totals of the design's rule by side (company side: amounts as stored,
// the sign after the currency; otherwise each line to cents).
MultiBarcodeMember multiBarcodeMember(const QString& window, const QString& kindName, const KindSource* source,
                                      const QString& reportTemplate = QStringLiteral("sql_barcode.rpt"));

// The member of each kind (queries/members/<kind>.cpp).
MultiBarcodeMember companyPurchaseBarcodesMember();
MultiBarcodeMember counterDeliveryBarcodesMember();
MultiBarcodeMember distributorDeliveryBarcodesMember();
MultiBarcodeMember employeePurchaseBarcodesMember();
MultiBarcodeMember counterSaleBarcodesMember();
MultiBarcodeMember distributorSaleBarcodesMember();
MultiBarcodeMember companyReturnBarcodesMember();
MultiBarcodeMember counterReturnBarcodesMember();
MultiBarcodeMember distributorReturnBarcodesMember();
MultiBarcodeMember counterTransferBarcodesMember();
MultiBarcodeMember distributorTransferBarcodesMember();

// Every member, and one by window name (nullptr when there is none).
const QList<MultiBarcodeMember>& multiBarcodeMembers();
const MultiBarcodeMember* findMultiBarcodeMember(const QString& window);

} // namespace queries
