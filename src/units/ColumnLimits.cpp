/*
 * Refuses text values longer than their char or varchar column. CheckTextLengths first looks for
 * any non-null string value, and only then queries information_schema once for the table's limits.
 * It compares each string's length with its column's limit, matching column names without regard
 * to case. It throws EValidation naming the first column that is too long.
 */
#include "units/ColumnLimits.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

#include <QHash>

namespace {

// Column (lower case) -> characters. Read at every save: one small query
// of the catalogue, always right for the database the connection uses.
QHash<QString, int> limitsOf(TKxConnection &connection, const QString &table)
{
    // Keys are lower-cased by the query, so a lookup with column.toLower() matches however the
    // caller wrote the column.
    QHash<QString, int> limits;
    const auto rows = connection.select(
        QStringLiteral("select lower(column_name), character_maximum_length from information_schema.columns "
                       "where table_schema = database() and table_name = %1 and character_maximum_length is not null "
                       "and data_type in ('char', 'varchar')")
            .arg(QuoteStr(table)));
    for (int r = 0; r < rows->recordCount(); ++r)
        limits.insert(rows->textAt(r, 0), rows->valueAt(r, 1).toInt());
    return limits;
}

} // namespace

void CheckTextLengths(TKxConnection &connection, const QString &table,
                      const std::vector<std::pair<QString, QVariant>> &columnValues)
{
    // A save made only of numbers, dates or nulls skips the catalogue query altogether.
    bool anyText = false;
    for (const auto &entry : columnValues)
        anyText = anyText || (!entry.second.isNull() && entry.second.typeId() == QMetaType::QString);
    if (!anyText)
        return;
    const QHash<QString, int> limits = limitsOf(connection, table);
    for (const auto &[column, value] : columnValues) {
        if (value.isNull() || value.typeId() != QMetaType::QString)
            continue;
        // A column absent from the catalogue gives 0 and is not checked. With limit 40, a
        // 41-character nama throws "Isian nama paling banyak 40 karakter (diketik 41)". Length is
        // counted in QString units.
        const int limit = limits.value(column.toLower(), 0);
        if (limit > 0 && value.toString().size() > limit)
            throw EValidation(QStringLiteral("Isian %1 paling banyak %2 karakter (diketik %3)")
                                  .arg(column)
                                  .arg(limit)
                                  .arg(value.toString().size()),
                              column);
    }
}
