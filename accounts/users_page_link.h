// What the user dialogs need of the settings window's users page while a
// request runs: the selected row's ID and a way to read its list again. The
// page registers itself when it loads; it never hands a password over.
#pragma once

#include "accounts/users.h"

#include <QString>
#include <functional>
#include <optional>

namespace accounts {

struct UsersPageLink {
    std::function<QString()> selectedId; // "" when no row is selected
    std::function<void()> reread;        // re-reads the page's list
};

void setUsersPage(UsersPageLink page);
// The selected user's ID, "" without a page or a selection.
QString selectedUserId();
void rereadUsersPage();

// The user an edit request changes, as the user dialog read it: the rights
// dialog writes over that read, so that a change another program made after
// it, before or while the rights dialog is up, is not written over.
void handOverUserAsRead(std::optional<UserRecord> read);
std::optional<UserRecord> userAsRead();

} // namespace accounts
