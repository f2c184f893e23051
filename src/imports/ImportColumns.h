#pragma once

#include "imports/SheetData.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// The columns a pilgrim sheet may carry and how its headings are matched
// to them: each column of the register (`peserta`) and of the passport
// that an import fills, with the names and common synonyms partners put in
// their headings ("Nama Lengkap", "No KTP", "Tgl Lahir", "L/P" ...).

enum class TImportKind {
    Text,       // kept as typed, trimmed
    Identity,   // NIK: 16 digits
    Date,       // a date cell, an Excel serial or a date written as text
    Sex,        // L / P and their words
    Phone,      // normalised to 08...
    City,       // a city of the register (`kota`), found by name
    Choice,     // one of a list (marital status, education ...)
};

struct TImportField
{
    QString key;            // "nama", "noktp", "paspor.nomor" ...: the mapping's names
    QString caption;        // what the clerk reads
    TImportKind kind;
    int maxLength = 0;
    QStringList synonyms;   // normalised headings (NormalizedHeading)
};

const std::vector<TImportField> &ImportFields();
const TImportField *FindImportField(const QString &key);

// A heading as it is compared: lower case, words only (no dots, colons,
// stars, text in parentheses), single spaces. "No. KTP (16 digit)*" gives
// "no ktp".
QString NormalizedHeading(const QString &heading);
// The field a heading names, empty when none.
QString FieldOfHeading(const QString &heading);

// Sheet column (1-based) -> field key. A column that is not in it is not
// read.
using TImportMapping = std::map<int, QString>;

// The row of headings: the first of the sheet's first 30 rows in which at
// least two cells name known columns. 0 when none does.
int FindHeaderRow(const TSheet &sheet);
// The headings of that row by column (index 0 unused).
std::vector<QString> HeadingsOf(const TSheet &sheet, int headerRow);
// Each heading matched by name; a field named twice goes to its first column.
TImportMapping AutoMapping(const std::vector<QString> &headings);

// A mapping remembered or typed as JSON (heading text or column letters ->
// field key, "" to leave a column out) laid over a mapping: the remembered
// choices of a partner, or --map of jelavactl. A key that names no column
// of this sheet is passed over; an unknown field raises EValidation.
TImportMapping ApplyMappingChoices(TImportMapping mapping, const std::vector<QString> &headings,
                                   const std::map<QString, QString> &choices);
// The mapping as remembered choices: heading -> field key, and "" for the
// headed columns left out.
std::map<QString, QString> MappingChoices(const TImportMapping &mapping, const std::vector<QString> &headings);
