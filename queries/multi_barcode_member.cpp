/*
 * Builds multi-barcode members and finds them by window name. Functions for the kinds take a
 * member from the factory and may adjust it; the first call for the list gathers all eleven, and
 * later lookups share it.
 */
#include "queries/multi_barcode_member.h"

namespace queries {

MultiBarcodeMember multiBarcodeMember(const QString& window, const QString& kindName, const KindSource* source,
                                      const QString& reportTemplate)
{
    MultiBarcodeMember m;
    // Assigns the base part alone, so barcodeLabel and clearKeepsList keep their defaults.
    static_cast<LineQueryMember&>(m) = LineQueryMember(window, kindName, QStringLiteral("按多条码查询"), source,
                                                       Criterion::BarcodeList, reportTemplate);
    // Reads through source, which therefore must not be null.
    const bool companySide = source->layout == Layout::CompanySide;
    // CompanySide gives {false, true}, any other layout {true, false}.
    m.money = MoneyRule{!companySide, companySide};
    return m;
}

const QList<MultiBarcodeMember>& multiBarcodeMembers()
{
    static const QList<MultiBarcodeMember> all{
        companyPurchaseBarcodesMember(),  counterDeliveryBarcodesMember(),   distributorDeliveryBarcodesMember(),
        employeePurchaseBarcodesMember(), counterSaleBarcodesMember(),       distributorSaleBarcodesMember(),
        companyReturnBarcodesMember(),    counterReturnBarcodesMember(),     distributorReturnBarcodesMember(),
        counterTransferBarcodesMember(),  distributorTransferBarcodesMember()};
    return all;
}

const MultiBarcodeMember* findMultiBarcodeMember(const QString& window)
{
    // Exact, case-sensitive match, first hit wins. The pointer leads into the static list, so
    // callers don't own it.
    for (const auto& m : multiBarcodeMembers())
        if (m.window == window) return &m;
    return nullptr;
}

} // namespace queries
