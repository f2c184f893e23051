#pragma once

#include "imports/SheetData.h"
#include "imports/SheetLimits.h"

#include <QByteArray>
#include <vector>

// An .xlsx workbook (Office Open XML): a zip archive of XML parts read with
// libzip and Qt's XML stream reader. What is read: the sheets and their
// visibility, the shared strings and inline strings, numbers, booleans,
// the cached results of formulas, which number formats are dates, merged
// cells and hidden rows and columns. The limits are kept while reading;
// a file that breaks them, or is not a workbook, raises EValidation.
class XlsxReader
{
public:
    static std::vector<TSheetInfo> sheets(const QByteArray &file, const QString &fileName, const TSheetLimits &limits);
    // The named sheet (empty: the first visible one).
    static TSheet read(const QByteArray &file, const QString &fileName, const QString &sheetName,
                       const TSheetLimits &limits);
};

// Whether a number format shows a date or a time: the built-in formats
// 14-22, 45-47 and the East Asian date formats, or a format code with day,
// month, year, hour or second letters outside quotes and brackets.
bool IsDateNumberFormat(int numFmtId, const QString &formatCode);
