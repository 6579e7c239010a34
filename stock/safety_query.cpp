/*
 * Turns query criteria into SQL and lists, changes or deletes settings in the table of the given
 * holder kind. querySafetySettings refills the safesetquery table and returns its selection, so
 * the caller can read the same rows from the settings table. The two writing functions first
 * compare the stored row with the numbers the caller was shown and return false, writing nothing,
 * when they differ.
 */
#include "stock/safety_query.h"

#include "platform/db/database.h"
#include "shell/formats.h"

namespace stock {

namespace {

inline const QString kColumns = QStringLiteral("name, barcode, maxkucuen, safekucuen, dateprv, indate");

// Terms and args must grow in step, since values bind by position. Counter "A" with safekucuen 10
// and barcodes 1 and 2 gives "safekucuen = ? AND barcode IN (?, ?) AND name = ?" with 10, 1, 2, A.
SettingsSelection selection(const SettingsCriteria& c)
{
    QStringList terms;
    QVariantList args;
    const std::pair<const char*, QString> values[] = {
        {"maxkucuen", c.maxkucuen}, {"safekucuen", c.safekucuen}, {"dateprv", c.dateprv}, {"indate", c.indate}};
    for (const auto& [field, text] : values) {
        if (text.trimmed().isEmpty()) continue;
        terms << QStringLiteral("%1 = ?").arg(QLatin1String(field));
        args << numVal(text.trimmed());
    }
    if (!c.barcodes.isEmpty()) {
        QStringList marks;
        for (const QString& b : c.barcodes) marks << QStringLiteral("?"), args << b.trimmed();
        terms << QStringLiteral("barcode IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    if (c.kind != HolderKind::Company) {
        terms << QStringLiteral("name = ?");
        args << c.holder.trimmed();
    }
    // Company criteria with nothing filled in give no term, but the WHERE still needs one; 0=0
    // takes every row.
    if (terms.isEmpty()) terms << QStringLiteral("0=0");
    return {QStringLiteral("%1 WHERE %2").arg(holderKindInfo(c.kind).settingsTable, terms.join(QStringLiteral(" AND "))),
            args};
}

} // namespace

SettingsSelection querySafetySettings(db::Database& main, const SettingsCriteria& criteria)
{
    const SettingsSelection s = selection(criteria);
    db::Transaction tx(main, db::Transaction::Lock::Read);
    // Emptying and refilling commit together, so the table ends up with the rows of this query
    // alone.
    main.run(QStringLiteral("DELETE FROM safesetquery"));
    main.run(QStringLiteral("INSERT INTO safesetquery (%1) SELECT %1 FROM %2 ORDER BY barcode").arg(kColumns, s.from),
             s.args);
    tx.commit();
    return s;
}

namespace {

// Whether the row of (name, barcode) holds the numbers shown.
bool storedAsShown(db::Database& main, HolderKind kind, const QString& name, const QString& barcode, const SafetySetting& shown)
{
    const auto r = main.first(QStringLiteral("SELECT maxkucuen, safekucuen, dateprv, indate FROM %1 WHERE name = ? AND barcode = ?")
                                  .arg(holderKindInfo(kind).settingsTable),
                              {name, barcode});
    // A missing row counts as not as shown, so a deleted setting is refused like a changed one.
    return r && SafetySetting{r->value(0).toLongLong(), r->value(1).toLongLong(), r->value(2).toLongLong(),
                              r->value(3).toLongLong()} == shown;
}

} // namespace

bool modifySafetySetting(db::Database& main, HolderKind kind, const QString& name, const QString& barcode,
                         const SafetySetting& shown, const SafetySetting& v)
{
    // The comparison belongs inside the transaction with the update, or a change stored between
    // the two would be overwritten. The early return skips the commit.
    db::Transaction tx(main);
    if (!storedAsShown(main, kind, name, barcode, shown)) return false;
    main.run(QStringLiteral("UPDATE %1 SET maxkucuen = ?, safekucuen = ?, dateprv = ?, indate = ? WHERE name = ? AND barcode = ?")
                 .arg(holderKindInfo(kind).settingsTable),
             {v.maxkucuen, v.safekucuen, v.dateprv, v.indate, name, barcode});
    tx.commit();
    return true;
}

bool deleteSafetySetting(db::Database& main, HolderKind kind, const QString& name, const QString& barcode,
                         const SafetySetting& shown)
{
    db::Transaction tx(main);
    if (!storedAsShown(main, kind, name, barcode, shown)) return false;
    main.run(QStringLiteral("DELETE FROM %1 WHERE name = ? AND barcode = ?").arg(holderKindInfo(kind).settingsTable),
             {name, barcode});
    tx.commit();
    return true;
}

} // namespace stock
