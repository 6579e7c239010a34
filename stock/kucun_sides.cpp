/*
 * Describes the three stock books by table names and column lists, so that callers can work on
 * whichever side(b) returns without naming tables themselves. The party functions translate
 * between a party's name and its id in the master table a PartyMaster names.
 */
#include "stock/kucun_sides.h"

#include "documents/layouts.h"
#include "platform/db/database.h"

namespace stock {

namespace {

namespace layout = documents::layout;

// Sides keep pointers to these two, so they must live as long as the sides do.
const PartyMaster kCounters{"zhuangui_base", "zhuangui_id", "专柜", "专柜名", "专柜：", "专柜未选！"};
const PartyMaster kDistributors{"saler_base", "saler_id", "经销商", "经销商", "经销商：", "经销商未选！"};

// Archive rows: the carried staging row with its day and the article's texts.
const QStringList kCompanyArchive =
    QStringList{"no1", "barcode", "price", "amount1", "summoneny", "rkdate"} + layout::kAttributes;
const QStringList kPartyArchive =
    QStringList{"no1", "barcode", "idname", "price", "amount1", "summoneny", "rkdate"} + layout::kAttributes;

// Derives a book's table names from its prefix: zhuangui gives zhuangui_kc, zhuangui_init_kc_all,
// zhuangui_init_kc and zhuangui_padian. A null party marks the company, whose archive has no
// idname column.
Side make(Book b, const QString& prefix, const QString& stamp, const PartyMaster* party)
{
    const QStringList stockCols = b == Book::Company ? layout::kCompanyStock : layout::kCounterStock;
    // The statistics take whole stock rows and whole archive rows: the
    // stock columns, the archive's day, then the stamp.
    QStringList stats = stockCols + QStringList{"rkdate"};
    if (!stamp.isEmpty()) stats << stamp;
    return Side{b,
                documents::StockBook::stockTable(b),
                prefix + "_kc",
                prefix + "_init_kc_all",
                prefix + "_init_kc",
                prefix + "_padian",
                stamp,
                party,
                stockCols,
                party ? kPartyArchive : kCompanyArchive,
                stats};
}

} // namespace

const Side& side(Book b)
{
    // Built once on first use; the returned references stay valid afterwards.
    static const Side company = make(Book::Company, "company", "", nullptr);
    static const Side counters = make(Book::Counter, "zhuangui", "zhuangui_name", &kCounters);
    static const Side distributors = make(Book::Distributor, "saler", "saler_name", &kDistributors);
    switch (b) {
    case Book::Counter: return counters;
    case Book::Distributor: return distributors;
    case Book::Company: break;
    }
    return company;
}

QString partyIdByName(db::Database& main, const PartyMaster& party, const QString& name)
{
    // A blank name is answered without a query. Of several parties with the same name the one with
    // the lowest rowid wins; no match gives an empty id.
    const QString n = name.trimmed();
    if (n.isEmpty()) return {};
    const QVariant id = main.value(
        QStringLiteral("SELECT %1 FROM %2 WHERE name = ? ORDER BY rowid LIMIT 1").arg(party.key, party.table), {n});
    return id.isNull() ? QString() : id.toString().trimmed();
}

// Gives an SQL expression, not a value: idColumn is spliced in twice as it stands, so it must be a
// column or a placeholder. An id ' 12 ' is trimmed and read as 12; a blank id or one without a
// named party gives ''.
QString sqlPartyName(const PartyMaster& party, const QString& idColumn)
{
    return QStringLiteral("COALESCE((SELECT p.name FROM %1 p WHERE trim(%2) <> '' AND p.%3 = CAST(trim(%2) AS REAL) "
                          "AND trim(p.name) <> '' ORDER BY p.rowid LIMIT 1), '')")
        .arg(party.table, idColumn, party.key);
}

QString partyNameById(db::Database& main, const PartyMaster& party, const QString& id)
{
    // The id is bound twice because the expression contains the placeholder twice.
    return main.value(QStringLiteral("SELECT %1").arg(sqlPartyName(party, QStringLiteral("?"))), {id, id})
        .toString();
}

} // namespace stock
