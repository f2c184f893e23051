#pragma once

#include <QString>

// Passwords are kept as Argon2id hashes (libsodium's string form). Older
// databases hold an MD5 digest in 32 hexadecimal digits: it is accepted
// once and then replaced.
QString HashPassword(const QString &password);

struct PasswordCheck
{
    bool ok = false;
    bool needsRehash = false;   // legacy digest or weaker parameters
};
PasswordCheck VerifyPassword(const QString &stored, const QString &typed);
bool IsLegacyDigest(const QString &stored);
