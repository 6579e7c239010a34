// The program folder and the open databases of the entered account set.
// Windows reach the main, product and account-set list databases here; the
// connections follow the paths in Module1 and are opened on first use, with
// their schema brought up to date.
#pragma once

#include <QString>

namespace db {
class Database;
}

namespace shell {

QString programFolder();
void setProgramFolder(const QString& folder);

db::Database& mainDb();    // module1().gMainDbPath
db::Database& productDb(); // module1().gProductDbPath
db::Database& baseDb();    // <program>/data/base.db

// Closes every connection (before compaction, when the set changes, in tests).
void closeDatabases();

// Points Module1's paths at an account set under the program folder.
void enterAccountSet(const QString& setName);

} // namespace shell
