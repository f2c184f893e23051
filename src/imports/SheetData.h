#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

// What a spreadsheet file holds once read, whatever its format (.xlsx,
// .xls, .csv): the workbook's sheets and the cells of one sheet. Nothing
// here knows pilgrims; the import reads its rows from this.

// One cell. The value is a QString (text), a double (a number), a QDate or
// QDateTime (a number the workbook formats as a date) or a bool; null when
// the cell is empty. `problem` is set for a cell whose value cannot be
// used (an error value such as #N/A, a formula the workbook saved without
// its result), so that the row that needs it is refused with the reason.
struct TSheetCell
{
    QVariant value;
    QString problem;

    bool isEmpty() const;
    // The value as the user sees it typed: numbers without a trailing
    // ".0", dates as dd/mm/yyyy.
    QString text() const;
};

// A rectangle of merged cells, 1-based and inclusive.
struct TSheetRange
{
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
};

// One row as the spreadsheet numbers it (from 1), with its cells from
// column 1 (A) on; rows without any cell are not kept.
struct TSheetRow
{
    int number = 0;
    bool hidden = false;
    std::vector<TSheetCell> cells;

    const TSheetCell &cell(int column) const;   // 1-based; an empty cell past the end
};

struct TSheet
{
    QString name;
    std::vector<TSheetRow> rows;        // in row order
    std::vector<bool> hiddenColumns;    // by column, 1-based (index 0 unused)
    std::vector<TSheetRange> merged;
    int columnCount = 0;
    // Serial numbers count days from 1904 (old Mac workbooks), not 1900.
    bool date1904 = false;

    bool isEmpty() const;
    bool columnHidden(int column) const;
    // The merged range that holds the cell and spans more than one row.
    const TSheetRange *verticalMergeAt(int row, int column) const;
};

struct TSheetInfo
{
    QString name;
    bool hidden = false;
};

// A date or date-time from an Excel serial number (days since 30 December
// 1899, or since 1 January 1904; the fraction is the time of day). Invalid
// outside the years 1900 to 9999.
QDateTime DateFromExcelSerial(double serial, bool date1904 = false);

// "A", "B", ... "Z", "AA" ...: a column as the spreadsheet names it.
QString ColumnLetters(int column);
// The column of "A", "AB" or of a reference such as "AB12"; 0 when none.
int ColumnFromLetters(const QString &reference);
