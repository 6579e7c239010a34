// Documents written straight into their kind's tables, as a window then
// shows them: for tests and for the screenshot tool's demo account set.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {
class Database;
}
namespace documents {
struct DocumentKind;
}

namespace testkit {

// A row of `values` (column -> value) written into `table`; its rowid.
QVariant insertRow(db::Database& db, const QString& table, const QHash<QString, QVariant>& values);

// One head of the kind, numbered with the kind's prefix and dated today,
// whose parties are `party` (its name where the head keeps a name, else
// party 1), and one line of those of `line`'s columns the kind's lines
// have (its no1 set here). Returns the head's no1.
QVariant addDocument(db::Database& main, const documents::DocumentKind& kind, const QString& party,
                     QHash<QString, QVariant> line);

} // namespace testkit
