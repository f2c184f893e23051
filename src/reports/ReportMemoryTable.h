#pragma once

#include "reports/ReportDataSource.h"

#include <QVariantList>
#include <vector>

// A small table held in memory: the engine's tests build their data with
// it, and the designer uses it for a report that was prepared without data.
class ReportMemoryTable : public ReportDataSource
{
public:
    ReportMemoryTable() = default;
    // Columns all of one type (Text unless given otherwise with addColumn).
    explicit ReportMemoryTable(const QStringList &columns);

    void addColumn(const QString &name, ReportFieldType type = ReportFieldType::Text);
    // A row with one value per column; a short row is padded with nulls.
    void addRow(const QVariantList &values);
    void clearRows() { m_rows.clear(); }

    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns[std::size_t(column)].name; }
    ReportFieldType columnType(int column) const override { return m_columns[std::size_t(column)].type; }
    QVariant value(int row, int column) const override;

private:
    struct Column
    {
        QString name;
        ReportFieldType type;
    };
    std::vector<Column> m_columns;
    std::vector<QVariantList> m_rows;
};
