// Column lists of the document tables. Tables tied together by whole-row
// copies ("insert into A select * from B") must share one list in one
// order, so every line, scratch, posted-line and stock table of a group is
// declared from the lists here, and a test compares them with the schema.
#pragma once

#include <QStringList>

namespace documents::layout {

// The article name and the nine barcode-segment texts, in this order.
inline const QStringList kAttributes{"m_huohao", "m_year",  "m_month",   "m_type",    "m_ling",
                                     "m_sehao",  "m_chima", "m_define1", "m_define2", "m_define3"};

// L-PUR: purchase lines and their reversal scratch.
inline const QStringList kPurchaseLine =
    QStringList{"no1", "barcode", "idname", "price", "amount1", "summoneny"} + kAttributes;

// L-DEL: delivery lines, their scratch and posted copies; also the company
// stock rows (S-CO).
inline const QStringList kDeliveryLine =
    QStringList{"no1", "barcode", "idname", "price", "discount", "amount1", "summoneny"} + kAttributes;
inline const QStringList kCompanyStock = kDeliveryLine;

// S-PTY: counter and distributor stock rows (the sales line layout).
inline const QStringList kCounterStock =
    QStringList{"no1", "barcode", "idname", "price", "x_price", "discount", "amount1", "summoneny"} + kAttributes;

// L-SALE: sales lines, their posted copies and reversal scratch; the
// counter stock rows hold the same list.
inline const QStringList kSalesLine = kCounterStock;

// L-RET: the lines of every return kind, their posted copies and the
// return reversal scratch they share.
inline const QStringList kReturnLine =
    QStringList{"no1", "barcode", "idname", "price", "discount", "amount1", "summoneny", "memo"} + kAttributes;

// L-TRF: transfer lines (between counters, between distributors), their
// posted copies and the reversal scratch both kinds share: the sender's id
// and name, then the receiver's.
inline const QStringList kTransferLine =
    QStringList{"no1", "barcode", "idname", "idtxt", "idname1", "idtxt1", "price", "discount", "amount1", "summoneny"} +
    kAttributes;

// A combined query's work table: the line columns, then the stamps.
inline const QStringList kDeliveryQuery = kDeliveryLine + QStringList{"buydate", "zhuangui_id"};
inline const QStringList kCounterSalesQuery = kSalesLine + QStringList{"buydate", "zhuangui_id"};
inline const QStringList kDistributorDeliveryQuery = kDeliveryLine + QStringList{"buydate", "saler_id"};
inline const QStringList kDistributorSalesQuery = kSalesLine + QStringList{"buydate", "saler_id"};

inline const QStringList kCompanyReturnQuery = kReturnLine + QStringList{"backdate"};
inline const QStringList kTransferQuery = kTransferLine + QStringList{"dhdate"};

} // namespace documents::layout
