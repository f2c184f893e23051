// jelavactl extract, backup, restore and settings.

#include "ActingUser.h"
#include "CliCommands.h"

#include "admin/DatabaseAdmin.h"
#include "units/BackupExtraction.h"
#include "units/IniFile.h"
#include "units/KxDB.h"
#include "units/ProgramEnv.h"

#include <QFileInfo>

#include "units/KxErrors.h"

namespace {

int extract(const CliContext &c)
{
    // Takes exactly one FILE after "extract". The output path goes to stdout, and an error goes to
    // stderr with ExitFailure.
    if (c.words.size() != 2) {
        err() << "Pemakaian: jelavactl extract FILE.vqb\n";
        return ExitUsage;
    }
    const ExtractionResult r = ExtractBackupArchive(c.words[1]);
    if (!r.ok) {
        err() << r.error << "\n";
        return ExitFailure;
    }
    out() << r.targetPath << "\n";
    return ExitOk;
}

// The main connection the options name, its database required; the
// acting user (--as) is loaded from it when it exists.
DatabaseAdmin::ConnectionParams adminConnection(const CliContext &c)
{
    c.configureMain();
    TKxConnection *con = KxDB->FDBCon;
    if (con->Database.trimmed().isEmpty())
        throw EProgramError(QStringLiteral("Nama database belum ditentukan (--database atau --settings)"));
    // The params are taken before opening, so they keep the database name even when the fallback
    // below clears it on the connection.
    const DatabaseAdmin::ConnectionParams params = DatabaseAdmin::ConnectionParams::of(*con);
    try {
        con->open();
    } catch (const EDatabaseError &e) {
        // Any other database error code is rethrown; only this code falls back to opening the
        // server without a database.
        if (e.code() != 1049)
            throw;
        // No such database yet: nobody to act as, nothing to protect.
        con->Database.clear();
        con->open();
    }
    // After the fallback the database name is empty, so ActAsCommandUser finds no user table and
    // raises only when --as named someone.
    ActAsCommandUser(c, *con);
    return params;
}

int backup(const CliContext &c)
{
    if (c.words.size() != 2) {
        err() << "Pemakaian: jelavactl backup FILE [--compress] [--as NAMA] (opsi koneksi)\n";
        return ExitUsage;
    }
    const DatabaseAdmin::ConnectionParams params = adminConnection(c);
    const TKxToolResult r = DatabaseAdmin::BackupDatabaseTo(params, c.words[1], c.has("compress"));
    if (!r) {
        err() << r.error << "\n";
        return ExitFailure;
    }
    out() << r.file << "\n";
    return ExitOk;
}

int restore(const CliContext &c)
{
    if (c.words.size() != 2) {
        err() << "Pemakaian: jelavactl restore FILE [--backup-dir FOLDER] [--as NAMA] (opsi koneksi)\n";
        return ExitUsage;
    }
    const DatabaseAdmin::ConnectionParams params = adminConnection(c);
    // The main connection is closed before RestoreDatabase runs, which receives only the params.
    KxDB->FDBCon->close();
    // --backup-dir defaults to KxDB's backup folder.
    const QString folder = c.option(QStringLiteral("backup-dir"), KxDB->BackupFolder());
    const TKxToolResult r = DatabaseAdmin::RestoreDatabase(params, c.words[1], folder);
    // The safety backup's path is printed even when the restore then fails, so the user knows
    // where the copy is.
    if (!r.safetyBackup.isEmpty())
        out() << "Cadangan pengaman: " << r.safetyBackup << "\n";
    if (!r) {
        err() << r.error << "\n";
        return ExitFailure;
    }
    out() << "Database " << params.database << " dipulihkan: " << r.tables << " tabel, " << r.rows << " baris\n";
    return ExitOk;
}

// Writes the connection of both databases into a settings file (used by
// the set-up script for the program's own server); without --settings into
// the file the program reads when started without one.
int settingsWrite(const CliContext &c)
{
    // The file is resolved before the word check; without --settings it is DefaultSettingsFile().
    const QString file = c.option("settings", DefaultSettingsFile());
    if (c.words.size() != 2 || c.words[1] != QLatin1String("write")) {
        err() << "Pemakaian: jelavactl settings write [--settings FILE] --host H --port P --user U --database DB "
                 "[--accounting-database DB2] [--ssl off|required|verify] [--ssl-ca FILE] [--own-server]  "
                 "(sandi di JELAVA_DB_PASSWORD)\n";
        return ExitUsage;
    }
    TKxConnection con;
    con.HostName = c.option("host", QStringLiteral("127.0.0.1"));
    con.Port = c.option("port", QStringLiteral("9393")).toInt();
    con.User = c.option("user", QStringLiteral("root"));
    con.Password = qEnvironmentVariable("JELAVA_DB_PASSWORD");
    con.Database = c.option("database", QStringLiteral("vq_travel"));
    // Both databases are reached the same way.
    con.Tls.mode = TKxTls::modeFromName(c.option("ssl"));
    if (c.has("ssl-ca"))
        con.Tls.caFile = QFileInfo(c.option("ssl-ca")).absoluteFilePath();
    try {
        KxDB->SaveConnectionSettings(file, QStringLiteral("database"), &con);
        // The accounting section is written only when --accounting-database is given.
        if (c.has("accounting-database")) {
            con.Database = c.option("accounting-database");
            KxDB->SaveConnectionSettings(file, QStringLiteral("databaseakuntansi"), &con);
        }
        // The own-server entry takes its port, user and password from the same con.
        if (c.has("own-server")) {
            // The program's own server: the database dialog offers it.
            DatabaseAdmin::OwnServer own;
            own.known = true;
            own.port = con.Port;
            own.user = con.User;
            own.password = con.Password;
            DatabaseAdmin::WriteOwnServer(file, own);
        }
    } catch (const std::exception &e) {
        err() << ExceptionText(e) << "\n";
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace

std::vector<CliCommand> CoreCommands()
{
    // backup accepts --as and --compress. restore is destructive, so it needs a database named by
    // --database or --settings. settings writes the file, so the file need not exist yet. extract
    // takes no command options.
    CliCommand backupCommand{"backup", "backup FILE [--compress]     cadangkan database", backup};
    backupCommand.valueOptions = {QStringLiteral("as")};
    backupCommand.switches = {QStringLiteral("compress")};
    CliCommand restoreCommand{"restore",
                              "restore FILE [--backup-dir FOLDER]  pulihkan database dari .sql atau .vqb "
                              "(cadangan pengaman dulu)",
                              restore};
    restoreCommand.valueOptions = {QStringLiteral("as"), QStringLiteral("backup-dir")};
    restoreCommand.destructive = true;
    CliCommand settingsCommand{"settings", "settings write [--settings FILE] ...  tulis koneksi ke setting.ini",
                               settingsWrite};
    settingsCommand.switches = {QStringLiteral("own-server")};
    settingsCommand.writesSettings = true;
    return {
        {"extract", "extract FILE.vqb            ekstrak arsip cadangan di sebelahnya", extract},
        backupCommand,
        restoreCommand,
        settingsCommand,
    };
}
