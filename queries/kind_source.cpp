/*
 * Describes document kinds to the line queries as data: which work table to fill, which head
 * values to stamp on its rows, and which grid and party panel to show. Each source is built once,
 * on the first call of its function, and the same constant object is returned from then on. The
 * delivery and sale sources start from partySide, while the two purchase sources fill in their own
 * fields and keep the defaults for the rest.
 */
#include "queries/kind_source.h"

#include "documents/counter_sale.h"
#include "documents/delivery.h"
#include "documents/employee_purchase.h"
#include "documents/purchase.h"
#include "documents/segments.h"

namespace queries {

// The date stamp always comes first; a kind without a party stamp, such as the employee purchase,
// yields the date alone.
QStringList KindSource::stampColumns() const
{
    QStringList out{dateStamp};
    if (!partyStamp.isEmpty()) out << partyStamp;
    return out;
}

QStringList KindSource::workColumns() const { return kind->lineColumns + stampColumns(); }

namespace {

using F = CellFormat;
using Columns = QList<documents::GridColumn>;

Columns gridWith(const Columns& tail)
{
    return Columns{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
           documents::segmentGridColumns() + tail;
}

// The price must stay the first entry, as counterSaleSource drops it by position. The list is
// filled during static initialisation, so the party-side sources must not be called from another
// file's static initialisers.
const Columns kPartyTail{{"price", QStringLiteral("价格"), F::Money},
                         {"discount", QStringLiteral("扣率"), F::Percent},
                         {"amount1", QStringLiteral("数量"), F::Quantity},
                         {"summoneny", QStringLiteral("小计"), F::Money},
                         {"buydate", QStringLiteral("购买日期")}};

// Boxes, fields and labels are parallel lists of five, matched by index with the key first, so an
// entry added to one needs its partner in the others. The receiving members stay empty, which
// makes hasReceiving() false.
PartyPanel panelOf(const documents::Party& party, const QString& workKey, const QString& idBox)
{
    return {party.table,
            party.key,
            workKey,
            {idBox, QStringLiteral("nametxt"), QStringLiteral("teletxt"), QStringLiteral("faxtxt"), QStringLiteral("addresstxt")},
            {party.key, QStringLiteral("name"), QStringLiteral("tele"), QStringLiteral("fax"), QStringLiteral("address")},
            {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("电话"), QStringLiteral("传真"), QStringLiteral("地址")}};
}

// The party side: date and the head's party id, cents per line, a panel.
KindSource partySide(const documents::DocumentKind& kind, const QString& work, const QString& idBox)
{
    KindSource s;
    // Only the address is kept, so the kind must outlive the source, which lasts until the program
    // ends.
    s.kind = &kind;
    s.workTable = work;
    s.dateStamp = s.dateSort = QStringLiteral("buydate");
    // The work column takes the name of the party's key, and the same name goes to the panel as
    // its workKey, so the panel finds the party by the stamped id.
    s.partyStamp = kind.party.key;
    s.partyMode = PartyStamp::HeadId;
    s.panel = panelOf(kind.party, s.partyStamp, idBox);
    s.layout = Layout::PartySide;
    // Rounding each line can change the total: two lines of 0.125 enter as 0.13 each and make
    // 0.26, not 0.25.
    s.roundLineMoney = true;
    s.grid = gridWith(kPartyTail);
    return s;
}

} // namespace

const KindSource& companyPurchaseSource()
{
    static const KindSource s = [] {
        KindSource k;
        k.kind = &documents::purchaseKind();
        k.workTable = QStringLiteral("cg_query_sort");
        k.dateStamp = k.dateSort = QStringLiteral("rkdate");
        k.partyStamp = QStringLiteral("supplier_name");
        // The row carries the supplier's name instead of the id, so the grid below can show it as
        // a plain column; this source has no party panel.
        k.partyMode = PartyStamp::NameById;
        k.grid = gridWith({{"price", QStringLiteral("价格"), F::Price},
                           {"amount1", QStringLiteral("数量"), F::Quantity},
                           {"summoneny", QStringLiteral("小计"), F::Money},
                           {"rkdate", QStringLiteral("入库日期")},
                           {"supplier_name", QStringLiteral("供应商")}});
        return k;
    }();
    return s;
}

const KindSource& counterDeliverySource()
{
    static const KindSource s =
        partySide(documents::deliveryKind(), QStringLiteral("query_zhuangui_sort"), QStringLiteral("zhuanguiidtxt"));
    return s;
}

const KindSource& distributorDeliverySource()
{
    static const KindSource s =
        partySide(documents::distributorDeliveryKind(), QStringLiteral("query_saler_sort"), QStringLiteral("saleridtxt"));
    return s;
}

const KindSource& employeePurchaseSource()
{
    static const KindSource s = [] {
        KindSource k;
        k.kind = &documents::employeePurchaseKind();
        k.workTable = QStringLiteral("query_work_sort");
        k.dateStamp = k.dateSort = QStringLiteral("rkdate");
        k.grid = gridWith({{"price", QStringLiteral("价格"), F::Money},
                           {"amount1", QStringLiteral("数量"), F::Quantity},
                           {"summoneny", QStringLiteral("小计"), F::Money},
                           {"rkdate", QStringLiteral("员购日期")}});
        return k;
    }();
    return s;
}

const KindSource& counterSaleSource()
{
    static const KindSource s = [] {
        KindSource k = partySide(documents::counterSaleKind(), QStringLiteral("query_zhuangui_sale_sort"),
                                 QStringLiteral("zhuanguiidtxt"));
        // mid(1) leaves out the shared price column, which the two prices here replace; the tail
        // becomes price, x_price, discount, amount1, summoneny, buydate. The other settings of
        // partySide stay as they are.
        k.grid = gridWith(Columns{{"price", QStringLiteral("原价"), F::Money}, {"x_price", QStringLiteral("现价"), F::Money}} +
                          kPartyTail.mid(1));
        return k;
    }();
    return s;
}

} // namespace queries
