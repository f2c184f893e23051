// jelavactl extract, backup, restore and settings.

#include "CliCommands.h"

#include "admin/DatabaseAdmin.h"
#include "units/BackupExtraction.h"
#include "units/IniFile.h"
#include "units/KxDB.h"

#include <QFileInfo>

namespace {

int extract(const CliContext &c)
{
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

// The main connection's settings for the dump and client tools; null when
// no database is named.
const TKxConnection *toolConnection(const CliContext &c)
{
    c.configureMain();
    if (KxDB->FDBCon->Database.isEmpty()) {
        err() << "Nama database belum ditentukan (--database atau --settings)\n";
        return nullptr;
    }
    return KxDB->FDBCon;
}

int reportTool(const TKxToolResult &r, const QString &written)
{
    if (!r) {
        err() << r.error << "\n";
        return ExitFailure;
    }
    if (!written.isEmpty())
        out() << written << "\n";
    return ExitOk;
}

int backup(const CliContext &c)
{
    if (c.words.size() != 2) {
        err() << "Pemakaian: jelavactl backup FILE [--compress] (opsi koneksi)\n";
        return ExitUsage;
    }
    const TKxConnection *con = toolConnection(c);
    if (!con)
        return ExitUsage;
    const bool compress = c.has("compress");
    return reportTool(KxDB->Backup(c.words[1], con->HostName, con->User, con->Password, con->Database, con->Port, compress),
                      compress ? c.words[1] + ".vqb" : c.words[1]);
}

int restore(const CliContext &c)
{
    if (c.words.size() != 2) {
        err() << "Pemakaian: jelavactl restore FILE (opsi koneksi)\n";
        return ExitUsage;
    }
    const TKxConnection *con = toolConnection(c);
    if (!con)
        return ExitUsage;
    return reportTool(KxDB->Restore(c.words[1], con->HostName, con->User, con->Password, con->Database, con->Port),
                      QString());
}

// Writes the connection of both databases into a settings file (used by
// the set-up script for the program's own server).
int settingsWrite(const CliContext &c)
{
    const QString file = c.option("settings");
    if (file.isEmpty() || c.words.size() != 2 || c.words[1] != QLatin1String("write")) {
        err() << "Pemakaian: jelavactl settings write --settings FILE --host H --port P --user U --database DB "
                 "[--accounting-database DB2] [--own-server]  (sandi di JELAVA_DB_PASSWORD)\n";
        return ExitUsage;
    }
    TKxConnection con;
    con.HostName = c.option("host", QStringLiteral("127.0.0.1"));
    con.Port = c.option("port", QStringLiteral("9393")).toInt();
    con.User = c.option("user", QStringLiteral("root"));
    con.Password = qEnvironmentVariable("JELAVA_DB_PASSWORD");
    con.Database = c.option("database", QStringLiteral("vq_travel"));
    try {
        KxDB->SaveConnectionSettings(file, QStringLiteral("database"), &con);
        if (c.has("accounting-database")) {
            con.Database = c.option("accounting-database");
            KxDB->SaveConnectionSettings(file, QStringLiteral("databaseakuntansi"), &con);
        }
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
    return {
        {"extract", "extract FILE.vqb            ekstrak arsip cadangan di sebelahnya", extract},
        {"backup", "backup FILE [--compress]     cadangkan database", backup},
        {"restore", "restore FILE                 pulihkan database dari .sql atau .vqb", restore},
        {"settings", "settings write --settings FILE ...  tulis koneksi ke setting.ini", settingsWrite},
    };
}
