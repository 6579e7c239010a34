#include "accounts/user_password.h"

#include "platform/secret/secret.h"

namespace accounts {

QString keptPassword(const QString& typed) { return typed.trimmed(); }

QString hashUserPassword(const QString& typed) { return secret::hashPassword(keptPassword(typed)); }

bool userPasswordMatches(const QString& typed, const QString& hash)
{
    return secret::verifyPassword(keptPassword(typed), hash);
}

} // namespace accounts
