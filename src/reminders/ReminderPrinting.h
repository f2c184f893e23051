#pragma once

#include "reminders/ReminderLine.h"
#include "units/SheetWriter.h"

#include <QDate>
#include <vector>

class QPrinter;
class QWidget;

// One kind's reminder list as a printed page and as a spreadsheet: the
// grid's columns, a heading with the kind and the day.
QString ReminderListHtml(int kind, const std::vector<TReminderLine> &lines, const QDate &day);
TSheetTable ReminderListSheet(int kind, const std::vector<TReminderLine> &lines, const QDate &day);
// Prints the list on the printer given (a PDF file or paper).
void PrintReminderList(QPrinter &printer, int kind, const std::vector<TReminderLine> &lines, const QDate &day);
// Asks for a printer (with a preview) and prints.
void PreviewReminderList(QWidget *parent, int kind, const std::vector<TReminderLine> &lines, const QDate &day);
