#pragma once

#include <QString>

class QWidget;

// Asks where to save a spreadsheet: an .xlsx workbook, or (when offered) a
// .csv text, starting in the documents folder with the suggested name
// (characters a file name cannot hold are left out). The extension of the
// chosen kind is added when the user typed none. Empty when cancelled.
QString AskSheetFile(QWidget *parent, const QString &title, const QString &suggestedName, bool offerCsv = false);
