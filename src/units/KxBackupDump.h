#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What a dump file holds, read through once without loading it: the
// tables it creates, the rows it inserts into each, whether it names a
// database of its own, and whether a dump of the dump tool reaches the
// closing lines the tool always writes. A restore checks the loaded copy
// against it.
struct TKxDumpOutline
{
    bool readable = false;
    QString error;
    // The dump tool's opening lines are there (SET @OLD_CHARACTER_SET_CLIENT).
    bool fromDumpTool = false;
    // The last statement is complete and, for a dump of the tool, it is
    // the tool's closing line; false for a file cut short.
    bool complete = false;
    QStringList tables;                 // CREATE TABLE names, in order
    QHash<QString, qint64> rows;        // rows of plain INSERT ... VALUES, by table (lower case)
    // Statements that would act on another database than the one the
    // dump is loaded into: USE, CREATE, ALTER or DROP DATABASE, and a name
    // qualified by one of the schemas the scan was given
    // (`vq_travel`.`pendaftaran`, mysql.user).
    QStringList otherDatabase;
    // Commands of the command-line client rather than statements for the
    // server ("\u", "\!", "system ...", "source ..."): a dump has none.
    QStringList clientCommands;
};

// Reads the dump; schemas are the databases (lower case) whose names must
// not qualify a name in it: every database of the server, since the dump
// is loaded into a scratch database of its own.
TKxDumpOutline ScanDump(const QString &path, const QStringList &schemas = {});
