/*
 * Checks an ID and password against the user's row and, on a match, turns the row into rights and
 * remembers the user for this run.
 */
#include "accounts/login.h"

#include "accounts/rights.h"
#include "accounts/user_password.h"
#include "platform/db/database.h"
#include "shell/module1.h"

namespace accounts {

namespace {
QString gCurrentUserId;
}

std::optional<QString> logIn(db::Database& main, const QString& id, const QString& password, Module1& m)
{
    const QString wanted = id.trimmed();
    if (wanted.isEmpty()) return std::nullopt;
    const auto row = main.first(QStringLiteral("SELECT * FROM admin WHERE ID = ?"), {wanted});
    // An unknown ID and a wrong password give the same empty result, before m or the current user
    // is touched.
    if (!row || !userPasswordMatches(password, row->value(QStringLiteral("PASSWORD")).toString())) return std::nullopt;
    applyRights(*row, m);
    const QString stored = row->value(QStringLiteral("ID")).toString();
    setCurrentUserId(stored);
    return stored;
}

QString currentUserId() { return gCurrentUserId; }
void setCurrentUserId(const QString& id) { gCurrentUserId = id; }

} // namespace accounts
