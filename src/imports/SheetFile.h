#pragma once

#include "imports/SheetData.h"
#include "imports/SheetLimits.h"

#include <QString>
#include <vector>

// A spreadsheet file chosen by the user: an .xlsx or .xls workbook or a
// .csv text. The content decides what it is; a content that does not match
// the file's extension (a renamed file, a web page saved as .xls) is
// refused with a message saying what it is, as is any other extension.
// Every failure raises EValidation with an Indonesian message.
class SheetFile
{
public:
    enum Format { Xlsx, Xls, Csv };

    // By the extension; raises for an extension that is none of the three.
    static Format formatOf(const QString &path);
    // The sheets, the hidden ones flagged (a CSV has one, named after the file).
    static std::vector<TSheetInfo> sheets(const QString &path, const TSheetLimits &limits = {});
    // The first sheet that is not hidden.
    static QString defaultSheet(const std::vector<TSheetInfo> &sheets);
    // One sheet (empty name: the default one). An empty sheet is refused.
    static TSheet read(const QString &path, const QString &sheetName = QString(), const TSheetLimits &limits = {});
};
