// What the user dialogs need of the settings window's users page while a
// request runs: the selected row's ID and a way to read its list again. The
// page registers itself when it loads; it never hands a password over.
#pragma once

#include <QString>
#include <functional>

namespace accounts {

struct UsersPageLink {
    std::function<QString()> selectedId; // "" when no row is selected
    std::function<void()> reread;        // re-reads the page's list
};

void setUsersPage(UsersPageLink page);
// The selected user's ID, "" without a page or a selection.
QString selectedUserId();
void rereadUsersPage();

} // namespace accounts
