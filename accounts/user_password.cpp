#include "accounts/user_password.h"

#include "platform/secret/secret.h"

namespace accounts {

QString keptPassword(const QString& typed) { return typed.trimmed(); }

QString hashUserPassword(const QString& typed) { return secret::hashPassword(keptPassword(typed)); }

bool userPasswordMatches(const QString& typed, const QString& hash)
{
    if (secret::verifyPassword(keptPassword(typed), hash)) return true;
    // A password kept with its blanks before they were dropped still opens
    // the set when typed exactly as it was set.
    return typed != keptPassword(typed) && secret::verifyPassword(typed, hash);
}

} // namespace accounts
