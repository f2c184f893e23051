#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class TKxConnection;

// Texts longer than their column are refused before they are written, with
// the limit in the message ("Isian nama paling banyak 40 karakter"),
// instead of being cut by a lenient server or refused in English by a
// strict one. The limits come from the server's catalogue.
void CheckTextLengths(TKxConnection &connection, const QString &table,
                      const std::vector<std::pair<QString, QVariant>> &columnValues);
