#include "accounts/clear_data.h"

#include "accounts/account_sets.h"
#include "accounts/users.h"
#include "platform/db/database.h"
#include "platform/db/identity.h"
#include "platform/db/set_usage.h"

namespace accounts {

namespace {

// Empties every table but `config`; numbering starts again at 1, as it did
// when the original files were compacted after emptying.
void emptyTables(db::Database& d)
{
    const auto tables = d.rows(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> 'config'"));
    for (const QVariantList& t : tables) {
        QString name = t[0].toString();
        d.exec(QStringLiteral("DELETE FROM \"%1\"").arg(name.replace(u'"', QStringLiteral("\"\""))));
    }
    if (d.tableExists(QStringLiteral("sqlite_sequence")))
        d.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name <> 'config'"));
}

} // namespace

void clearAccountSetData(db::Database& main, db::Database& product, const QString& adminPasswordHash)
{
    {
        db::Transaction tx(main);
        emptyTables(main);
        Users(main).addAdministrator(adminPasswordHash);
        tx.commit();
    }
    // Emptied, it is another database: what the POS server received for the
    // old one (its journals name the identity) must not come back into it.
    db::Transaction tx(product);
    emptyTables(product);
    db::renewIdentity(product);
    tx.commit();
}

QString clearHeldAccountSet(db::SetUsage& own, db::Database& main, db::Database& product,
                            const QString& adminPasswordHash)
{
    const db::SetClaim claim(own);
    if (!claim.claimed()) return setInUseMessage(claim.holders(), kCannotClear);
    clearAccountSetData(main, product, adminPasswordHash);
    return {};
}

} // namespace accounts
