// The definitions of a C++ source and what each does to a database, read
// without a compiler: comments and preprocessor lines left out, adjacent
// string literals (raw ones too) joined, and every statement text, begun
// transaction and named call put on the function (or constant) whose body
// (or initializer) holds it. A function defined in a class body is named
// Class::function, as one defined outside it is; a template's arguments
// before the name (std::function<void()> writer()) are not the name. A
// transaction is begun by a db::Transaction or an alias of it made in the
// file (using, typedef), or by a Qt connection's transaction(); a name a
// using-declaration brings in (using db::applySchema) keeps its qualifier.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace writeplaces {

// A statement text that writes: it inserts, replaces, updates or deletes
// rows, makes, drops or alters a table, index, view or trigger, sets a
// number the file keeps in its header (PRAGMA user_version = ...), or
// compacts the file; or it is only the first words of such a statement,
// the rest appended.
bool writesSql(const QString& text);

// A name a definition uses: db::applySchema, x.keepPrivateCopies(...).
struct Mention {
    QString name;
    QString qualifier;   // the name before "::", "" for none
    bool member = false; // after "." or "->"
    bool called = false; // followed by "("
    bool assigned = false; // followed by "=" (not "==")
};

struct Definition {
    QString name; // Class::function, function, or the constant's name
    int line = 0;
    QStringList statements; // the texts it holds that write (writesSql)
    bool transaction = false; // it begins a db::Transaction
    std::vector<Mention> mentions;
};

std::vector<Definition> scanSource(const QString& text);

} // namespace writeplaces
