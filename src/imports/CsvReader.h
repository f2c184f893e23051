#pragma once

#include "imports/SheetData.h"
#include "imports/SheetLimits.h"

#include <QByteArray>
#include <QString>

// A CSV file as Excel and other programs write it: comma, semicolon or tab
// separated (found from the first lines, or Excel's "sep=" line), fields
// in double quotes with doubled quotes inside, line breaks inside quotes.
// The encoding: UTF-8 with or without byte order mark, UTF-16 with one,
// otherwise Windows-1252 (Excel's "CSV" in an Indonesian Windows). Every
// value is text; Excel's ="..." (a number kept as text) gives the text.
class CsvReader
{
public:
    static TSheet read(const QByteArray &file, const QString &fileName, const TSheetLimits &limits);

    // The text of the bytes by the rules above; `encoding` names what was
    // found ("UTF-8", "UTF-16", "Windows-1252").
    static QString decode(const QByteArray &bytes, QString *encoding = nullptr);
    // The separator the first lines use most consistently.
    static QChar separatorOf(const QString &text);
};
