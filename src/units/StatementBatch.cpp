/*
 * Executes each non-blank statement in order, and after each one reads lastInsertId until it first
 * gives a nonzero value, which is returned.
 */
#include "units/StatementBatch.h"

#include "units/KxConnection.h"

quint64 ExecEach(TKxConnection &connection, const QStringList &statements)
{
    quint64 firstId = 0;
    for (const QString &statement : statements) {
        if (statement.trimmed().isEmpty())
            continue;
        connection.exec(statement);
        if (firstId == 0)
            firstId = connection.lastInsertId();
    }
    return firstId;
}
