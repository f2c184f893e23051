/*
 * Keeps columns and rows in two vectors, with every row holding exactly one value per column.
 * Adding a column pads the existing rows with nulls, and addRow cuts long rows and pads short
 * ones.
 */
#include "reports/ReportMemoryTable.h"

ReportMemoryTable::ReportMemoryTable(const QStringList &columns)
{
    for (const QString &name : columns)
        addColumn(name);
}

void ReportMemoryTable::addColumn(const QString &name, ReportFieldType type)
{
    m_columns.push_back({name, type});
    for (QVariantList &row : m_rows)
        row.append(QVariant());
}

void ReportMemoryTable::addRow(const QVariantList &values)
{
    QVariantList row = values.mid(0, columnCount());
    while (row.size() < columnCount())
        row.append(QVariant());
    m_rows.push_back(row);
}

QVariant ReportMemoryTable::value(int row, int column) const
{
    // Any index out of range gives a null QVariant instead of failing, including on a table with
    // no rows.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return m_rows[std::size_t(row)].at(column);
}
