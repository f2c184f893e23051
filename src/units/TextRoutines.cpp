/*
 * Hashes the text's UTF-8 bytes with MD5 and returns upper-case hex digits.
 */
#include "units/TextRoutines.h"

#include <QCryptographicHash>

QString MD5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()).toUpper();
}
