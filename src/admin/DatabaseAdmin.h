#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class TKxConnection;

// The database administration behind the database dialog: testing a
// connection, creating and seeding a database, the example master data,
// backups and restores. Plain functions; the dialog shows their progress.
namespace DatabaseAdmin {

struct ConnectionParams
{
    QString host;
    int port = 9393;
    QString user;
    QString password;
    QString database;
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
// The status text of a failed connection, by error code.
QString ConnectionErrorStatus(int code, const QString &message);

// Creates the database on the server with the account given (no server
// account is created or changed), its tables and routines, the initial
// data and the schema version; leaves the connection on the new database.
// status receives progress lines.
void CreateDatabase(TKxConnection &connection, const ConnectionParams &params,
                    const std::function<void(const QString &)> &status);
// Replaces all data with the initial data and the example cities.
void FillMasterSample(TKxConnection &connection, const std::function<void(const QString &)> &status);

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
