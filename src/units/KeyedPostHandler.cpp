#include "units/KeyedPostHandler.h"

#include "units/ColumnLimits.h"
#include "units/KxConnection.h"
#include "units/KxSQL.h"
#include "units/MasterKeys.h"
#include "units/SqlLiterals.h"
#include "units/StaleRow.h"

std::function<void(TKxDataset::PostContext &)> KeyedPostHandler(const QString &table, const QString &keyField,
                                                                 const QStringList &columns)
{
    return [table, keyField, columns](TKxDataset::PostContext &context) {
        TKxDataset &dataset = context.dataset;
        TKxConnection &connection = *dataset.connection();
        const std::size_t key = std::size_t(dataset.requireField(keyField));
        TKxSQL values;
        std::vector<std::pair<QString, QVariant>> written;
        for (const QString &column : columns) {
            const QVariant &value = context.newValues[std::size_t(dataset.requireField(column))];
            values.Set(QuoteIdent(column), SqlLiteral(value));
            written.emplace_back(column, value);
        }
        if (context.kind != TKxDataset::PostKind::Delete)
            CheckTextLengths(connection, table, written);
        switch (context.kind) {
        case TKxDataset::PostKind::Insert:
            context.newValues[key] = QVariant::fromValue(
                InsertWithNextKey(connection, table, keyField, columns, values.Rows().front()));
            break;
        case TKxDataset::PostKind::Update:
            connection.inTransaction([&](TKxConnection &tx) {
                LockUnchangedRow(tx, dataset, table, {keyField}, {context.oldValues[key]}, context.oldValues);
                TKxSQL::UpsertById(tx, QuoteIdent(table), QuoteIdent(keyField), context.oldValues[key], values);
            });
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
