// Login to the entered account set: the user's `admin` row, found by ID
// without regard to case, and its password hash.
#pragma once

#include <QString>
#include <optional>

namespace db {
class Database;
}
struct Module1;

namespace accounts {

inline const QString kLoginFailed = QStringLiteral("用户ID或密码错误！");

// On success sets the rights and gIsAdmin in `m` and returns the stored ID
// ("ADMIN" logs in as "admin"); a wrong ID or password changes nothing.
std::optional<QString> logIn(db::Database& main, const QString& id, const QString& password, Module1& m);

// The ID of the user logged in in this run ("" before login); the operation
// log names it.
QString currentUserId();
void setCurrentUserId(const QString& id);

} // namespace accounts
