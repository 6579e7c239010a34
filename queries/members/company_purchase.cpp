/*
 * Declares the company purchase windows as data: one line query per criterion listed, and a
 * barcode-list window. The line queries share companyPurchaseSource and differ in name, caption,
 * criterion and print template.
 */
#include "queries/line_query_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> companyPurchaseMembers()
{
    const QString kind = QStringLiteral("公司进货");
    const KindSource* s = &companyPurchaseSource();
    using C = Criterion;
    // Argument order is window, kind, item, source, criterion, template. noLinesMessage is left
    // out, so a run with heads but no lines ends with "查询结束！".
    return {
        {QStringLiteral("company_in_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("company_in_supplier"), kind, QStringLiteral("按供应商查询"), s, C::Party, QStringLiteral("sql_company.rpt")},
        {QStringLiteral("company_in_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("company_in_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("company_in_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("company_in_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
}

MultiBarcodeMember companyPurchaseBarcodesMember()
{
    return multiBarcodeMember(QStringLiteral("company_in_barcodes"),
                              QStringLiteral("公司进货"), &companyPurchaseSource());
}

} // namespace queries
