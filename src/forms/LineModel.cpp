/*
 * Turns a line's raw value into what a view asks for in each role and format, and reads edited
 * values back as Decimal or QDate. The base model part switches read-only mode, finds a column by
 * its field name and reports changes.
 */
#include "forms/LineModel.h"

#include "units/Formats.h"

QVariant LineCellData(const QVariant &value, TLineFormat format, int role, const QString &displayPattern)
{
    const bool numeric = format == TLineFormat::Money || format == TLineFormat::Rate
        || format == TLineFormat::Quantity || format == TLineFormat::Integer;
    // Numeric columns are right-aligned in every case; Check cells answer only the check-state
    // role and show no text.
    if (role == Qt::TextAlignmentRole)
        return numeric ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    if (format == TLineFormat::Check)
        return role == Qt::CheckStateRole ? QVariant(value.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    if (value.isNull() || !value.isValid())
        return QVariant();
    // The edit role gives plain patterns without separators, so that the editor's text can be read
    // back; a display pattern applies only to display, and never to Text columns.
    const bool edit = role == Qt::EditRole;
    if (!edit && !displayPattern.isEmpty() && format != TLineFormat::Text)
        return FormatWithPattern(displayPattern, LineDecimal(value));
    switch (format) {
    case TLineFormat::Money:
        return FormatWithPattern(edit ? QStringLiteral("0.####") : QStringLiteral(",0"), LineDecimal(value));
    case TLineFormat::Rate:
    case TLineFormat::Quantity:
        return FormatWithPattern(edit ? QStringLiteral("0.####") : QStringLiteral(",0.####"), LineDecimal(value));
    case TLineFormat::Integer:
        return edit ? QVariant(value.toLongLong()) : QVariant(FormatNumber(0, value.toLongLong()));
    case TLineFormat::Date:
        return edit ? QVariant(LineDate(value)) : QVariant(LineDate(value).toString(QStringLiteral("dd/MM/yyyy")));
    case TLineFormat::DateTime:
        return edit ? QVariant(value.toDateTime())
                    : QVariant(value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    case TLineFormat::Text:
    case TLineFormat::Check:
        break;
    }
    // A Text value is shown and edited as its string.
    return value.toString();
}

// The tests run in order: Decimal, double, integers, then text. Empty text gives zero with ok
// true, while "abc" gives zero with ok false.
Decimal LineDecimal(const QVariant &value, bool *ok)
{
    if (ok)
        *ok = true;
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>();
    if (value.typeId() == QMetaType::Double)
        return Decimal::fromDouble(value.toDouble());
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return Decimal(value.toLongLong());
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return Decimal();
    if (const auto d = ParseUserNumber(text))
        return *d;
    if (ok)
        *ok = false;
    return Decimal();
}

QDate LineDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // A string is read as dd/MM/yyyy, so "05/08/1968" gives 5 August 1968; any other form gives an
    // invalid date.
    return QDate::fromString(value.toString(), QStringLiteral("dd/MM/yyyy"));
}

void TLineModelBase::setReadOnly(bool readOnly)
{
    // Setting the same value returns without a signal, so the views are not refreshed for nothing.
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // The cells' flags change, not the lines: the views keep their place.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TLineModelBase::columnOfField(const QString &field) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (!field.isEmpty() && columnField(c) == field)
            return c;
    return -1;
}

// Each change of the lines marks the model as modified and tells the form.
void TLineModelBase::changed()
{
    setModified(true);
    emit linesChanged();
}
