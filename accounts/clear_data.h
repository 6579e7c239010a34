// Emptying an account set's data: every table of its main and product
// databases but `config` (the barcode structure stays), and the
// administrator "admin" made again with every right and the password the
// clearing administrator typed, so that users can still be maintained. The
// product database gets a new identity with its emptying.
//
// The two files cannot commit as one. A clear is therefore noted in the
// list's journal of set changes (zhangtao_change, beside the renames and
// deletes) before the main file commits, and the note removed once the
// product file has; the set's folder is marked for as long (see
// db::markClearing), for the POS server, which does not read the list.
// While the note stands no program enters the set, nor changes its name;
// the next program that reads the list finishes the clear from the note,
// and a clear tried again does it whole.
#pragma once

#include "platform/db/database.h"

#include <QString>

namespace db {
class SetUsage;
}

namespace accounts {

// The main database emptied and committed, the product database not: the
// note stays, and the set waits for the clear to be finished.
class ClearUnfinished : public db::DbError {
public:
    explicit ClearUnfinished(const db::DbError& why) : db::DbError(why.message(), why.cause(), why.holder()) {}
};

// The two commits, main first, without a note. Throws db::DbError: a failure
// in the first leaves everything as it was; one in the second leaves the
// product data, which running the clearing again empties.
void clearAccountSetData(db::Database& main, db::Database& product, const QString& adminPasswordHash);

// The same for the set this program holds through `own`, which it has to
// itself while clearing, noted in the list (shell::baseDb()) while it runs:
// "" when cleared, else the message saying which other program has the set
// open (nothing is cleared then). Throws db::DbError when the main file
// could not be emptied (nothing cleared), ClearUnfinished when the product
// file could not (the set waits for a clear tried again).
QString clearHeldAccountSet(db::SetUsage& own, db::Database& main, db::Database& product,
                            const QString& adminPasswordHash);

// Whether a journal row's new_name is a clear's note.
bool isClearNote(const QString& newName);
// Finishes the clear that the note names, once nobody holds the set: the
// product file emptied when its identity is still the one noted (and the
// main file with it), then the note removed, in the list's transaction.
// Leaves it while the set is held. Throws db::DbError.
void finishClear(db::Database& base, const QString& programFolder, const QString& name, const QString& note);
// Unmarks the folders whose clear never began or has ended (marked, no note),
// so that a program killed between the mark and the note, or between the
// note's removal and the unmarking, leaves no set refused for good.
void removeStrayClearMarks(db::Database& base, const QString& programFolder);

} // namespace accounts
