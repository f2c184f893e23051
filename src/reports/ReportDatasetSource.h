#pragma once

#include "reports/ReportDataSource.h"

#include <QPointer>

class TKxDataset;

// Presents a dataset of the program to the report engine. Rows are read
// by position (valueAt), never by moving the dataset's current row, so a
// grid bound to the dataset stays where it is while a report walks it.
class ReportDatasetSource : public ReportDataSource
{
public:
    explicit ReportDatasetSource(TKxDataset *dataset);

    TKxDataset *dataset() const { return m_dataset; }

    int rowCount() const override;
    int columnCount() const override;
    QString columnName(int column) const override;
    ReportFieldType columnType(int column) const override;
    QVariant value(int row, int column) const override;
    int columnIndex(const QString &name) const override;
    bool isNull(int row, int column) const override;
    Decimal decimal(int row, int column) const override;
    QByteArray bytes(int row, int column) const override;

private:
    QPointer<TKxDataset> m_dataset;
};
