#include "queries/party_panel.h"

#include "platform/db/database.h"

namespace queries {

PanelKeys followRow(const PanelKeys& shown, const std::optional<PanelKeys>& row)
{
    if (!row) return {};
    const QString id = row->id.trimmed();
    return {id.isEmpty() ? shown.id : id, row->receiving.trimmed()};
}

PanelKeys followQuery(const PanelKeys& shown, const std::optional<PanelKeys>& row)
{
    if (row && row->id.trimmed().isEmpty()) return shown;
    return followRow(shown, row);
}

QStringList partyPanelValues(db::Database& main, const PartyPanel& panel, const QString& id)
{
    bool ok = false;
    const qlonglong key = id.trimmed().toLongLong(&ok);
    if (!ok || !panel.present()) return {};
    const auto r = main.first(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(panel.fields.join(u','), panel.table, panel.key), {key});
    if (!r) return {};
    QStringList out;
    for (int i = 0; i < panel.fields.size(); ++i) out << r->value(i).toString().trimmed();
    return out;
}

} // namespace queries
