#pragma once

#include "units/KxConnection.h"
#include "units/KxDB.h"

#include <QDateTime>
#include <QString>
#include <functional>

// The database administration behind the database dialog and jelavactl:
// testing a connection, creating and seeding a database, the example
// master data, backups and restores. Plain functions; the dialog shows
// their progress.
//
// Everything beyond testing needs the acting user (CurrentUser: the
// logged-in user, or jelavactl's --as user) to hold the right of the
// settings menu, unless the database has no user table yet (a fresh
// server, where nobody could log in). The refusal is ENoRight.
namespace DatabaseAdmin {

struct ConnectionParams
{
    QString host;
    int port = 9393;
    QString user;
    QString password;
    QString database;
    TKxTls tls;
    TKxServerAccount account() const;
    static ConnectionParams of(const TKxConnection &connection);
};

struct TestResult
{
    bool connected = false;
    int errorCode = 0;       // 1049: the server answers but the database does not exist
    QString errorMessage;
    bool databaseMissing() const { return errorCode == 1049; }
    bool serverUnreachable() const { return errorCode == 2002 || errorCode == 2003 || errorCode == 2005 || errorCode == 18; }
};

// Points the connection at the parameters and opens it.
TestResult TestConnection(TKxConnection &connection, const ConnectionParams &params);

// True when the acting user may administer the database of the
// parameters: he holds the settings right, or the database has no user
// table (it does not exist yet, or holds no login). Asks the server.
bool AdministrationAllowed(const ConnectionParams &params);
// The same, raising ENoRight.
void RequireAdministration(const ConnectionParams &params);
// The status text of a failed connection, by error code.
QString ConnectionErrorStatus(int code, const QString &message);

// Creates the database on the server with the account given (no server
// account is created or changed), its tables and routines, the initial
// data and the schema version, on a connection of its own that may run
// scripts; then points the connection at the new database. A database
// that already holds tables is refused. status receives progress lines.
void CreateDatabase(TKxConnection &connection, const ConnectionParams &params,
                    const std::function<void(const QString &)> &status);
// Replaces all data of the parameters' database with the initial data and
// the example cities; leaves the connection on that database.
void FillMasterSample(TKxConnection &connection, const ConnectionParams &params,
                      const std::function<void(const QString &)> &status);

// Empties the database of the connection (one that may run scripts) and
// seeds it with the initial data; the audit trail stays and records it.
void EmptyDatabase(TKxConnection &connection);

// A compressed backup of the parameters' database into the folder (file
// name of BackupFileName); the result names the archive.
TKxToolResult BackupDatabase(const ConnectionParams &params, const QString &folder);
// A backup into the file (an archive when compress). A backup written is
// recorded in the database's audit trail (after the dump: the backup holds
// the trail up to itself).
TKxToolResult BackupDatabaseTo(const ConnectionParams &params, const QString &fileName, bool compress);
// Restores the file over the parameters' database through a checked
// scratch copy, after a safety backup into the folder; the file must hold
// the program's own tables. The restored database holds the trail as the
// backup had it, and the restore is recorded at its end; a failure to
// record it is raised (EProgramError) after the restore is done.
TKxToolResult RestoreDatabase(const ConnectionParams &params, const QString &fileName, const QString &folder);
// The tables every database of the program has had since its first
// release: a dump without them is not one of its backups.
QStringList RequiredRestoreTables();

// folder + "/" + server_port_database_yyyyMMdd_HHmm + ".sql" (the backup
// adds ".vqb").
QString BackupFileName(const QString &folder, const ConnectionParams &params, const QDateTime &when);

// The program's own server, as the set-up script wrote it into the
// settings file (section "serverbawaan"): port, user and the password
// generated for it. known is false when the file has no such section.
struct OwnServer
{
    bool known = false;
    int port = 9393;
    QString user = QStringLiteral("root");
    QString password;
};
OwnServer ReadOwnServer(const QString &settingsFile);
void WriteOwnServer(const QString &settingsFile, const OwnServer &server);

// The backup folder of the settings file (section "backup", key
// "directory"); the program folder when none is set.
QString BackupFolder(const QString &settingsFile);
void SetBackupFolder(const QString &settingsFile, const QString &folder);

} // namespace DatabaseAdmin
