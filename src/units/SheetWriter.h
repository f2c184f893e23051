#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// A table written out for a spreadsheet: a list's rows with its column
// headings, the lines that say what it is (title, filter) above it and its
// totals below. Values keep their kind: numbers (Decimal, integers) as
// numbers, dates as dates, and text as text, so that an identity number of
// 16 digits is never turned into a number that loses its last digit.
struct TSheetTable
{
    struct Column
    {
        QString caption;
        int width = 0;                 // characters; 0: from the caption and the values
    };

    QString sheetName;                 // the worksheet's name (at most 31 characters are kept)
    QStringList heading;               // lines above the table
    std::vector<Column> columns;
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> totals;      // a row under the table; empty: none
};

// The table as an .xlsx workbook (libxlsxwriter): the heading lines, the
// column headings in bold, one row per row, the totals in bold. Raises
// EProgramError "File ... tidak bisa ditulis" when it cannot be written.
void WriteSheetXlsx(const TSheetTable &table, const QString &path);

// The table as CSV: semicolon separated (Excel in an Indonesian Windows),
// UTF-8 with a byte order mark, numbers with a decimal comma, dates as
// dd/mm/yyyy; only the column headings and the rows (no heading lines or
// totals, so that the file reads back as a table).
void WriteSheetCsv(const TSheetTable &table, const QString &path);
