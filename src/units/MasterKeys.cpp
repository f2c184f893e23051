#include "units/MasterKeys.h"

#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

qint64 NextKey(TKxConnection &tx, const QString &table, const QString &keyField)
{
    const auto result = tx.select(QStringLiteral("select coalesce(max(%1), 0) + 1 from %2")
                                      .arg(QuoteIdent(keyField), QuoteIdent(table)));
    result->first();
    return result->asInteger(result->field(0).name);
}

bool IsDuplicatePrimaryKey(const EDatabaseError &error)
{
    return error.code() == 1062 && error.message().contains(QLatin1String("'PRIMARY'"), Qt::CaseInsensitive);
}

qint64 InsertWithNextKey(TKxConnection &connection, const QString &table, const QString &keyField,
                         const QStringList &fields, const QStringList &values)
{
    return InTransactionWithNewKey(connection, [&](TKxConnection &tx) {
        const qint64 key = NextKey(tx, table, keyField);
        TKxSQL sql;
        sql.TableName = QuoteIdent(table);
        sql.Fields = QStringList{QuoteIdent(keyField)};
        for (const QString &f : fields)
            sql.Fields << QuoteIdent(f);
        sql.AddRow(QStringList{QString::number(key)} + values);
        tx.exec(sql.InsertText());
        return key;
    });
}
