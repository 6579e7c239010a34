#include "queries/line_query_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> companyReturnMembers()
{
    const QString kind = QStringLiteral("公司退货");
    const KindSource* s = &companyReturnSource();
    using C = Criterion;
    return {
        {QStringLiteral("company_back_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("company_back_supplier"), kind, QStringLiteral("按供应商查询"), s, C::Party, QStringLiteral("sql_company.rpt")},
        {QStringLiteral("company_back_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("company_back_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("company_back_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("company_back_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
}

MultiBarcodeMember companyReturnBarcodesMember()
{
    MultiBarcodeMember m = multiBarcodeMember(QStringLiteral("company_back_barcodes"),
                                              QStringLiteral("公司退货"), &companyReturnSource());
    m.clearTip = QStringLiteral("清空查询条件内容");
    return m;
}

} // namespace queries
