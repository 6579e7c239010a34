// Who uses an account set, across processes. A program holds a SetUsage on
// the set's folder for as long as it works in the set; any number of
// programs may hold one at once. Deleting, renaming or clearing a set takes
// a SetClaim, which has the folder to itself and is refused while any other
// holder is there, so nothing can start using the set between the check
// and the change.
//
// Both are advisory locks on the folder itself (its inode moves with a
// rename and is gone after a delete, so a holder that waited can tell), and
// the kernel drops the lock of a process that dies. Beside it each holder
// keeps a small file naming its program and process, only to say who holds
// the set; a file whose holder is gone never counts. The guard's files all
// begin with "..", which no set's own file or folder can.
#pragma once

#include "platform/db/database.h"

#include <QString>
#include <vector>

namespace db {

struct SetHolder {
    QString program; // "Tovalin", "Tillvex"
    qint64 pid = 0;
    bool operator==(const SetHolder&) const = default;
};

// The programs that hold the set's folder now, by process id, each once.
std::vector<SetHolder> setHolders(const QString& setFolder);

// Thrown when a set cannot be held.
class SetUnavailable : public DbError {
public:
    enum class Reason {
        Gone, // the folder is not there (deleted or renamed)
        Busy, // a delete, rename or clear kept it for longer than we wait
        Failed
    };
    SetUnavailable(Reason reason, const QString& message) : DbError(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

class SetUsage {
public:
    SetUsage() = default; // holds nothing
    // Holds the set whose folder this is; waits (a few seconds at most) while
    // a delete, rename or clear has it. Refused (Busy) while a clear left
    // unfinished marks it. Throws SetUnavailable.
    SetUsage(const QString& setFolder, const QString& program);
    ~SetUsage();
    SetUsage(SetUsage&& other) noexcept;
    SetUsage& operator=(SetUsage&& other) noexcept;
    SetUsage(const SetUsage&) = delete;
    SetUsage& operator=(const SetUsage&) = delete;

    bool holds() const { return folderFd_ >= 0; }
    const QString& folder() const { return folder_; }

private:
    friend class SetClaim;
    void release() noexcept;

    QString folder_;
    QString holderFile_; // our file naming program and process, "" when none
    int folderFd_ = -1;
    int holderFd_ = -1;
};

// The set's folder to itself, for as long as the claim lives.
class SetClaim {
public:
    // For a program that does not use the set: refused while anyone holds
    // it, or when another claim keeps the way in for longer than a moment.
    // A folder that is not there is claimed: nobody can hold it.
    explicit SetClaim(const QString& setFolder);
    // For the program that holds `own` (clearing the set it works in):
    // refused while any other holder is there. `own` keeps holding the set
    // throughout, and shares it again when the claim ends.
    explicit SetClaim(SetUsage& own);
    ~SetClaim();
    SetClaim(const SetClaim&) = delete;
    SetClaim& operator=(const SetClaim&) = delete;

    bool claimed() const { return claimed_; }
    // Claimed with the folder there and locked, not merely because no
    // folder was there to hold.
    bool hasFolder() const { return claimed_ && fd_ >= 0; }
    // Who held the set when the claim was refused (empty when they let go
    // in the meantime or wrote no file).
    const std::vector<SetHolder>& holders() const { return holders_; }

private:
    bool claimed_ = false;
    int fd_ = -1;              // our own lock on the folder
    SetUsage* own_ = nullptr;  // the usage whose lock was made exclusive
    std::vector<SetHolder> holders_;
};

// A clear of a set's two files, begun and not yet ended, marks its folder:
// while the mark stands nobody holds the set, not even a program that does
// not read the list of sets (the POS server), which waits as for a claim.
// The clearing program, or the one that finishes its clear, marks and
// unmarks it under a claim. Both throw DbError.
void markClearing(const QString& setFolder);
void unmarkClearing(const QString& setFolder);
bool clearingMarked(const QString& setFolder);

} // namespace db
