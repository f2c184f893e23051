#pragma once

#include "imports/SheetData.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Reading the values of a pilgrim sheet as a clerk would: each routine
// takes a cell and returns the value to store, or sets `error` to the
// Indonesian reason the cell is refused ("NIK harus 16 digit angka").

// A date from a date cell, an Excel serial number (a number cell, or text
// of digits), or text written dd/mm/yyyy, dd-mm-yyyy, dd.mm.yyyy,
// yyyy-mm-dd or "d mmm yyyy" with Indonesian (or English) month names,
// full or short ("17 Agustus 1975", "3 Des 1980"). Years are four digits.
QDate ImportDate(const TSheetCell &cell, bool date1904, QString *error);

// A NIK: exactly 16 digits (spaces and dots between groups allowed). A
// number cell is taken as its digits, except a 16-digit number ending in 0:
// Excel keeps 15 digits of a number and replaces the 16th with 0.
QString ImportIdentity(const TSheetCell &cell, QString *error);

// "Laki-laki" or "Perempuan" from L / P, LK / PR, Laki-laki, Pria,
// Perempuan, Wanita, and the forms of address TUAN (man), NONA and NYONYA.
QString ImportSex(const TSheetCell &cell, QString *error);

// A phone number as the register keeps it: digits only, the Indonesian
// country code written as a leading 0 (+62 812..., 62812..., 0812... and a
// number cell 812... all give 0812...); a foreign number keeps its "+".
QString ImportPhone(const TSheetCell &cell, QString *error);

// A value of a list field (marital status, education, blood group,
// citizenship), compared without case and with common other words
// ("Kawin" for "Nikah"). `fieldKey` names the field.
QString ImportChoice(const QString &fieldKey, const TSheetCell &cell, QString *error);

// A text as typed, only trimmed (quotes, backslashes and accents kept).
QString ImportText(const TSheetCell &cell);
