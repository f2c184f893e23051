#pragma once

#include <QString>

// Program-wide values set once at start-up.

extern const QString ApplicationTitle;    // "Jelava Profesional Plus - Tour and Travel"
extern const QString ProgramDescription;
extern const QString ProgramVersionText;  // "Versi 3.2"

// Folder of the program file, with a trailing separator.
QString ProgramDir();
// Templates and pictures: beside the program (build tree and a copied
// folder), or in share/jelava of an installed tree (bin/../share/jelava).
QString ReportDir();
QString ImageDir();
// Replaces the program folder (tests, and the command-line tool's
// --program-dir); an empty text restores the executable's folder.
void SetProgramDir(const QString &dir);
