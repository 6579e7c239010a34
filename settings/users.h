// The users page's side of the user requests. The page writes nothing
// itself: it sets one pending flag of the shared state and opens the
// rights-password prompt `zhangtaopassfrm` of the accounts side through the
// window registry, as a dependent window.
#pragma once

#include <QString>

namespace db {
class Database;
}

namespace settings {

enum class UserRequest { Add, Modify, Delete };

// The registry name of the rights-password prompt.
inline const QString kRightsPrompt = QStringLiteral("zhangtaopassfrm");

// The ID of the user the running request is about, captured when it was
// asked ("" for an add, or when no settings window is open): the prompt and
// the dialogs act on this user, whichever row is selected later.
QString requestedUserId();

// Re-reads the list of the open settings window's users page, if one is
// open (the accounts side calls it after adding, editing or deleting).
void reloadUsersPage();

// The administrator's row, whatever the case of its ID ("admin", "Admin").
bool isAdministratorId(const QString& id);

// Deletes the user with this ID, never the administrator: false when the
// ID is the administrator's or no row has it.
bool deleteUser(db::Database& main, const QString& id);

} // namespace settings
