// The program folder and the open databases of the entered account set.
// Windows reach the main, product and account-set list databases here; the
// connections follow the paths in Module1 and are opened on first use, with
// their schema brought up to date.
#pragma once

#include "platform/db/maintenance.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace db {
class Database;
class SetUsage;
}

namespace shell {

QString programFolder();
// Also points the failure log (db::setFailureLog) at kFailureLog in it.
void setProgramFolder(const QString& folder);
inline const QString kFailureLog = QStringLiteral("dberror.txt");

db::Database& mainDb();    // module1().gMainDbPath
db::Database& productDb(); // module1().gProductDbPath
db::Database& baseDb();    // <program>/data/base.db

// Ends every connection (when the set changes, in tests): references to
// the databases taken before are no longer valid.
void closeDatabases();
// Lets go of every file (before compaction) while the windows keep their
// databases: each opens its file again at its next statement.
void releaseDatabaseFiles();

// The entered set's two database files (main, product) that exist.
QStringList databaseFiles();
// One of them as the clerk knows it: by the set's name, not by its path.
QString databaseFileName(const QString& path);

// The log-in's part of the maintenance: compaction of the entered set's two
// databases where it pays (it needs the files to itself). Our connections
// let go of the files first (releaseDatabaseFiles), so the windows already
// open keep working. Returns the files that failed, each with what was wrong.
using FileFailures = QList<QPair<QString, db::MaintenanceResult>>;
FileFailures maintainDatabases();

// The integrity check of the files, each on a connection of its own: it
// reads every page, so it runs in the background while the user works.
// Returns the files that failed their check, each with what was wrong.
FileFailures checkDatabases(const QStringList& paths);

// Points Module1's paths at an account set under the program folder, and
// holds the set (and lets go of the one before) for as long as it is the
// entered one. Throws db::SetUnavailable when the set's folder is gone or a
// delete, rename or clear elsewhere keeps it.
void enterAccountSet(const QString& setName);
// This program's hold on the entered set (holds nothing before one is entered).
db::SetUsage& accountSetUsage();

} // namespace shell
