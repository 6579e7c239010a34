// Documents written straight into their kind's tables, as a window then
// shows them: for tests and for the screenshot tool's demo account set.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <initializer_list>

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

// A query's set of supplier documents typed straight into a kind's tables:
// the suppliers by name (ids 1, 2, ... in their order), then the heads and
// their lines, each line's money its price times its quantity; `lineValues`
// (column -> value) is written into every line besides.
struct SupplierHead {
    const char* number;
    const char* date;
    const char* supplier; // its id, "" for none
    QVariant flag;
};
struct SupplierLine {
    const char* no1;
    const char* barcode;
    const char* colour;
    double price, qty;
};
void addSupplierDocuments(db::Database& main, const documents::DocumentKind& kind, std::initializer_list<const char*> suppliers,
                          std::initializer_list<SupplierHead> heads, std::initializer_list<SupplierLine> lines = {},
                          const QHash<QString, QVariant>& lineValues = {});

} // namespace testkit
