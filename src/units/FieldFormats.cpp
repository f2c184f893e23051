/*
 * Sets each field's display and edit formats in two passes over a TKxDataset. The first pass picks
 * a default from the field's type. The second applies overrides from columns, paired index by
 * index with formats. Integer fields whose serverType is 1, 2 or 13 get no format.
 */
#include "units/FieldFormats.h"

#include "units/KxDataset.h"

void SetFieldFormats(TKxDataset &dataset, const QStringList &columns, const QStringList &formats)
{
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        TKxField &f = dataset.field(i);
        switch (f.type) {
        case TKxFieldType::Date:
            f.displayFormat = QStringLiteral("dd MMM yyyy");
            break;
        case TKxFieldType::Time:
            f.displayFormat = QStringLiteral("HH:mm");
            break;
        case TKxFieldType::DateTime:
            f.displayFormat = QStringLiteral("dd MMM yyyy HH:mm");
            break;
        case TKxFieldType::Integer:
        case TKxFieldType::LargeInt:
            // Short integers (flags, years) keep their plain form.
            if (f.serverType != 1 && f.serverType != 2 && f.serverType != 13) {
                f.displayFormat = QStringLiteral(",0");
                f.editFormat = QStringLiteral("0");
            }
            break;
        case TKxFieldType::Decimal:
        case TKxFieldType::Float:
            f.displayFormat = QStringLiteral(",0.");
            f.editFormat = QStringLiteral("0.####");
            break;
        default:
            break;
        }
    }
    // Pairs stop at the shorter of the two lists, and unknown column names are skipped. An
    // override lands only on date-time or numeric fields, and there it replaces the first pass's
    // default.
    for (qsizetype i = 0; i < columns.size() && i < formats.size(); ++i) {
        const int index = dataset.fieldIndex(columns[i]);
        if (index < 0)
            continue;
        TKxField &f = dataset.field(index);
        if (f.isDateTime() || f.isNumeric())
            f.displayFormat = formats[i];
    }
}
