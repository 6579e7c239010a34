// The barcode list of the multi-barcode queries without widgets: what adding
// a typed barcode and removing an item do to the list, and the message a
// refusal shows. Its items are the texts of Criterion::BarcodeList.
#pragma once

#include "platform/msgbox/msgbox.h"

#include <QString>
#include <QStringList>

namespace queries {

struct ListRefusal {
    QString message; // "" = done
    msgbox::Icon icon = msgbox::Icon::None;
    bool refused() const { return !message.isEmpty(); }
};

// Appends the typed text, trimmed, unless it is exactly "" or an item
// equals it after trimming (case counts).
ListRefusal addBarcode(QStringList& items, const QString& typed);

// Removes the item at `selected`; a negative index is refused.
ListRefusal removeBarcode(QStringList& items, int selected);

} // namespace queries
