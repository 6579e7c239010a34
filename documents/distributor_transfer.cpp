/*
 * Derives the distributors' transfer from the counters' one: each maker copies the counter
 * descriptor and overwrites what differs, so a member not assigned here follows the counter
 * transfer, later changes to it included. The document descriptor carries tables, parties, texts
 * and stock legs; the query descriptor is copied likewise but takes its record source from
 * distributorTransferSource(). Each is built on the first call of its accessor and shared by later
 * callers.
 */
#include "documents/distributor_transfer.h"

#include "documents/counter_transfer.h"
#include "documents/query_kinds.h"

namespace documents {

namespace {

// A distributor in the role the counter held: same columns, another master table.
void asDistributor(Party& p, const QString& label)
{
    p.table = QStringLiteral("saler_base");
    p.key = QStringLiteral("saler_id");
    p.label = label;
}

DocumentFormMember makeDistributorTransferKind()
{
    const QString sender = QStringLiteral("调出经销商"), receiver = QStringLiteral("调入经销商");
    const QString noSender = QStringLiteral("调出经销商未选！"), noReceiver = QStringLiteral("调入经销商未选！");
    const QString sameDistributor = QStringLiteral("不能在同经销商调货！");
    // A copy, so the assignments below leave the counter transfer's shared descriptor untouched.
    DocumentFormMember k = counterTransferKind();
    k.window = QStringLiteral("saler_diaohuo");
    k.caption = QStringLiteral("经销商调货");
    k.title = QStringLiteral("经销商调货单");
    k.headTable = QStringLiteral("saler_diaohuo_head");
    k.lineTable = QStringLiteral("saler_diaohuo_body");
    k.postedLineTable = QStringLiteral("saler_diaohuo_body_kc");
    k.prefix = QStringLiteral("JXSDH");
    asDistributor(k.party, sender);
    asDistributor(k.party1, receiver);
    // A document holds one line per barcode.
    k.mergeKey = {QStringLiteral("barcode")};

    Messages& m = k.messages;
    m.newQuestion = QStringLiteral("要添加新的经销商调货单据号吗？");
    m.saveNoParty = noSender;
    m.saveNoParty1 = noReceiver;
    m.barcodeNoParty = QStringLiteral("请选择调出经销商！");
    m.barcodeNoParty1 = QStringLiteral("请选择调入经销商！");
    // Has to follow the assignment of barcodeNoParty; placed before it, this would pick up the
    // counter wording.
    m.partyNotChosen = m.barcodeNoParty;
    m.lineNoParty = sameDistributor;
    m.lineNoParty1 = sameDistributor;
    m.samePartyTwice = sameDistributor;
    m.postNoParty = noSender;
    m.postNoParty1 = noReceiver;

    k.headGridCaption = k.title;
    // The copied grids still carry counter captions. Columns are matched by field name, not
    // position, so a reordered grid still works, but a party column under another field name would
    // keep its counter caption.
    for (QList<GridColumn>* grid : {&k.headGrid, &k.lineGrid})
        for (GridColumn& c : *grid) {
            if (c.field == QLatin1String("id") || c.field == QLatin1String("idtxt")) c.caption = sender;
            if (c.field == QLatin1String("id1") || c.field == QLatin1String("idtxt1")) c.caption = receiver;
        }
    k.rowDeleteCode = 10;
    k.reportTemplate = QStringLiteral("diaohuosaler.rpt");
    k.import.tempTable = QStringLiteral("saler_padian");
    k.import.kind = QStringLiteral("salerdiaohuo");
    k.import.noParty = noSender;
    k.import.noParty1 = noReceiver;
    k.queryFrame.party = sender;
    k.queryFrame.party1 = receiver;
    // The counter transfer's legs, on the distributors' book.
    for (StockLeg& leg : k.legs) leg.book = Book::Distributor;
    return k;
}

// The counter transfer's query over the distributors: the panel keeps the
// counter query's box names, its labels are the source's.
QueryKind makeDistributorTransferQueryKind()
{
    QueryKind k = counterTransferQueryKind();
    // Only the source is taken from the query built here; its other members are dropped in favour
    // of the counter query's copy.
    k.source = combinedQueryOver(distributorTransferSource(), QStringLiteral("query_saler_diaohuo")).source;
    k.window = QStringLiteral("saler_diaohuo_query");
    k.caption = QStringLiteral("经销商调货查询");
    k.title = QStringLiteral("经销商调货单综合查询");
    k.noHeadMessage = QStringLiteral("没有查询记录！");
    // Replaces the copied list as a whole. The leading number is the party's role: 0 sends, 1
    // receives.
    k.partyCriteria = {{0, QStringLiteral("idcom"), QStringLiteral("调出经销商")},
                       {1, QStringLiteral("idcom1"), QStringLiteral("调入经销商")}};
    return k;
}

} // namespace

const DocumentFormMember& distributorTransferKind()
{
    static const DocumentFormMember kind = makeDistributorTransferKind();
    return kind;
}

const QueryKind& distributorTransferQueryKind()
{
    static const QueryKind kind = makeDistributorTransferQueryKind();
    return kind;
}

} // namespace documents
