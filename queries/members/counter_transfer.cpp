#include "queries/line_query_member.h"
#include "queries/multi_barcode_member.h"

namespace queries {

QList<LineQueryMember> counterTransferMembers()
{
    const QString kind = QStringLiteral("专柜调货");
    const KindSource* s = &counterTransferSource();
    using C = Criterion;
    return {
        {QStringLiteral("zhuangui_diaohuo_name"), kind, QStringLiteral("按名称查询"), s, C::NumberAndName, QStringLiteral("sql_name.rpt")},
        {QStringLiteral("zhuangui_diaohuo_zhuangui"), kind, QStringLiteral("按专柜查询"), s, C::TransferParties, QStringLiteral("sql_diaohuo_zg.rpt")},
        {QStringLiteral("zhuangui_diaohuo_chima"), kind, QStringLiteral("按尺码查询"), s, C::Size, QStringLiteral("sql_chima.rpt")},
        {QStringLiteral("zhuangui_diaohuo_sehao"), kind, QStringLiteral("按色号查询"), s, C::Colour, QStringLiteral("sql_Sehao.rpt")},
        {QStringLiteral("zhuangui_diaohuo_barcode"), kind, QStringLiteral("按条码查询"), s, C::BarcodePrefix, QStringLiteral("sql_barcode.rpt")},
        {QStringLiteral("zhuangui_diaohuo_month"), kind, QStringLiteral("按日期查询"), s, C::DateRange, QStringLiteral("sql_month.rpt")},
    };
}

MultiBarcodeMember counterTransferBarcodesMember()
{
    MultiBarcodeMember m = multiBarcodeMember(QStringLiteral("zhuangui_diaohuo_barcodes"),
                                              QStringLiteral("专柜调货"), &counterTransferSource());
    m.linesAnimation = QStringLiteral("decline");
    m.clearCaption = QStringLiteral("清空 ");
    return m;
}

} // namespace queries
