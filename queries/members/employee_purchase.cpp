/*
 * Declares the query windows for employee purchases: five line queries and a multi-barcode query.
 * Unlike the counter and distributor kinds, it has neither a party query nor a ranking here.
 */
#include "queries/line_query_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> employeePurchaseMembers()
{
    const QString kind = QStringLiteral("员购");
    const KindSource* s = &employeePurchaseSource();
    using C = Criterion;
    // Without a party row the later rows move up by one: the barcode query is at index 3 here, not
    // 4 as in the counter and distributor lists.
    return {
        {QStringLiteral("work_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("work_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("work_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("work_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("work_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
}

MultiBarcodeMember employeePurchaseBarcodesMember()
{
    MultiBarcodeMember m = multiBarcodeMember(QStringLiteral("work_barcodes"),
                                              QStringLiteral("员购"), &employeePurchaseSource());
    // The factory leaves this false, so it is switched on afterwards.
    m.clearKeepsList = true;
    return m;
}

} // namespace queries
