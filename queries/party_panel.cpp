/*
 * Works out the party panel's next keys from the last ones; followQuery leaves every case but a
 * blank-id first row to followRow.
 */
#include "queries/party_panel.h"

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

} // namespace queries
