/*
 * Reads and writes the stock numbers kept per holder and barcode, and fills the list of alarmed
 * rows. Table names come from holderKindInfo, so one SQL text serves the tables of all three
 * kinds. A save tries an update before an insert, and a lookup tries the exact barcode before the
 * default row. AlarmList stands apart: its constructor empties safequery, after which add writes
 * row by row.
 */
#include "stock/safety_settings.h"

#include "platform/db/database.h"

namespace stock {

// The enum value is the array index, so the entries must stand in the order of HolderKind:
// Distributor is 2 and picks the third entry. The array is static, so the returned reference stays
// valid after the call.
const HolderKindInfo& holderKindInfo(HolderKind kind)
{
    static const HolderKindInfo kinds[] = {
        {HolderKind::Company, QStringLiteral("setsafe_company"), QString(), QStringLiteral("公司安全库存设置"),
         QString(), QString()},
        {HolderKind::Counter, QStringLiteral("setsafe_zhuangui"), QStringLiteral("zhuangui_base"),
         QStringLiteral("专柜安全库存设置"), QStringLiteral("专柜"), QStringLiteral("专柜未选！")},
        {HolderKind::Distributor, QStringLiteral("setsafe_saler"), QStringLiteral("saler_base"),
         QStringLiteral("经销商安全库存设置"), QStringLiteral("经销商"), QStringLiteral("经销商未选！")},
    };
    return kinds[static_cast<int>(kind)];
}

QStringList holderNames(db::Database& main, HolderKind kind)
{
    const HolderKindInfo& info = holderKindInfo(kind);
    QStringList names;
    if (info.masterTable.isEmpty()) return names;
    for (const auto& r : main.rows(QStringLiteral("SELECT name FROM %1").arg(info.masterTable)))
        names << r.at(0).toString().trimmed();
    return names;
}

bool isKnownHolder(db::Database& main, HolderKind kind, const QString& name)
{
    const QString n = name.trimmed();
    // The company is settled before any SQL, as its empty masterTable would leave the FROM clause
    // without a table.
    if (kind == HolderKind::Company) return n == kCompanyHolder;
    if (n.isEmpty()) return false;
    // Names are stored as typed; the settings carry them trimmed.
    return main
        .value(QStringLiteral("SELECT 1 FROM %1 WHERE trim(name) = ? LIMIT 1").arg(holderKindInfo(kind).masterTable),
               {n})
        .isValid();
}

void saveSafetySettings(db::Database& main, HolderKind kind, const QString& holder, const QStringList& barcodes,
                        const SafetySetting& s)
{
    const QString table = holderKindInfo(kind).settingsTable;
    const QString update = QStringLiteral("UPDATE %1 SET maxkucuen = ?, safekucuen = ?, dateprv = ?, indate = ? "
                                          "WHERE name = ? AND barcode = ?")
                               .arg(table);
    const QString insert =
        QStringLiteral("INSERT INTO %1 (name, barcode, maxkucuen, safekucuen, dateprv, indate) VALUES (?, ?, ?, ?, ?, ?)")
            .arg(table);
    db::Transaction tx(main);
    for (const QString& raw : barcodes) {
        const QString barcode = raw.trimmed();
        // An update that touches no row means the key is new, so the insert follows. A barcode
        // given twice, say "A1" and " A1", is trimmed to one key: the second pass updates the row
        // the first one left.
        if (main.run(update, {s.maxkucuen, s.safekucuen, s.dateprv, s.indate, holder, barcode}).rowsAffected == 0)
            main.run(insert, {holder, barcode, s.maxkucuen, s.safekucuen, s.dateprv, s.indate});
    }
    tx.commit();
}

std::optional<SafetySetting> findSafetySetting(db::Database& main, HolderKind kind, const QString& holder,
                                               const QString& barcode)
{
    const QString table = holderKindInfo(kind).settingsTable;
    const QString name = holder.trimmed();
    const bool byName = kind != HolderKind::Company && !name.isEmpty();
    QString sql = QStringLiteral("SELECT maxkucuen, safekucuen, dateprv, indate FROM %1 WHERE barcode = ?").arg(table);
    if (byName) sql += QStringLiteral(" AND name = ?");
    sql += QStringLiteral(" LIMIT 1");
    // With barcode "A1" and only a "0" row stored for the holder, the first pass finds nothing and
    // the second returns the "0" row. A row of "A1" itself ends the loop before the default is
    // asked for.
    for (const QString& b : {barcode.trimmed(), kDefaultBarcode}) {
        QVariantList args{b};
        if (byName) args << name;
        if (const auto r = main.first(sql, args))
            return SafetySetting{r->value(0).toLongLong(), r->value(1).toLongLong(), r->value(2).toLongLong(),
                                 r->value(3).toLongLong()};
    }
    return std::nullopt;
}

// The insert is prepared once, before the body empties the table, and add reuses it for each row.
AlarmList::AlarmList(db::Database& main)
    : add_(main, QStringLiteral("INSERT INTO safequery (name, barcode, advanceshu, nowshu, maxshu, safeshu, saleshu) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"))
{
    main.run(QStringLiteral("DELETE FROM safequery"));
}

void AlarmList::add(const AlarmRow& a)
{
    add_.bind(1, a.name);
    add_.bind(2, a.barcode);
    add_.bind(3, std::int64_t(a.advanceshu));
    add_.bind(4, a.nowshu);
    add_.bind(5, std::int64_t(a.maxshu));
    add_.bind(6, std::int64_t(a.safeshu));
    add_.bind(7, a.saleshu);
    add_.run();
}

} // namespace stock
