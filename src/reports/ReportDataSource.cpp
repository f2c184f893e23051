/*
 * Gives the abstract table default behaviour built only on its pure accessors. A subclass that
 * supplies counts, names, types and value() gets column lookup, null tests, exact decimals, raw
 * bytes and master/detail key matching. It may override the virtual ones with direct reads from
 * its own storage.
 */
#include "reports/ReportDataSource.h"

ReportDataSource::~ReportDataSource() = default;

int ReportDataSource::columnIndex(const QString &name) const
{
    const int count = columnCount();
    for (int c = 0; c < count; ++c) {
        // A linear scan; with duplicate names that differ only in case, the first column wins.
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

bool ReportDataSource::isNull(int row, int column) const
{
    return !value(row, column).isValid() || value(row, column).isNull();
}

Decimal ReportDataSource::decimal(int row, int column) const
{
    const QVariant v = value(row, column);
    // A Decimal stored in the variant is returned unchanged, a double or float is converted, and
    // anything else is parsed from its text.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Decimal::fromDouble(v.toDouble());
    return Decimal::fromText(v.toString());
}

QByteArray ReportDataSource::bytes(int row, int column) const
{
    return value(row, column).toByteArray();
}

QStringList ReportDataSource::columnNames() const
{
    QStringList names;
    const int count = columnCount();
    names.reserve(count);
    for (int c = 0; c < count; ++c)
        names << columnName(c);
    return names;
}

QString ReportKeyText(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toString();
    // Trimming lets a key read as "12 " from one table match 12 from another.
    return value.toString().trimmed();
}

std::vector<int> ReportDataSource::rowsMatching(int column, const QVariant &key) const
{
    std::vector<int> rows;
    if (column < 0)
        return rows;
    const QString wanted = ReportKeyText(key);
    const int count = rowCount();
    for (int r = 0; r < count; ++r) {
        // Every row is compared, so each call costs one pass over the table. A negative column
        // returns no rows before the scan.
        if (ReportKeyText(value(r, column)) == wanted)
            rows.push_back(r);
    }
    return rows;
}
