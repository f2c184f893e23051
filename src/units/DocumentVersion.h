#pragma once

#include <QString>
#include <QVariant>

class TKxConnection;

// A document two workstations may edit at once carries the version its
// form loaded (the row's `versi`, which every save of it moves on): a save
// of a stored document whose version moved meanwhile is refused, so that
// the other workstation's edit is never overwritten without a word.

// Locks the stored row (FOR UPDATE) and refuses with StaleDataMessage()
// ("Data sudah diubah oleh pengguna lain, silakan muat ulang") when its
// version is not the one loaded; GoneMessage() when the row is gone. A
// version below 0 (a caller that loaded nothing to compare) only locks.
void CheckDocumentVersion(TKxConnection &tx, const QString &table, const QString &keyColumn, qint64 id, int loaded);

// The assignment that moves the version in a stored row's UPDATE.
inline QString NextVersionLiteral()
{
    return QStringLiteral("versi + 1");
}
