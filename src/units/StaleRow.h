#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TKxConnection;
class TKxDataset;

// A row edited in a list was read when the list was last refreshed; another
// workstation (or the "Kurs" window of this one) may have changed it since.
// Saving it then must not put the old values back: the save locks the
// stored row inside its transaction, compares it with what the editor read,
// and refuses with StaleDataMessage() ("Data sudah diubah oleh pengguna
// lain, silakan muat ulang") when anything differs.

// The value as text for comparing two reads of one column (decimals,
// dates and bytes included); null differs from every text.
QString RowValueText(const QVariant &value);

// Inside the caller's transaction: reads the row of table whose keyColumns
// hold keyValues with SELECT ... FOR UPDATE, raises EValidation(
// GoneMessage()) when it is gone and EValidation(StaleDataMessage()) when a
// column that the dataset read straight from that table (by its origin
// name) holds another value than readValues (the values of the row before
// the edit, by the dataset's column index). extraColumns are read too
// (columns a save writes that the list does not show); the stored row
// comes back, one record.
std::unique_ptr<TKxDataset> LockUnchangedRow(TKxConnection &tx, const TKxDataset &row, const QString &table,
                                             const QStringList &keyColumns, const QVariantList &keyValues,
                                             const std::vector<QVariant> &readValues,
                                             const QStringList &extraColumns = {});
