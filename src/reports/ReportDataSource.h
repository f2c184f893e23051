#pragma once

#include "units/Decimal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Kind of a column as the report engine sees it: enough to choose a
// default format and to keep money exact.
enum class ReportFieldType { Integer, Decimal, Float, Boolean, Date, Time, DateTime, Text, Blob };

// Read-only table that a report walks: the engine never sees a database
// dataset directly, so that layouts can be built and tested from plain
// in-memory tables, and so that walking rows never moves a form's grid.
class ReportDataSource
{
public:
    virtual ~ReportDataSource();

    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual ReportFieldType columnType(int column) const = 0;
    // Typed value; money columns give a Decimal inside the variant, a null
    // cell an invalid variant.
    virtual QVariant value(int row, int column) const = 0;

    // Case-insensitive; -1 when the table has no such column.
    virtual int columnIndex(const QString &name) const;
    virtual bool isNull(int row, int column) const;
    // Exact value of a numeric cell, zero for null or text that is no number.
    virtual Decimal decimal(int row, int column) const;
    // Raw bytes of a cell, for pictures kept in blob columns.
    virtual QByteArray bytes(int row, int column) const;

    QStringList columnNames() const;
    bool isEmpty() const { return rowCount() == 0; }
    // Rows whose column equals the key (compared as text, so that an
    // integer key matches the same number read as text from another
    // table), in row order: how a detail band finds the rows of its master.
    std::vector<int> rowsMatching(int column, const QVariant &key) const;
};

// Text of a key for matching master and detail rows.
QString ReportKeyText(const QVariant &value);
