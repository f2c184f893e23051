#pragma once

#include "units/KxConnection.h"
#include "units/KxErrors.h"

#include <QString>
#include <QStringList>

// New keys of the reference tables whose key is "the highest plus one"
// (provinces, hotels, institutions). The key is read inside the saving
// transaction, never when the user presses "Tambah": two workstations
// that add at once then meet on the primary key, and the one that loses
// simply runs its transaction again with the next number.

// The highest key of the table plus one (1 for an empty table), read on
// the given connection, which should be inside the saving transaction.
qint64 NextKey(TKxConnection &tx, const QString &table, const QString &keyField);

// The key a duplicate (1062) ran into, as the server names it (the last
// quoted name of its message, without a table in front); empty for any
// other error.
QString DuplicateKeyName(const EDatabaseError &error);
// A duplicate of a primary key (not of another unique key such as a name):
// the only duplicate that a fresh attempt can cure.
bool IsDuplicatePrimaryKey(const EDatabaseError &error);

// Runs attempt() again (a few times) while it fails on a duplicate that a
// fresh attempt can cure (curable(error): a key the attempt reads anew,
// such as the highest plus one), and returns what it returns.
template <class F, class C>
auto RunAgainOnDuplicate(F &&attempt, C &&curable) -> decltype(attempt())
{
    constexpr int attempts = 5;
    for (int tried = 1;; ++tried) {
        try {
            return attempt();
        } catch (const EDatabaseError &e) {
            if (!curable(e) || tried >= attempts)
                throw;
        }
    }
}

// Runs fn(tx) in one transaction, again (a few times) when it failed on a
// duplicate primary key, and returns what it returns. Deadlocks are
// re-run by the transaction itself.
template <class F>
auto InTransactionWithNewKey(TKxConnection &connection, F &&fn) -> decltype(fn(connection))
{
    return RunAgainOnDuplicate([&] { return connection.inTransaction(fn); }, IsDuplicatePrimaryKey);
}

// Inserts one row under a new key taken inside the transaction; the
// values are SQL literals in the order of the fields. Returns the key.
qint64 InsertWithNextKey(TKxConnection &connection, const QString &table, const QString &keyField,
                         const QStringList &fields, const QStringList &values);
