/*
 * Runs the database administration against the server. Creating, filling, backing up and restoring
 * first pass RequireAdministration, which lets through a user holding the settings right, or else
 * asks the server whether a login already guards the database. Script work runs on connections of
 * its own with multiple statements on. Emptying, backup and restore each end with a row of the
 * audit trail in the database concerned. pointAt and ConnectionParams carry settings between
 * parameters and connections, and the last functions read and write the settings file.
 */
#include "admin/DatabaseAdmin.h"

#include "access/LoginService.h"
#include "access/MenuIndex.h"
#include "access/PasswordHash.h"
#include "schema/SchemaChanges.h"
#include "schema/SchemaSetup.h"
#include "schema/SchemaUpgrade.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/IniFile.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/ProgramEnv.h"
#include "units/SqlLiterals.h"

#include <QDir>
#include <QFileInfo>

namespace DatabaseAdmin {

namespace {

void pointAt(TKxConnection &connection, const ConnectionParams &params, const QString &database)
{
    // Closing first makes the new settings apply on the next open; the connection is left closed.
    connection.close();
    connection.HostName = params.host;
    connection.Port = params.port;
    connection.User = params.user;
    connection.Password = params.password;
    connection.Database = database;
    connection.Tls = params.tls;
}

// Only a login protects the database: it has a user table, and no
// account of the administrator level opens with an empty password (the
// state a new database is created in, where anybody could log in).
bool guardedByLogin(const ConnectionParams &params)
{
    TKxConnection server;
    // An empty database name connects to the server alone, so the check also works before the
    // database exists.
    pointAt(server, params, QString());
    server.open();
    auto table = server.select(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1 "
                                              "AND TABLE_NAME = 'user'")
                                   .arg(QuoteStr(params.database)));
    // No user table, including the case where no database of that name exists, means no login can
    // guard it.
    if (table->value(0).toLongLong() == 0)
        return false;
    auto admins = server.select(QStringLiteral("SELECT pwd FROM %1.`user` WHERE iduserlevel = %2")
                                    .arg(QuoteIdent(params.database), QString::number(AdministratorLevel)));
    // Any administrator account whose hash accepts the empty password leaves the database open;
    // with no administrator account at all, the database counts as guarded.
    for (int r = 0; r < admins->recordCount(); ++r)
        if (VerifyPassword(admins->textAt(r, 0), QString()).ok)
            return false;
    return true;
}

// How a database action treats a database without the trail's table: a
// restored or emptied database of the program gets it (a backup made
// before the trail existed), a backup of any other database is left as it
// was found.
enum class TTrailTable { Create, OnlyIfThere };

// The audit trail's row of an action on the whole database (a backup, a
// restore, the database emptied): the document "database" under the
// database's name, with what the action did as its state after.
void recordDatabaseAction(TKxConnection &connection, TAuditAction action, const QString &database, const TJson &after,
                          TTrailTable table = TTrailTable::Create)
{
    // Create runs ensureTable on this connection. OnlyIfThere asks information_schema under the
    // name passed in, and returns without writing when the table is absent.
    if (table == TTrailTable::Create) {
        Schema::SchemaChanges(connection).ensureTable(QStringLiteral("auditlog"));
    } else {
        const auto found = connection.select(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                                            "TABLE_SCHEMA = %1 AND TABLE_NAME = 'auditlog'")
                                                 .arg(QuoteStr(database)));
        if (found->value(0).toLongLong() == 0)
            return;
    }
    // The row is written in a transaction of its own, with an empty object as the state before and
    // no number.
    connection.inTransaction([&](TKxConnection &tx) {
        WriteAudit(tx, TAuditEntry{action, QStringLiteral("database"), database, QString(), TJson::object(), after});
    });
}

void recordDatabaseAction(const ConnectionParams &params, TAuditAction action, const TJson &after,
                          TTrailTable table = TTrailTable::Create)
{
    // Opens a connection of its own on the parameters' database for the one row.
    TKxConnection connection;
    pointAt(connection, params, params.database);
    connection.open();
    recordDatabaseAction(connection, action, params.database, after, table);
}

} // namespace

TKxServerAccount ConnectionParams::account() const
{
    TKxServerAccount a;
    a.host = host;
    a.port = port;
    a.user = user;
    a.password = password;
    a.tls = tls;
    return a;
}

ConnectionParams ConnectionParams::of(const TKxConnection &connection)
{
    ConnectionParams p;
    p.host = connection.HostName;
    p.port = connection.Port;
    p.user = connection.User;
    p.password = connection.Password;
    p.database = connection.Database;
    p.tls = connection.Tls;
    return p;
}

bool AdministrationAllowed(const ConnectionParams &params)
{
    if (HasRight(miSettingProgram, rmEdit))
        return true;
    try {
        return !guardedByLogin(params);
    } catch (const EDatabaseError &) {
        return false;
    }
}

