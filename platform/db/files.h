// Where the databases live. The Jet file names the system uses
// ("base.mdb", "<set>.mdb", "product.mdb", or a bare "product"); every such
// name reaches its SQLite file through dbFile().
#pragma once

#include <QString>

namespace db {

// "product", "product.mdb", "product.db" -> <folder>/product.db
QString dbFile(const QString& folder, const QString& jetName);

struct AccountSetFiles {
    QString folder;    // <program>/data/<set>
    QString mainDb;    // <folder>/<set>.db
    QString productDb; // <folder>/product.db
};

// Whether a set of this name would have one file for both databases: its
// main file is named after it, so "product" (".db", ".mdb", any case) would
// be the product file too.
bool mainFileIsProductFile(const QString& setName);

QString dataFolder(const QString& programFolder);
QString baseDbPath(const QString& programFolder);
AccountSetFiles accountSetFiles(const QString& programFolder, const QString& setName);

// Creates the set's folder and both databases from the templates, or brings
// existing ones up to date. The name must already have been validated;
// one whose main file is the product file throws DbError.
AccountSetFiles createAccountSetFiles(const QString& programFolder, const QString& setName);
// The same in the given folder, which must be there: a set is made aside
// and moved under its name whole.
AccountSetFiles createAccountSetFilesIn(const QString& folder, const QString& setName);

} // namespace db
