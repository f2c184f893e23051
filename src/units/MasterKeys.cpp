/*
 * Takes new keys of "highest plus one" tables and recognises the duplicate that a fresh key can
 * cure. InsertWithNextKey reads the key and inserts inside one transaction through
 * InTransactionWithNewKey. A clash on the primary key then runs the whole transaction again, and
 * NextKey reads a higher number.
 */
#include "units/MasterKeys.h"

#include "units/KxDataset.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

qint64 NextKey(TKxConnection &tx, const QString &table, const QString &keyField)
{
    // Identifiers are quoted. Coalesce makes an empty table answer 1.
    const auto result = tx.select(QStringLiteral("select coalesce(max(%1), 0) + 1 from %2")
                                      .arg(QuoteIdent(keyField), QuoteIdent(table)));
    result->first();
    return result->asInteger(result->field(0).name);
}

QString DuplicateKeyName(const EDatabaseError &error)
{
    if (error.code() != 1062 && error.code() != 1586)
        return QString();
    // Whatever language the server speaks, the key is the last quoted
    // name of the message; MySQL 8 puts the table in front ("t.PRIMARY").
    const QString message = error.message();
    // For "... for key 't.PRIMARY'", close is the last quote and open is the quote before it. The
    // key read is "t.PRIMARY", and the section after the last dot is "PRIMARY". A message with a
    // single quote gives open -1, and so an empty name.
    const qsizetype close = message.lastIndexOf(QLatin1Char('\''));
    const qsizetype open = close > 0 ? message.lastIndexOf(QLatin1Char('\''), close - 1) : -1;
    if (open < 0)
        return QString();
    const QString key = message.mid(open + 1, close - open - 1);
    return key.section(QLatin1Char('.'), -1);
}

bool IsDuplicatePrimaryKey(const EDatabaseError &error)
{
    return DuplicateKeyName(error).compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0;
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
        // The key is the first column and first value. The caller's values follow in the order of
        // its fields.
        sql.AddRow(QStringList{QString::number(key)} + values);
        tx.exec(sql.InsertText());
        return key;
    });
}
