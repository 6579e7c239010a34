// Password hashes (libsodium's Argon2id strings). Passwords are never stored,
// shown or logged in the clear: only these hashes are kept.
#pragma once

#include <QString>

namespace secret {

QString hashPassword(const QString& password);
bool verifyPassword(const QString& password, const QString& hash);

} // namespace secret
