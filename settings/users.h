// The users page's side of the user requests. The page writes nothing
// itself: it sets one pending flag of the shared state and hands the request
// to the rights-password prompt of the accounts side through the hand-over
// below, which the program installs when it assembles its windows.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace db {
class Database;
}

namespace settings {

enum class UserRequest { Add, Modify, Delete };

struct UsersPageHandover {
    // Shows the prompt zhangtaopassfrm captioned "请输入权限密码..." for the
    // request and returns it (nullptr when it could not open); `userId` is
    // the ID of the user selected when it was asked (empty for an add), so
    // that the prompt acts on that user and no other. The page keeps frmMain
    // disabled while the prompt, and the dialogs it hands on to, are open.
    std::function<QWidget*(UserRequest, const QString& userId)> openRightsPrompt;
};
UsersPageHandover& usersPageHandover();

// Re-reads the list of the open settings window's users page, if one is
// open (the accounts side calls it after adding, editing or deleting).
void reloadUsersPage();

// The administrator's row, whatever the case of its ID ("admin", "Admin").
bool isAdministratorId(const QString& id);

// Deletes the user with this ID, never the administrator: false when the
// ID is the administrator's or no row has it.
bool deleteUser(db::Database& main, const QString& id);

} // namespace settings
