#include "queries/line_query_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> distributorTransferMembers()
{
    const QString kind = QStringLiteral("经销商调货");
    const KindSource* s = &distributorTransferSource();
    using C = Criterion;
    QList<LineQueryMember> members{
        {QStringLiteral("saler_diaohuo_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("saler_diaohuo_saler"), kind, QStringLiteral("按经销商查询"), s, C::TransferParties, QStringLiteral("sql_diaohuo_saler.rpt")},
        {QStringLiteral("saler_diaohuo_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("saler_diaohuo_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("saler_diaohuo_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("saler_diaohuo_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
    // The size query ends a run with lines reading.
    members[2].linesAnimation = QStringLiteral("reading");
    return members;
}

MultiBarcodeMember distributorTransferBarcodesMember()
{
    MultiBarcodeMember m = multiBarcodeMember(QStringLiteral("saler_diaohuo_barcodes"),
                                              QStringLiteral("经销商调货"), &distributorTransferSource());
    m.barcodeLabel = QStringLiteral("条码");
    m.refreshPanelOnGridLeave = true;
    return m;
}

} // namespace queries
