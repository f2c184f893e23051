#pragma once

#include <QtGlobal>

// What a spreadsheet file may hold before it is refused. A partner's sheet
// of pilgrims is a few hundred rows; the limits stop a damaged or hostile
// file (a small archive that unpacks to gigabytes, a million empty cells)
// while it is read, long before it fills the memory or holds the program.
struct TSheetLimits
{
    qint64 fileBytes = 200LL * 1000 * 1000;       // the file as it lies on disk
    qint64 unpackedBytes = 200LL * 1000 * 1000;   // every member of an .xlsx, unpacked
    qint64 cells = 1000000;                       // cells with a value or a style, strings of the string table
    int columns = 1024;                           // cells right of it are not read
};
