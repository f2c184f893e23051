#pragma once

#include "units/SheetWriter.h"

#include <QDate>
#include <QString>

class TKxConnection;

// The SISKOPATUH data (document 31) as a spreadsheet, for the ministry's
// upload: the columns of its print's dataset, one row per pilgrim (a pilgrim
// registered twice in the period once), dates as dates and identity,
// passport and phone numbers as text. `condition` is the print's
// (SiskopatuhCondition); the period goes in the heading.
TSheetTable SiskopatuhSheet(TKxConnection &connection, const QString &condition, const QDate &from, const QDate &to);

// Writes it as .xlsx, or as .csv when the path ends so; "Data tidak
// ditemukan" (EValidation) when no registration meets the condition.
void SaveSiskopatuhSheet(TKxConnection &connection, const QString &condition, const QDate &from, const QDate &to,
                         const QString &path);
