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
// The settings file when none is named: setting.ini beside the program,
// except in an installed tree (no report folder beside the program, one in
// bin/../share/jelava), whose program folder is the system's: there each
// user keeps it in ~/.local/share/jelava/setting.ini (the data folder the
// run script uses too), the folder made when missing.
QString DefaultSettingsFile();
// Replaces the program folder (tests, and the command-line tool's
// --program-dir); an empty text restores the executable's folder.
void SetProgramDir(const QString &dir);

// Names the local time zone for the C library once (TZ=":/etc/localtime")
// when nothing names it. Left unnamed, every local date and time the
// program makes (a QDateTime of a stored date: a hundred thousand in a stock
// card or a long list) looks at the zone file again; named, the zone is read
// once and the times are the same. Call first thing in main().
void SteadyLocalTimeZone();