void RequireAdministration(const ConnectionParams &params)
{
    // Unlike AdministrationAllowed, errors of the server check are not caught here; they reach the
    // caller as they are.
    if (HasRight(miSettingProgram, rmEdit))
        return;
    // Before anybody can log in (a fresh server, or the new database whose
    // administrator has no password yet) the database is set up here;
    // once a login guards it, only a user with the right may touch it.
    if (guardedByLogin(params))
        throw ENoRight(miSettingProgram);
}

QStringList RequiredRestoreTables()
{
    return {QStringLiteral("user"),    QStringLiteral("userlevel"), QStringLiteral("setting"),
            QStringLiteral("nota"),    QStringLiteral("peserta"),   QStringLiteral("pakettravel"),
            QStringLiteral("pendaftaran")};
}

TestResult TestConnection(TKxConnection &connection, const ConnectionParams &params)
{
    TestResult result;
    // The connection is pointed at the parameters even when opening fails, so it is left on them
    // either way.
    pointAt(connection, params, params.database);
    try {
        connection.open();
        result.connected = true;
    } catch (const EDatabaseError &e) {
        result.errorCode = e.code();
        result.errorMessage = e.message();
    }
    return result;
}

QString ConnectionErrorStatus(int code, const QString &message)
{
    // The codes 2002, 2003 and 2005 share one text, and 18 and 1049 each have their own. Any other
    // code, say 42, gives the generic text with the server's message and "Kode : 42".
    switch (code) {
    case 18:
        return QStringLiteral("Tidak dapat terkonesi dengan database");
    case 1049:
        return QStringLiteral("Server terhubung tetapi database tidak ditemukan");
    // MariaDB Connector/C reports a refused TCP connection as 2002.
    case 2002:
    case 2003:
    case 2005:
        return QStringLiteral("Tidak dapat terkoneksi ke server");
    default:
        return QStringLiteral("Terjadi kesalahan \nPesan : %1\nKode : %2").arg(message, QString::number(code));
    }
}

void CreateDatabase(TKxConnection &connection, const ConnectionParams &params,
                    const std::function<void(const QString &)> &status)
{
    // The scripts run on a connection of their own, the only kind that may
    // send several statements at once.
    TKxConnection scripts;
    pointAt(scripts, params, QString());
    scripts.MultipleStatements = true;
    scripts.open();
    // The right is checked after the server connection has opened, so an unreachable server fails
    // with its database error before any right is asked.
    RequireAdministration(params);
    status(QStringLiteral("Mencoba membuat database..."));
    const Schema::StartupUpgradeResult result =
        Schema::createMainDatabase(scripts, params.database, KxDB ? KxDB->errorLogFile() : QString());
    scripts.close();
    // Script failures do not stop the creation; each one is only reported through status.
    for (const Schema::UpgradeFailure &f : result.failures)
        status(QStringLiteral("Pesan kesalahan : %1").arg(f.message));
    // Last, the caller's connection is pointed at the new database; failing to reach it raises
    // EDatabaseError with the server's code and message.
    const TestResult reached = TestConnection(connection, params);
    if (!reached.connected)
        throw EDatabaseError(reached.errorCode, reached.errorMessage);
}

void FillMasterSample(TKxConnection &connection, const ConnectionParams &params,
                      const std::function<void(const QString &)> &status)
{
    // Here the right is checked before any connection opens, and EmptyDatabase gets the script
    // connection, since it needs one that may run scripts.
    RequireAdministration(params);
    TKxConnection scripts;
    pointAt(scripts, params, params.database);
    scripts.MultipleStatements = true;
    scripts.open();
    status(QStringLiteral("Mengosongkan data...."));
    EmptyDatabase(scripts);
    status(QStringLiteral("Mengisi contoh data master..."));
    Schema::loadMasterSample(scripts);
    scripts.close();
    const TestResult reached = TestConnection(connection, params);
    if (!reached.connected)
        throw EDatabaseError(reached.errorCode, reached.errorMessage);
}

void EmptyDatabase(TKxConnection &connection)
{
    Schema::emptyAndSeed(connection);
    // Create mode makes sure the trail's table exists again after the emptying, so that the
    // emptying itself is recorded, with an empty object as its state after.
    recordDatabaseAction(connection, aaKosongkan, connection.Database, TJson::object());
}

TKxToolResult BackupDatabase(const ConnectionParams &params, const QString &folder)
{
    RequireAdministration(params);
    if (!QDir().mkpath(folder))
        throw EProgramError(QStringLiteral("Folder cadangan %1 tidak bisa dibuat").arg(folder));
    // The file name takes the current time to the minute, and compression is on.
    return BackupDatabaseTo(params, BackupFileName(folder, params, QDateTime::currentDateTime()), true);
}

