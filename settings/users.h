// The users page's side of the user requests. The page writes nothing
// itself: it sets one pending flag of the shared state and opens the
// rights-password prompt `zhangtaopassfrm` of the accounts side, which
// carries the request out with the user dialogs.
#pragma once

#include <QString>

namespace settings {

enum class UserRequest { Add, Modify, Delete };

// The ID of the user the running request is about, captured when it was
// asked ("" for an add, or when no settings window is open): the prompt and
// the dialogs act on this user, whichever row is selected later.
QString requestedUserId();

// Re-reads the list of the open settings window's users page, if one is
// open (the accounts side calls it after adding, editing or deleting).
void reloadUsersPage();

// The administrator's row, whatever the case of its ID ("admin", "Admin").
bool isAdministratorId(const QString& id);

} // namespace settings
