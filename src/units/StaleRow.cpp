/*
 * Locks one stored row with SELECT ... FOR UPDATE and compares it with the values an edit started
 * from. The query reads the columns the dataset took from that table, then any extra columns. The
 * first result positions line up with the compared names, so stored and read values pair by index.
 * Values compare as text through RowValueText. A missing row or any differing column raises
 * EValidation; otherwise the locked row is returned.
 */
#include "units/StaleRow.h"

#include "units/Decimal.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <QDateTime>

QString RowValueText(const QVariant &value)
{
    // Null and invalid values become a fixed marker that starts with a control character, so a
    // stored text "null" is not equal to it.
    if (value.isNull() || !value.isValid())
        return QStringLiteral("\x01null");
    // Decimal is a user type, so it is tested before the switch on built-in type ids.
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().toString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        // Compared to the second; milliseconds are left out.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toHex());
    default:
        return value.toString();
    }
}

std::unique_ptr<TKxDataset> LockUnchangedRow(TKxConnection &tx, const TKxDataset &row, const QString &table,
                                             const QStringList &keyColumns, const QVariantList &keyValues,
                                             const std::vector<QVariant> &readValues, const QStringList &extraColumns)
{
    // The columns the list read from the table itself; joined names and
    // computed columns are the list's own and are not compared.
    QStringList compared;
    std::vector<int> readIndex;
    // Keeps the first dataset column for each origin name; readIndex[i] is the dataset index of
    // compared[i].
    for (int c = 0; c < row.fieldCount(); ++c) {
        const TKxField &f = row.field(c);
        if (f.tableName.compare(table, Qt::CaseInsensitive) != 0 || f.originName.isEmpty())
            continue;
        if (compared.contains(f.originName, Qt::CaseInsensitive))
            continue;
        compared << f.originName;
        readIndex.push_back(c);
    }
    QStringList selected;
    for (const QString &column : compared)
        selected << QuoteIdent(column);
    // Extra columns come after the compared ones and skip names already there, so result positions
    // 0 to compared.size() - 1 match compared.
    for (const QString &column : extraColumns)
        if (!compared.contains(column, Qt::CaseInsensitive))
            selected << QuoteIdent(column);
    // With nothing to read, the query still answers whether the row exists.
    if (selected.isEmpty())
        selected << QStringLiteral("1 as ada");
    QStringList where;
    for (int i = 0; i < keyColumns.size(); ++i)
        where << QuoteIdent(keyColumns[i]) + QLatin1Char('=') + SqlLiteral(keyValues.value(i));
    auto stored = tx.select(QStringLiteral("select %1 from %2 where %3 for update")
                                .arg(selected.join(QLatin1Char(',')), QuoteIdent(table), where.join(QStringLiteral(" and "))));
    if (stored->recordCount() == 0)
        throw EValidation(GoneMessage());
    for (int i = 0; i < compared.size(); ++i) {
        const std::size_t c = std::size_t(readIndex[std::size_t(i)]);
        // A dataset index with no read value is not compared.
        if (c >= readValues.size())
            continue;
        if (RowValueText(stored->valueAt(0, i)) != RowValueText(readValues[c]))
            throw EValidation(StaleDataMessage());
    }
    // Puts the returned dataset on its one record.
    stored->first();
    return stored;
}
