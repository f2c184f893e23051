/*
 * Returns a closure that posts one row of a dataset to its table by the key field. Each call
 * builds the listed columns' values from the row's new values. An insert takes its key through
 * InsertWithNextKey and writes it back into the row, while a change or delete looks the row up by
 * its old key.
 */
#include "units/KeyedPostHandler.h"

#include "units/KxConnection.h"
#include "units/KxSQL.h"
#include "units/MasterKeys.h"
#include "units/SqlLiterals.h"

std::function<void(TKxDataset::PostContext &)> KeyedPostHandler(const QString &table, const QString &keyField,
                                                                 const QStringList &columns)
{
    // The table, key field and column names are captured by value, so the handler stays usable
    // after the caller's arguments are gone.
    return [table, keyField, columns](TKxDataset::PostContext &context) {
        TKxDataset &dataset = context.dataset;
        TKxConnection &connection = *dataset.connection();
        const std::size_t key = std::size_t(dataset.requireField(keyField));
        TKxSQL values;
        for (const QString &column : columns)
            values.Set(QuoteIdent(column), SqlLiteral(context.newValues[std::size_t(dataset.requireField(column))]));
        switch (context.kind) {
        case TKxDataset::PostKind::Insert:
            // The key returned by the insert is written into the row's new values, so the dataset
            // holds the key the table actually stored.
            context.newValues[key] = QVariant::fromValue(
                InsertWithNextKey(connection, table, keyField, columns, values.Rows().front()));
            break;
        case TKxDataset::PostKind::Update:
            // The row is found by its old key value, so a change that also edits the key field
            // still reaches the stored row.
            TKxSQL::UpsertById(connection, QuoteIdent(table), QuoteIdent(keyField), context.oldValues[key], values);
            break;
        case TKxDataset::PostKind::Delete: {
            TKxSQL sql;
            sql.TableName = QuoteIdent(table);
            sql.Where(QuoteIdent(keyField), SqlLiteral(context.oldValues[key]));
            connection.exec(sql.DeleteText());
            break;
        }
        }
    };
}
