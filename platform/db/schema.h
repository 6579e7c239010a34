// The three databases' schemas and their versions. A file carries its
// version in SQLite's user_version; the templates make version 1, and each
// later version is one upgrade step. Opening a file brings it to the
// program's version, a step at a time, each step with its version bump in
// one transaction, so a kill leaves the file whole at one version or the
// next.
#pragma once

#include "platform/db/database.h"

#include <QString>
#include <functional>
#include <vector>

namespace db {

enum class Template {
    Base,    // the account-set list (data/base.db)
    Main,    // an account set's main database (data/<set>/<set>.db)
    Product, // an account set's product database (data/<set>/product.db)
};

// The version the templates make. A file that carries 0 was made before
// files carried a version (it holds version 1, perhaps without a table added
// to the template since) or has just been created empty.
inline constexpr int kTemplateVersion = 1;

// One version's change of a file: added columns with their default, new
// tables and indexes, data moved. It runs once, inside the transaction that
// bumps the version, on a file of the version before.
struct UpgradeStep {
    std::function<void(Database&)> run;
};

// A step that runs a script of ';'-separated statements.
UpgradeStep scriptStep(const QString& script);

// The steps this program ships for a file, oldest first: step i brings
// version kTemplateVersion + i to the next.
const std::vector<UpgradeStep>& upgradeSteps(Template t);
// The version this program makes and reads.
int programVersion(Template t);

// A file whose version is newer than the program's: the program does not
// know its tables and would write them wrong.
class NewerFile : public DbError {
public:
    NewerFile(const QString& path, int fileVersion, int programVersion);
};

QString schemaScript(Template t);
// The file's version (user_version); reading it takes no write lock.
int fileVersion(Database& db);
// Brings the file to the program's version (throws NewerFile beyond it).
// The first program to open an older file upgrades it; another opening it
// meanwhile waits for the write lock and finds it done. Also gives a product
// database its identity (platform/db/identity.h) when it has none.
void applySchema(Database& db, Template t);
// The same with the given steps in place of the shipped ones.
void applySchema(Database& db, Template t, const std::vector<UpgradeStep>& steps);

} // namespace db