TKxToolResult BackupDatabaseTo(const ConnectionParams &params, const QString &fileName, bool compress)
{
    RequireAdministration(params);
    const TKxToolResult r = KxDB->Backup(fileName, params.account(), params.database, compress);
    // Only a written backup is recorded, in the dumped database itself, and only if that database
    // already has the trail table.
    if (r) {
        TJson after = TJson::object();
        after.insert(QStringLiteral("file"), TJson::string(QDir::toNativeSeparators(r.file)));
        try {
            recordDatabaseAction(params, aaCadangkan, after, TTrailTable::OnlyIfThere);
        } catch (const std::exception &e) {
            // The recording error is raised with the file's name, so the caller learns that the
            // backup exists even though the call failed.
            throw EProgramError(QStringLiteral("Cadangan %1 sudah dibuat, tetapi catatan auditnya gagal ditulis: %2")
                                    .arg(QDir::toNativeSeparators(r.file), ExceptionText(e)));
        }
    }
    return r;
}

TKxToolResult RestoreDatabase(const ConnectionParams &params, const QString &fileName, const QString &folder)
{
    RequireAdministration(params);
    TKxRestoreOptions options;
    options.requiredTables = RequiredRestoreTables();
    options.safetyFolder = folder;
    const TKxToolResult r = KxDB->Restore(fileName, params.account(), params.database, options);
    // A failed restore returns without any trail row.
    if (!r)
        return r;
    // The restored database holds the trail of the backup; the restore
    // itself follows it there.
    TJson after = TJson::object();
    after.insert(QStringLiteral("file"), TJson::string(QDir::toNativeSeparators(fileName)));
    // The row records the restored file, the safety backup's path, and the table and row counts
    // the tool reported.
    after.insert(QStringLiteral("cadangan_pengaman"), TJson::string(QDir::toNativeSeparators(r.safetyBackup)));
    after.insert(QStringLiteral("tabel"), TJson::number(qint64(r.tables)));
    after.insert(QStringLiteral("baris"), TJson::number(r.rows));
    try {
        // Create mode, so a restored database that lacks the trail table gets one before the row
        // is written.
        recordDatabaseAction(params, aaPulihkan, after);
    } catch (const std::exception &e) {
        throw EProgramError(QStringLiteral("Database sudah dipulihkan, tetapi catatan audit pemulihan gagal ditulis: %1")
                                .arg(ExceptionText(e)));
    }
    return r;
}

QString BackupFileName(const QString &folder, const ConnectionParams &params, const QDateTime &when)
{
    // For host db, port 9393 and database travel, the name is db_9393_travel_ followed by the time
    // as yyyyMMdd_HHmm and .sql, joined to the folder.
    const QString name = QStringLiteral("%1_%2_%3_%4.sql")
                             .arg(params.host, QString::number(params.port), params.database,
                                  when.toString(QStringLiteral("yyyyMMdd_HHmm")));
    return QDir(folder).filePath(name);
}

OwnServer ReadOwnServer(const QString &settingsFile)
{
    OwnServer own;
    IniFile ini(settingsFile);
    // A file that does not load, or that has no password key in serverbawaan, gives the defaults
    // with known false.
    if (!ini.load() || !ini.hasKey("serverbawaan", "password"))
        return own;
    own.known = true;
    // Port and user fall back to 9393 and root when their keys are missing.
    own.port = ini.text("serverbawaan", "port", QStringLiteral("9393")).toInt();
    own.user = ini.text("serverbawaan", "username", QStringLiteral("root"));
    // The stored bytes pass through ScrambleBytes, the same function WriteOwnServer stores them
    // with, and are then read as UTF-8.
    own.password = QString::fromUtf8(ScrambleBytes(ini.value("serverbawaan", "password")));
    return own;
}

void WriteOwnServer(const QString &settingsFile, const OwnServer &server)
{
    IniFile ini(settingsFile);
    // Loading first keeps the file's other sections and keys when it is saved.
    ini.load();
    ini.setText("serverbawaan", "username", server.user);
    ini.setValue("serverbawaan", "password", ScrambleBytes(server.password.toUtf8()));
    ini.setText("serverbawaan", "port", QString::number(server.port));
    QString error;
    if (!ini.save(&error))
        throw EProgramError(QStringLiteral("File setting tidak bisa disimpan: %1").arg(error));
}

QString BackupFolder(const QString &settingsFile)
{
    // A separate TKxDB set to this file reads the folder, independently of the settings file KxDB
    // uses.
    TKxDB reader;
    reader.setSettingsFile(settingsFile);
    return reader.BackupFolder();
}

void SetBackupFolder(const QString &settingsFile, const QString &folder)
{
    IniFile ini(settingsFile);
    ini.load();
    ini.setText("backup", "directory", folder);
    QString error;
    if (!ini.save(&error))
        throw EProgramError(QStringLiteral("File setting tidak bisa disimpan: %1").arg(error));
}

} // namespace DatabaseAdmin
