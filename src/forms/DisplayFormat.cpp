/*
 * Supplies the shared number patterns for quantities and money, and sets a pattern on one named
 * field of a dataset.
 */
#include "forms/DisplayFormat.h"

#include "units/KxDataset.h"

QString QuantityFormat()
{
    return QStringLiteral(",0.####");
}

QString MoneyFormat()
{
    return QStringLiteral(",0.00");
}

void SetDisplayFormat(TKxDataset &dataset, const QString &column, const QString &format)
{
    const int index = dataset.fieldIndex(column);
    if (index >= 0)
        dataset.field(index).displayFormat = format;
}
