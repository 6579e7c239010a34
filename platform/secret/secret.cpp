/*
 * Makes and checks password hashes with libsodium, readying the library before each use. The hash
 * string carries its own salt and cost settings, so checking needs only that string and the
 * password.
 */
#include "platform/secret/secret.h"

#include <sodium.h>
#include <stdexcept>

namespace secret {

namespace {
void init()
{
    // The static runs sodium_init once, even with several threads; only a negative result is a
    // failure.
    static const int ok = sodium_init();
    if (ok < 0) throw std::runtime_error("libsodium failed to initialise");
}
} // namespace

QString hashPassword(const QString& password)
{
    init();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& hash)
{
    init();
    const QByteArray pw = password.toUtf8();
    const QByteArray h = hash.toLatin1();
    // An empty or overlong string cannot be a hash made here, and counts as a wrong password.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

} // namespace secret
