/*
 * Hashes and verifies passwords in libsodium's crypto_pwhash string form at the interactive
 * limits. It also accepts 32-hex-digit MD5 digests and marks them for rehash. ensureSodium
 * initialises the library before either use.
 */
#include "access/PasswordHash.h"

#include "units/KxErrors.h"
#include "units/TextRoutines.h"

#include <QRegularExpression>

#include <sodium.h>

namespace {

void ensureSodium()
{
    // sodium_init runs once per process and its result is kept, so a failed start makes every
    // later call throw too.
    static const int ready = sodium_init();
    if (ready < 0)
        throw EProgramError(QStringLiteral("Pustaka kriptografi tidak bisa disiapkan"));
}

} // namespace

QString HashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw EProgramError(QStringLiteral("Memori tidak cukup untuk mengamankan password"));
    // The output is NUL-terminated ASCII, so Latin-1 conversion keeps it unchanged.
    return QString::fromLatin1(out);
}

bool IsLegacyDigest(const QString &stored)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return hex.match(stored).hasMatch();
}

PasswordCheck VerifyPassword(const QString &stored, const QString &typed)
{
    PasswordCheck check;
    // A stored value of exactly 32 hex digits is taken as MD5, and a match always sets
    // needsRehash.
    if (IsLegacyDigest(stored)) {
        // Digits in either letter case.
        check.ok = MD5Hex(typed).compare(stored, Qt::CaseInsensitive) == 0;
        check.needsRehash = check.ok;
        return check;
    }
    // A value that is neither MD5 nor argon2, an empty one included, fails without calling
    // libsodium.
    if (!stored.startsWith(QLatin1String("$argon2")))
        return check;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    check.ok = crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size()))
        == 0;
    // Checked only after a good verify. A hash made with limits other than the current interactive
    // ones is reported for renewal.
    if (check.ok)
        check.needsRehash = crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                           crypto_pwhash_MEMLIMIT_INTERACTIVE)
            != 0;
    return check;
}
