/*
 * Locks a stored document's row and compares its version with the one the form loaded.
 */
#include "units/DocumentVersion.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/Validation.h"

void CheckDocumentVersion(TKxConnection &tx, const QString &table, const QString &keyColumn, qint64 id, int loaded)
{
    const auto row = tx.select(QStringLiteral("select versi from %1 where %2 = %3 for update").arg(table, keyColumn).arg(id));
    Check(!row->isEmpty(), GoneMessage());
    // A version below zero only locks and checks that the row exists.
    if (loaded >= 0)
        Check(row->valueAt(0, 0).toInt() == loaded, StaleDataMessage());
}
