// The safety-stock settings query: the stored settings of one kind of
// holder narrowed by holder, barcodes and values, changed and deleted by
// their (name, barcode) key. A query also copies its rows into the work
// table safesetquery, which the printout lists.
#pragma once

#include "stock/safety_settings.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace stock {

struct SettingsCriteria {
    HolderKind kind = HolderKind::Company;
    QString holder;         // trimmed; not used for the company
    QStringList barcodes;   // empty: every barcode
    QString maxkucuen, safekucuen, dateprv, indate; // a value's text, read by its leading number; "" none
};

// The rows a query selects, as a FROM clause over the settings table with
// its bound values (the grid reads them from the table itself).
struct SettingsSelection {
    QString from;
    QVariantList args;
};

// Empties safesetquery, selects the rows and copies them into it, in one
// transaction. Throws db::DbError on failure.
SettingsSelection querySafetySettings(db::Database& main, const SettingsCriteria& criteria);

// The four numbers written into the row of (name, barcode) over the numbers
// the grid showed, `shown`; false, and nothing written, when the row is no
// longer stored so (another program changed or deleted it).
bool modifySafetySetting(db::Database& main, HolderKind kind, const QString& name, const QString& barcode,
                         const SafetySetting& shown, const SafetySetting& setting);
// Deletes the row of (name, barcode) as the grid showed it; false, and
// nothing deleted, when it is no longer stored so.
bool deleteSafetySetting(db::Database& main, HolderKind kind, const QString& name, const QString& barcode,
                         const SafetySetting& shown);

} // namespace stock
