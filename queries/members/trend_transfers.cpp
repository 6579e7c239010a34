/*
 * Declares the transfer trend charts, one for counters and one for distributors. Both use the same
 * set of fields and differ in window, kind, wording and chart table, so a field added to one
 * usually has its counterpart in the other.
 */
#include "documents/counter_transfer.h"
#include "documents/distributor_transfer.h"
#include "queries/trend_member.h"

namespace queries {

// Transfers chart both parties: heads keep the sender and the receiver by
// name, chosen in a from box and a to box, each with its own all item.
QList<TrendMember> transferTrendMembers()
{
    // partyBoxText and allItem serve the sending side here, toBoxText and toAllItem the receiving
    // side. NamePair is what calls for the second pair; the single-party charts leave it out.
    TrendMember counter{.window = QStringLiteral("zhuangui_diaohuogrp"),
                        .caption = QStringLiteral("专柜调货图形分析"),
                        .kind = &documents::counterTransferKind(),
                        .party = TrendParty::NamePair,
                        .partyBoxText = QStringLiteral("调出专柜"),
                        .allItem = QStringLiteral("调出总量"),
                        .toBoxText = QStringLiteral("调入专柜"),
                        .toAllItem = QStringLiteral("调入总量"),
                        .chartTable = QStringLiteral("zhuangui_diaohuo_temp_report"),
                        .emptyMessage = QStringLiteral("无数据，请选择 专柜！")};
    // The all items read the same as for the counters; the box texts name distributors.
    TrendMember distributor{.window = QStringLiteral("saler_diaohuogrp"),
                            .caption = QStringLiteral("经销商调货图形分析"),
                            .kind = &documents::distributorTransferKind(),
                            .party = TrendParty::NamePair,
                            .partyBoxText = QStringLiteral("调出经销商"),
                            .allItem = QStringLiteral("调出总量"),
                            .toBoxText = QStringLiteral("调入经销商"),
                            .toAllItem = QStringLiteral("调入总量"),
                            .chartTable = QStringLiteral("saler_diaohuo_temp_report"),
                            .emptyMessage = QStringLiteral("无数据，请选择经销商！")};
    return {counter, distributor};
}

} // namespace queries
