// The party panel of the party-side and transfer line queries: which party
// it shows as the grid changes, and that party's row. It only displays;
// nothing here writes to the party tables.
#pragma once

#include "documents/line_runner.h"

#include <optional>

namespace db {
class Database;
}

namespace queries {

// What the panel's two key boxes hold: the party id (the sending party's on
// a transfer) and, on a transfer, the receiving party's name.
struct PanelKeys {
    QString id, receiving;
    bool operator==(const PanelKeys&) const = default;
};

// The keys after the grid shows `row` (its party id and receiving name), or
// after it is emptied (nullopt). A line without a party id keeps the party
// shown before; its receiving name always shows.
PanelKeys followRow(const PanelKeys& shown, const std::optional<PanelKeys>& row);
// The keys after a query whose first row is `row`: a first row without a
// party id keeps both keys shown before, so that the sending and receiving
// parties shown always belong together.
PanelKeys followQuery(const PanelKeys& shown, const std::optional<PanelKeys>& row);

using documents::partyPanelValues;

} // namespace queries
