/*
 * Builds the post handler of a dataset whose rows map to one table with a single key column. The
 * returned closure reads the listed columns from the row being posted and turns them into SQL
 * literals. Depending on the kind of post, it then inserts with the next key, updates by the old
 * key or deletes by the old key.
 */
#include "masters/KeyedPostHandler.h"

#include "masters/MasterKeys.h"
#include "units/KxConnection.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

namespace {

// One literal per listed column, in the order of columns; each value is found by that column's
// position among the dataset's fields.
QStringList literals(const TKxDataset &dataset, const std::vector<QVariant> &values, const QStringList &columns)
{
    QStringList out;
    for (const QString &column : columns)
        out << SqlLiteral(values[std::size_t(dataset.requireField(column))]);
    return out;
}

QStringList identifiers(const QStringList &columns)
{
    QStringList out;
    for (const QString &column : columns)
        out << QuoteIdent(column);
    return out;
}

} // namespace

std::function<void(TKxDataset::PostContext &)> KeyedPostHandler(const QString &table, const QString &keyField,
                                                                 const QStringList &columns)
{
    return [table, keyField, columns](TKxDataset::PostContext &context) {
        TKxDataset &dataset = context.dataset;
        TKxConnection &connection = *dataset.connection();
        const int key = dataset.requireField(keyField);
        switch (context.kind) {
        case TKxDataset::PostKind::Insert: {
            const qint64 id = InsertWithNextKey(connection, table, keyField, columns,
                                                literals(dataset, context.newValues, columns));
            // The key the insert used is written back into the row, so the dataset holds the new
            // id.
            context.newValues[std::size_t(key)] = QVariant::fromValue(id);
            break;
        }
        case TKxDataset::PostKind::Update:
            // The row is found by its old key value, so an update that changes the key still
            // reaches the stored row.
            connection.exec(TKxSQL::BuildUpdate(QuoteIdent(table), identifiers(columns),
                                                literals(dataset, context.newValues, columns),
                                                {QuoteIdent(keyField)},
                                                {SqlLiteral(context.oldValues[std::size_t(key)])}, false));
            // No row with the old key means it was removed meanwhile, so the post fails instead of
            // passing silently.
            if (connection.affectedRows() == 0)
                throw EProgramError(
                    QStringLiteral("Data tidak ditemukan lagi: mungkin sudah dihapus oleh pengguna lain"));
            break;
        case TKxDataset::PostKind::Delete:
            connection.exec(TKxSQL::BuildDelete(QuoteIdent(table), {QuoteIdent(keyField)},
                                                {SqlLiteral(context.oldValues[std::size_t(key)])}, false));
            break;
        }
    };
}
