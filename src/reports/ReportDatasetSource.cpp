/*
 * Adapts a TKxDataset to the report's table interface by forwarding each call to the dataset's
 * positional accessors. The pointer is a QPointer, so it reads null once the dataset object is
 * destroyed, and the count and index methods then answer as for an empty table. Field types are
 * folded into the report's smaller set of kinds.
 */
#include "reports/ReportDatasetSource.h"

#include "units/KxDataset.h"

ReportDatasetSource::ReportDatasetSource(TKxDataset *dataset) : m_dataset(dataset) {}

int ReportDatasetSource::rowCount() const
{
    // A closed dataset reports zero rows even though columnCount still counts its fields.
    return m_dataset && m_dataset->isOpen() ? m_dataset->recordCount() : 0;
}

int ReportDatasetSource::columnCount() const
{
    return m_dataset ? m_dataset->fieldCount() : 0;
}

QString ReportDatasetSource::columnName(int column) const
{
    return m_dataset->field(column).name;
}

ReportFieldType ReportDatasetSource::columnType(int column) const
{
    switch (m_dataset->field(column).type) {
    case TKxFieldType::Integer:
    // Integer and LargeInt both map to the report's single Integer kind.
    case TKxFieldType::LargeInt: return ReportFieldType::Integer;
    case TKxFieldType::Decimal: return ReportFieldType::Decimal;
    case TKxFieldType::Float: return ReportFieldType::Float;
    case TKxFieldType::Boolean: return ReportFieldType::Boolean;
    case TKxFieldType::Date: return ReportFieldType::Date;
    case TKxFieldType::Time: return ReportFieldType::Time;
    case TKxFieldType::DateTime: return ReportFieldType::DateTime;
    case TKxFieldType::Blob: return ReportFieldType::Blob;
    case TKxFieldType::Text: break;
    }
    return ReportFieldType::Text;
}

QVariant ReportDatasetSource::value(int row, int column) const
{
    // Nulls are tested first, so the Decimal branch never wraps a null cell. A null returns the
    // invalid variant the base header promises.
    if (m_dataset->isNullAt(row, column))
        return {};
    // Money stays exact: the decimal type, never a double.
    if (m_dataset->field(column).type == TKxFieldType::Decimal)
        return QVariant::fromValue(m_dataset->decimalAt(row, column));
    return m_dataset->valueAt(row, column);
}

int ReportDatasetSource::columnIndex(const QString &name) const
{
    return m_dataset ? m_dataset->fieldIndex(name) : -1;
}

bool ReportDatasetSource::isNull(int row, int column) const
{
    return m_dataset->isNullAt(row, column);
}

Decimal ReportDatasetSource::decimal(int row, int column) const
{
    // Reads the exact decimal straight from the dataset instead of the base class's conversion
    // through QVariant.
    return m_dataset->decimalAt(row, column);
}

QByteArray ReportDatasetSource::bytes(int row, int column) const
{
    const std::string_view raw = m_dataset->rawAt(row, column);
    // The QByteArray copies the bytes, so the result stays usable after the dataset's view
    // changes.
    return QByteArray(raw.data(), qsizetype(raw.size()));
}
