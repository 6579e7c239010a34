/*
 * Builds the per-kind settings that LineRunner turns into its copy into a work table. Each source
 * is a function-local static, filled on the first call and returned by const reference, so later
 * calls share one object. Counter and distributor deliveries, sales and returns start from
 * partySide and replace what differs; transfers start from transferSource; the remaining kinds are
 * filled in field by field. Order matters in all of them: the kind must be set before the
 * criterion labels are derived from it, and overrides come after the helper that writes the
 * defaults.
 */
#include "documents/kind_source.h"

#include "documents/company_return.h"
#include "documents/counter_return.h"
#include "documents/counter_sale.h"
#include "documents/counter_transfer.h"
#include "documents/delivery.h"
#include "documents/distributor_return.h"
#include "documents/distributor_transfer.h"
#include "documents/employee_purchase.h"
#include "documents/purchase.h"
#include "documents/segments.h"

namespace documents {

// The date always comes first; the party column follows only where the source names one.
QStringList KindSource::stampColumns() const
{
    QStringList out{dateStamp};
    if (!partyStamp.isEmpty()) out << partyStamp;
    return out;
}

// LineRunner builds both the column list of its INSERT and the matching SELECT list from this
// order, so the two stay in step.
QStringList KindSource::workColumns() const
{
    QStringList out = kind->lineColumns;
    // A stamp named like a line column adds no second column, which the INSERT would reject. In
    // the company return the stamp idname reuses the line's idname, and LineRunner puts the
    // supplier's name there instead of the line's value.
    for (const auto& c : stampColumns())
        if (!out.contains(c)) out << c;
    return out;
}

namespace {

using F = CellFormat;
using Columns = QList<GridColumn>;

Columns gridWith(const Columns& tail)
{
    return Columns{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
           segmentGridColumns() + tail;
}

// Price must stay the first entry: the counter sale grid drops it by position and puts its own two
// prices there.
const Columns kPartyTail{{"price", QStringLiteral("价格"), F::Money},
                         {"discount", QStringLiteral("扣率"), F::Percent},
                         {"amount1", QStringLiteral("数量"), F::Quantity},
                         {"summoneny", QStringLiteral("小计"), F::Money},
                         {"buydate", QStringLiteral("购买日期")}};

// Any table other than the two named here, an empty one included, reads as a supplier.
QString nounOf(const QString& partyTable)
{
    if (partyTable == QStringLiteral("zhuangui_base")) return QStringLiteral("专柜");
    if (partyTable == QStringLiteral("saler_base")) return QStringLiteral("经销商");
    return QStringLiteral("供应商");
}

// Everything but saler_base gets the counter prefix, supplier_base too, which is why
// setCriterionLabels handles suppliers before asking here.
QString boxPrefix(const QString& partyTable)
{
    return partyTable == QStringLiteral("saler_base") ? QStringLiteral("saler") : QStringLiteral("zhuangui");
}

// Needs s.kind set, as it is dereferenced at once. The combo name follows the party table:
// zhuangui_base gives "zhuanguicom", saler_base "salercom", supplier_base "idcom". A source
// wanting another combo name sets partyBox after this call.
void setCriterionLabels(KindSource& s, const QString& numberLabel)
{
    s.numberLabel = numberLabel;
    // Without a party the noun and the combo name stay empty.
    if (!s.kind->party.present()) return;
    s.partyNoun = nounOf(s.kind->party.table);
    const QString t = s.kind->party.table;
    s.partyBox = t == QStringLiteral("supplier_base") ? QStringLiteral("idcom") : boxPrefix(t) + QStringLiteral("com");
}

// The party side: date and the head's party id, cents per line, a panel.
KindSource partySide(const DocumentKind& kind, const QString& work, const QString& numberLabel)
{
    KindSource s;
    s.kind = &kind;
    s.workTable = work;
    s.dateStamp = s.dateSort = QStringLiteral("buydate");
    // The stamp column bears the name of the party table's key, and with HeadId it receives the
    // head's trimmed id without any name lookup.
    s.partyStamp = kind.party.key;
    s.partyMode = PartyStamp::HeadId;
    // Takes partyStamp as the panel's work key, so it has to come after the stamp is set.
    s.panel = partyPanel(kind.party, s.partyStamp, boxPrefix(kind.party.table), {});
    s.layout = Layout::PartySide;
    s.roundLineMoney = true;
    s.grid = gridWith(kPartyTail);
    setCriterionLabels(s, numberLabel);
    return s;
}

} // namespace

// With the prefix "调出" and a counter the labels become 调出专柜编号, 调出专柜名称, 联系电话 and 调出专柜地址; the phone
// label takes no noun.
PartyPanel partyPanel(const Party& party, const QString& workKey, const QString& prefix, const QString& labelPrefix)
{
    const QString noun = labelPrefix + nounOf(party.table);
    PartyPanel p;
    p.table = party.table;
    p.key = party.key;
    p.workKey = workKey;
    // Fields, boxes and labels correspond by position, so a change of order here must be made in
    // reboxedPanel's box list and in the labels below as well.
    p.fields = {party.key, QStringLiteral("name"), QStringLiteral("tele"), QStringLiteral("address")};
    return reboxedPanel(p, prefix,
                        {noun + QStringLiteral("编号"), noun + QStringLiteral("名称"), QStringLiteral("联系电话"),
                         noun + QStringLiteral("地址")});
}

PartyPanel reboxedPanel(const PartyPanel& panel, const QString& prefix, const QStringList& labels)
{
    PartyPanel p = panel;
    p.boxes.clear();
    for (const char* box : {"idtxt", "nametxt", "teletxt", "addrtxt"}) p.boxes << prefix + QLatin1String(box);
    // Guarded because hasReceiving() tests this very name: setting it on every panel would give
    // each one a receiving party.
    if (p.hasReceiving()) p.receivingBox = prefix + QStringLiteral("idtxt1");
    if (!labels.isEmpty()) p.labels = labels;
    return p;
}

const KindSource& companyPurchaseSource()
{
    static const KindSource s = [] {
        KindSource k;
        k.kind = &purchaseKind();
        setCriterionLabels(k, QStringLiteral("进货单号"));
        k.workTable = QStringLiteral("cg_query_sort");
        k.dateStamp = k.dateSort = QStringLiteral("rkdate");
        k.partyStamp = QStringLiteral("supplier_name");
        // The head holds the supplier's id; the work row gets the name found by it, or "" when the
        // id is blank or unknown.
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
        partySide(deliveryKind(), QStringLiteral("query_zhuangui_sort"), QStringLiteral("进货单号"));
    return s;
}

const KindSource& distributorDeliverySource()
{
    static const KindSource s =
        partySide(distributorDeliveryKind(), QStringLiteral("query_saler_sort"), QStringLiteral("进货单号"));
    return s;
}

// No party stamp is set and partyMode stays None, so the work rows gain the date alone.
const KindSource& employeePurchaseSource()
{
    static const KindSource s = [] {
        KindSource k;
        k.kind = &employeePurchaseKind();
        setCriterionLabels(k, QStringLiteral("员购单号"));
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
        KindSource k = partySide(counterSaleKind(), QStringLiteral("query_zhuangui_sale_sort"),
                                 QStringLiteral("销售单号"));
        // The tail becomes price, x_price, then discount, amount1, summoneny and buydate from the
        // shared list.
        k.grid = gridWith(Columns{{"price", QStringLiteral("原价"), F::Money}, {"x_price", QStringLiteral("现价"), F::Money}} +
                          kPartyTail.mid(1));
        return k;
    }();
    return s;
}

KindSource transferSource(const DocumentKind& kind, const QString& workTable, const QString& dateStamp)
{
    KindSource s;
    s.kind = &kind;
    s.workTable = workTable;
    s.dateStamp = s.dateSort = dateStamp;
    // Whatever the party table, the boxes keep the counter names.
    s.panel = partyPanel(kind.party, QStringLiteral("idname"), QStringLiteral("zhuangui"), QStringLiteral("调出"));
    s.panel.receivingBox = QStringLiteral("zhuanguiidtxt1");
    s.panel.receivingWork = QStringLiteral("idtxt1");
    // For counters this reads 调入专柜：, for distributors 调入经销商：.
    s.panel.receivingLabel = QStringLiteral("调入%1：").arg(nounOf(kind.party.table));
    s.layout = Layout::Transfer;
    s.roundLineMoney = true;
    s.grid = gridWith({{"price", QStringLiteral("单价"), F::Money},
                       {"amount1", QStringLiteral("数量"), F::Quantity},
                       {"summoneny", QStringLiteral("小计金额"), F::Money}});
    // The number label is left empty here, so each caller sets its own afterwards.
    setCriterionLabels(s, {});
    // Replaces the name just derived, which would be "salercom" for distributors.
    s.partyBox = QStringLiteral("zhuanguicom");
    return s;
}

const KindSource& distributorSaleSource()
{
    static const KindSource s = [] {
        KindSource k = partySide(distributorSaleKind(), QStringLiteral("query_saler_sale_sort"),
                                 QStringLiteral("销售单号"));
        // A change to the counter sale grid therefore shows in this one too.
        k.grid = counterSaleSource().grid;
        return k;
    }();
    return s;
}

const KindSource& companyReturnSource()
{
    static const KindSource s = [] {
        KindSource k;
        k.kind = &companyReturnKind();
        setCriterionLabels(k, QStringLiteral("退货单号"));
        // Must follow setCriterionLabels, which writes partyBox itself.
        k.partyBox = QStringLiteral("Suppliercom");
        k.workTable = QStringLiteral("company_back_sort");
        k.dateStamp = k.dateSort = QStringLiteral("backdate");
        // The supplier's name takes the place of the line's idname.
        k.partyStamp = QStringLiteral("idname");
        k.partyMode = PartyStamp::NameById;
        k.signAfterCurrency = true;
        k.grid = gridWith({{"price", QStringLiteral("价格"), F::Price},
                           {"amount1", QStringLiteral("数量"), F::Quantity},
                           {"summoneny", QStringLiteral("小计"), F::Money},
                           {"backdate", QStringLiteral("退货日期")},
                           {"idname", QStringLiteral("供应商")}});
        return k;
    }();
    return s;
}

namespace {

// A party's return: the head's party id is stamped into rkdate, the name the
// return work tables have always given it; the panel follows each line's
// own party (its idname), which a return may hold apart from its head.
KindSource partyReturn(const DocumentKind& kind, const QString& work)
{
    KindSource s = partySide(kind, work, QStringLiteral("退货单号"));
    s.dateStamp = s.dateSort = QStringLiteral("backdate");
    s.partyStamp = QStringLiteral("rkdate");
    // partySide built the panel with the party's key as work key, a column these work rows no
    // longer get as a stamp.
    s.panel.workKey = QStringLiteral("idname");
    // The shared tail shows buydate, but the date of a return is stamped into backdate, so the
    // grid needs its own tail.
    s.grid = gridWith({{"price", QStringLiteral("单价"), F::Money},
                       {"amount1", QStringLiteral("数量"), F::Quantity},
                       {"summoneny", QStringLiteral("小计"), F::Money},
                       {"backdate", QStringLiteral("退货日期")}});
    return s;
}

} // namespace

const KindSource& counterReturnSource()
{
    static const KindSource s = partyReturn(counterReturnKind(), QStringLiteral("zhuangui_back_sort"));
    return s;
}

const KindSource& distributorReturnSource()
{
    static const KindSource s = partyReturn(distributorReturnKind(), QStringLiteral("saler_back_sort"));
    return s;
}

const KindSource& counterTransferSource()
{
    static const KindSource s = [] {
        KindSource k = transferSource(counterTransferKind(), QStringLiteral("query_zhuangui_diaohuo_sort"),
                                      QStringLiteral("dhdate"));
        k.numberLabel = QStringLiteral("调货单号");
        return k;
    }();
    return s;
}

const KindSource& distributorTransferSource()
{
    static const KindSource s = [] {
        const auto& kind = distributorTransferKind();
        KindSource k = transferSource(kind, QStringLiteral("query_saler_diaohuo_sort"), QStringLiteral("dhdate"));
        k.numberLabel = QStringLiteral("调货单号");
        // Only the id names the sender; the boxes keep their names.
        k.panel.labels = partyPanel(kind.party, {}, {}, {}).labels;
        // Index 0 is the id's label, as partyPanel lists the key first.
        k.panel.labels[0] = QStringLiteral("调出经销商");
        k.untrimmedPartyTexts = true;
        return k;
    }();
    return s;
}

} // namespace documents
