// Scratch tables that a run empties and refills (work tables of queries,
// rankings and charts, stock statistics, print tables, reversal scratch)
// belong to the program that fills them: its main connection keeps a TEMP
// table of the same name, made from the main table's own definition, so
// that every unqualified statement of this program reads and writes its
// own rows while other programs on the same file keep theirs.
//
// The stocktaking counts stay in the file (a count is read after the run
// that filled it), and so do the tills' price records (the POS server reads
// them): each emptying marks which program filled the table, and a reader
// learns whether the rows are still its own.
#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Database;

// The main database's tables each program keeps a copy of its own.
const QStringList& mainScratchTables();
// And the product database's.
const QStringList& productScratchTables();

// The statement that makes the private copy of a table or index, from the
// CREATE statement the file keeps for it (sqlite_master.sql).
QString privateCopySql(const QString& createSql);
// Makes the private copies of `tables` on the connection (each table with
// its columns, collations, keys and indexes as the file defines them); the
// tables must exist in the file. Done again whenever the connection opens
// its file anew, and kept empty until this program fills them.
void makePrivateCopies(Database& db, const QStringList& tables);

// The connection of this program that holds private copies for the file at
// `path`, or null: a reader of the same file (a report) must read through
// it to see this program's rows.
Database* privateCopiesHolder(const QString& path);
// A connection's destructor lets go of its copies.
void forgetPrivateCopies(Database* db);

// This program's mark, made once per process: different in every run.
const QString& thisProgram();
// The tables kept in the file, filled by one program at a time: the
// stocktaking counts in the main file, the tills' price records in the
// product file (each file has its scratch_fill).
const QStringList& keptScratchTables();
// Records, inside the caller's transaction, that this program has just
// emptied `table` to fill it. Nothing for a table that is not kept.
void markFilledHere(Database& db, const QString& table);
// Whether the rows of `table` are those this program filled last.
bool filledHere(Database& db, const QString& table);

} // namespace db
