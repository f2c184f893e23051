#pragma once

#include "imports/SheetData.h"
#include "imports/SheetLimits.h"

#include <vector>

// An .xls workbook (Excel 97-2003, BIFF) read through libfreexl. The
// workbook is first opened for its outline only (sheets and their sizes):
// one whose sheets together span more cells than the limit is refused
// before its cells are loaded. Raises EValidation with the reason.
class XlsReader
{
public:
    static std::vector<TSheetInfo> sheets(const QString &path, const TSheetLimits &limits);
    // The named sheet (empty: the first).
    static TSheet read(const QString &path, const QString &sheetName, const TSheetLimits &limits);
};
