#include "admin/DatabaseAdmin.h"

#include "schema/SchemaSetup.h"
#include "schema/SchemaUpgrade.h"
#include "units/IniFile.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/ProgramEnv.h"

#include <QDir>
#include <QFileInfo>

namespace DatabaseAdmin {

TestResult TestConnection(TKxConnection &connection, const ConnectionParams &params)
{
    TestResult result;
    connection.close();
    connection.HostName = params.host;
    connection.Port = params.port;
    connection.User = params.user;
    connection.Password = params.password;
    connection.Database = params.database;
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
        return QStringLiteral("Terjadi kesalahan \nPesan : %1\nKode : %2").arg(message).arg(code);
    }
}

void CreateDatabase(TKxConnection &connection, const ConnectionParams &params,
                    const std::function<void(const QString &)> &status)
{
    ConnectionParams server = params;
    server.database.clear();
    const TestResult reached = TestConnection(connection, server);
    if (!reached.connected)
        throw EDatabaseError(reached.errorCode, reached.errorMessage);
    status(QStringLiteral("Mencoba membuat database..."));
    const Schema::StartupUpgradeResult result =
        Schema::createMainDatabase(connection, params.database, KxDB ? KxDB->errorLogFile() : QString());
    for (const Schema::UpgradeFailure &f : result.failures)
        status(QStringLiteral("Pesan kesalahan : %1").arg(f.message));
    connection.Database = params.database;
}

void FillMasterSample(TKxConnection &connection, const std::function<void(const QString &)> &status)
{
    status(QStringLiteral("Mengosongkan data...."));
    Schema::emptyAndSeed(connection);
    status(QStringLiteral("Mengisi contoh data master..."));
    Schema::loadMasterSample(connection);
}

QString BackupFileName(const QString &folder, const ConnectionParams &params, const QDateTime &when)
{
    const QString name = QStringLiteral("%1_%2_%3_%4.sql")
                             .arg(params.host)
                             .arg(params.port)
                             .arg(params.database, when.toString(QStringLiteral("yyyyMMdd_HHmm")));
    return QDir(folder).filePath(name);
}

OwnServer ReadOwnServer(const QString &settingsFile)
{
    OwnServer own;
    IniFile ini(settingsFile);
    if (!ini.load() || !ini.hasKey("serverbawaan", "password"))
        return own;
    own.known = true;
    own.port = ini.text("serverbawaan", "port", QStringLiteral("9393")).toInt();
    own.user = ini.text("serverbawaan", "username", QStringLiteral("root"));
    own.password = QString::fromUtf8(ScrambleBytes(ini.value("serverbawaan", "password")));
    return own;
}

void WriteOwnServer(const QString &settingsFile, const OwnServer &server)
{
    IniFile ini(settingsFile);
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
    IniFile ini(settingsFile);
    ini.load();
    const QString folder = ini.text("backup", "directory");
    // Without a choice: beside the settings file, where the data of the
    // installation lives (the program folder may not be writable).
    return folder.isEmpty() ? QFileInfo(settingsFile).absolutePath() : folder;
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
