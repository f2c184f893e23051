#pragma once

#include <QByteArray>
#include <QString>

// MD5 digest of the text's UTF-8 bytes as 32 hexadecimal digits (upper
// case, as the older password column holds them).
QString MD5Hex(const QString &text);
